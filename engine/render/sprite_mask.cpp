/*
 * Ties a mask's lifetime to the RenderSystem's list, which holds a bare pointer to it. Destroyed
 * must therefore unregister it, and copes with a world that has no RenderSystem.
 */
#include "engine/render/sprite_mask.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace tc {

TC_REGISTER_COMPONENT(SpriteMask);

Affine2 SpriteMask::ModelMatrix() const { return object().WorldMatrix(); }

void SpriteMask::Created() { world().System<RenderSystem>().AddMask(this); }

void SpriteMask::Destroyed() {
  if (auto* rs = world().FindSystem<RenderSystem>()) rs->RemoveMask(this);
}

}  // namespace tc
