/*
 * Receives the pieces of a shattered sprite, adds the components that make each a destructible
 * unit, then fills them from this add-on's settings.
 */
#include "game/modifiers/building_addon.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "game/modifiers/disable_colliders_on_death.h"
#include "game/modifiers/play_sound_on_death.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(BuildingAddon);

void BuildingAddon::OnFragmentsGenerated(const std::vector<SceneObject*>& fragments) {
  for (SceneObject* f : fragments) {
    if (!f) continue;
    // In this order, so the two modifiers find the unit and the source when they are created.
    auto* source = f->AddComponent<AudioSource>();
    auto* unit = f->AddComponent<UnitBase>();
    // Keeps its default settings, so colliders on the ground layer stay solid when the fragment
    // dies.
    f->AddComponent<DisableCollidersOnDeath>();
    auto* sound = f->AddComponent<PlaySoundOnDeath>();
    unit->Setup(fragmentHealth, fragmentAffinity);
    unit->unitName = f->name;
    source->volume = audioVolume;
    source->pitch = audioPitch;
    // The upper bound is exclusive: three sounds give index 0, 1 or 2. An empty list has no valid
    // index, so the clip stays unset.
    if (!deathSounds.empty())
      sound->audioClip = deathSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(deathSounds.size())))];
  }
}

}  // namespace tc
