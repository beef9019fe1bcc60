// The run section's "size": the size step the hero reached (0 to 3).
#include "engine/core/summary.h"
#include "engine/core/world.h"
#include "game/build/size_upgrader.h"

namespace tc {
namespace {

Json SizeField(World& world) {
  SizeUpgrader* sizes = world.FindFirst<SizeUpgrader>();
  if (!sizes) return nullptr;
  return sizes->currentSize;
}

[[maybe_unused]] const bool kSizeField = RunSummary::AddSectionField("run", "size", SizeField);

}  // namespace
}  // namespace tc
