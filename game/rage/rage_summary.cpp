// The run section's "rage": how often the hero's rage started and how many game seconds it lasted,
// also after the hero itself was removed.
#include "engine/core/summary.h"
#include "engine/core/world.h"
#include "game/rage/rage_mode.h"

namespace tc {
namespace {

Json RageField(World& world) {
  const RageTally* tally = world.FindSystem<RageTally>();
  if (!tally) return nullptr;
  return Json{{"entered", tally->entered}, {"seconds", tally->seconds}};
}

[[maybe_unused]] const bool kRageField = RunSummary::AddSectionField("run", "rage", RageField);

}  // namespace
}  // namespace tc
