// The "scenes" section of a headless run's summary: every scene the game was in, in order.
#include "engine/core/summary.h"
#include "game/modes/scene_change_sentinel.h"

namespace tc {
namespace {

Json ScenesSection(World&) {
  const SceneChangeSentinel* sentinel = SceneChangeSentinel::instance.Get();
  if (!sentinel) return nullptr;
  return sentinel->scenes;
}

[[maybe_unused]] const bool kScenesSection = RunSummary::AddProvider("scenes", ScenesSection);

}  // namespace
}  // namespace tc
