// The three scenery components that take the current area's look.
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/terrain/area_look.h"
#include "game/terrain/background_modifier.h"
#include "game/terrain/bg_changer.h"
#include "game/terrain/current_area.h"
#include "game/terrain/decor_bg_changer.h"

namespace tc {

TC_REGISTER_COMPONENT(BgChanger);
TC_REGISTER_COMPONENT(BackgroundModifier);
TC_REGISTER_COMPONENT(DecorBgChanger);

namespace {

// A missing renderer is skipped, while an empty sprite is still assigned and so clears what the
// renderer held.
void Dress(const Ref<SpriteRenderer>& r, const AssetRef<Sprite>& sprite) {
  if (SpriteRenderer* sr = r.Get()) sr->sprite = sprite;
}

}  // namespace

void BgChanger::FirstFrame() {
  if (!spr) spr = GetComponent<SpriteRenderer>();
  const AreaLook* look = CurrentArea::Look(CurrentArea::Get());
  // Without a look the renderer keeps the sprite it already has.
  if (!look) return;
  Dress(spr, bg ? look->background : look->ground);
}

void BackgroundModifier::FirstFrame() {
  const AreaLook* look = CurrentArea::Look(CurrentArea::Get());
  if (!look) return;
  Dress(bgSpr, look->background);
  Dress(dangerSpr, look->danger);
}

void DecorBgChanger::FirstFrame() {
  // The integer range leaves out its upper bound, so the draw gives 0, 1 or 2, the values of
  // Swamp, Mountain and City; a further area would need a higher bound here.
  Area area = random ? static_cast<Area>(Random::Range(0, 3)) : CurrentArea::Get();
  const AreaLook* look = CurrentArea::Look(area);
  // Leaving here skips the music as well, so a missing look neither changes a sprite nor starts a
  // clip.
  if (!look) return;
  for (const auto& r : backgrounds) Dress(r, look->background);
  for (const auto& r : grounds) Dress(r, look->ground);
  if (AudioSource* source = bgm.Get()) {
    source->clip = main ? look->mainMusic : look->battleMusic;
    source->Play();
  }
}

}  // namespace tc
