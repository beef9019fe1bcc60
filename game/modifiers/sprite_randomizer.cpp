/*
 * Draws one set and applies it to all the targets, so the parts of a unit match.
 */
#include "game/modifiers/sprite_randomizer.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_library.h"

namespace tc {

TC_REGISTER_COMPONENT(SpriteRandomizer);

void SpriteRandomizer::FirstFrame() { SwapSprites(); }

void SpriteRandomizer::SwapSprites() {
  if (targetNames.empty()) return;
  const std::string& set = targetNames[static_cast<size_t>(Random::Range(0, static_cast<int>(targetNames.size())))];
  // Atlas "units", set "red" and a renderer on object "Head" give "units/red_Head".
  for (auto& t : spriteTargets)
    if (SpriteRenderer* r = t.Get()) r->SetSprite(SpriteLibrary::Find(atlas + "/" + set + "_" + r->object().name));
}

}  // namespace tc
