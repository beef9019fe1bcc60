// The run section's "rage": how often the hero's rage started and how many game seconds it lasted.
#include "engine/core/summary.h"
#include "engine/core/world.h"
#include "game/rage/rage_mode.h"

namespace tc {
namespace {

Json RageField(World& world) {
  RageMode* rage = world.FindFirst<RageMode>();
  if (!rage) return nullptr;
  return Json{{"entered", rage->timesEntered}, {"seconds", rage->secondsInRage}};
}

[[maybe_unused]] const bool kRageField = RunSummary::AddSectionField("run", "rage", RageField);

}  // namespace
}  // namespace tc
