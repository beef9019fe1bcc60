/*
 * Holds the one GlobalValues instance that lives on across scene changes and looks up the colour
 * of a side in its list.
 */
#include "game/units/global_values.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace tc {

TC_REGISTER_COMPONENT(GlobalValues);

Ref<GlobalValues> GlobalValues::instance;

void GlobalValues::Created() {
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  // Only the registered copy gets this far; a duplicate has already returned.
  world().KeepAcrossScenes(&object());
}

Color GlobalValues::GetAffinityColor(Affinity affinity) const {
  // A negative number would wrap to a huge index, so the one comparison below rejects both ends.
  const auto index = static_cast<size_t>(affinity);
  if (index >= affinityColors.size()) {
    Log::ErrorOnce("GlobalValues.affinityColors",
                   fmt::format("GlobalValues on {}: affinityColors has {} entries, no colour for side {}",
                               object().Path(), affinityColors.size(), static_cast<int>(affinity)));
    return Color::White();
  }
  return affinityColors[index];
}

}  // namespace tc
