/*
 * Draws a referenced sprite through the painter with its object's world transform, flips and
 * clamped tint. Draw and WorldBounds both build on ModelMatrix, so the bounds follow the flipped
 * picture. Without a sprite, Draw does nothing and WorldBounds returns false, leaving min and max
 * unset.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_library.h"

namespace tc {

TC_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::SetSpriteName(std::string name) {
  if (name.empty()) {
    sprite = {};
    return;
  }
  std::string error;
  Sprite* s = SpriteLibrary::Find(name, &error);
  if (!s) Log::Error("{}: sprite '{}' not found: {}", object().Path(), name, error);
  // Also reached after a failed lookup, passing the name with a null sprite.
  sprite.Set(name, s);
}

Affine2 SpriteRenderer::ModelMatrix() const {
  Affine2 m = object().WorldMatrix();
  if (flipX || flipY) m = m * Affine2::Compose({0, 0}, 0, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
  return m;
}

void SpriteRenderer::Draw(Painter& painter) {
  const Sprite* s = sprite.Get();
  if (!s || color.a <= 0) return;
  painter.DrawSprite(*s, ModelMatrix(), ClampColor(color));
}

bool SpriteRenderer::WorldBounds(Vec2& min, Vec2& max) const {
  const Sprite* s = sprite.Get();
  if (!s) return false;
  QuadBounds(ModelMatrix(), s->RectMin(), s->RectMax(), min, max);
  return true;
}

}  // namespace tc
