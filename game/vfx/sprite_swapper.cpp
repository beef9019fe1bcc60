/*
 * Matches sprites to listed renderers by a composed name. Listing and swapping are separate steps,
 * so a renderer added later is left out until the list is refilled.
 */
#include "game/vfx/sprite_swapper.h"

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(SpriteSwapper);

void SpriteSwapper::RefillTargets() {
  spriteTargets.clear();
  std::vector<SpriteRenderer*> found;
  object().GetComponentsInChildren<SpriteRenderer>(found);
  for (SpriteRenderer* r : found)
    if (r->IsActiveAndEnabled()) spriteTargets.emplace_back(r);
}

void SpriteSwapper::SwapSprites() {
  for (const Ref<SpriteRenderer>& ref : spriteTargets) {
    SpriteRenderer* r = ref.Get();
    if (!r) continue;
    // A targetName of "red" and an object "Head" look for "red_Head"; the comparison is exact,
    // case included.
    const std::string wanted = targetName + "_" + r->object().name;
    Sprite* match = nullptr;
    for (const AssetRef<Sprite>& s : sprites)
      if (s && s->name == wanted) {
        match = s.Get();
        break;
      }
    r->SetSprite(match);
  }
}

void SpriteSwapper::SwapSpritesTo(std::string name) {
  targetName = std::move(name);
  SwapSprites();
}

}  // namespace tc
