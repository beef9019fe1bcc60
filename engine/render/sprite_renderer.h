#pragma once
// Draws one sprite at its object's transform.
#include <string>

#include "engine/core/assets.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace tc {

/// A sprite with a tint (colour and opacity) and flips; a negative scale flips as well.
class SpriteRenderer : public Renderer {
  TC_COMPONENT(SpriteRenderer, Renderer)
  AssetRef<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  template <class D>
  static void Describe(D& d) {
    Renderer::Describe(d);
    d.Field("sprite", &SpriteRenderer::sprite);
    d.Field("color", &SpriteRenderer::color);
    d.Field("flipX", &SpriteRenderer::flipX);
    d.Field("flipY", &SpriteRenderer::flipY);
    d.Method("SetFlipX", &SpriteRenderer::SetFlipX);
    d.Method("SetFlipY", &SpriteRenderer::SetFlipY);
    d.Method("SetAlpha", &SpriteRenderer::SetAlpha);
    d.Method("SetSpriteName", &SpriteRenderer::SetSpriteName);
  }

  Sprite* GetSprite() const { return sprite.Get(); }
  void SetSprite(Sprite* s) { sprite = AssetRef<Sprite>(s); }
  /// Looks the sprite up by "atlas/name"; an unknown name is logged and leaves no sprite.
  void SetSpriteName(std::string name);
  void SetFlipX(bool on) { flipX = on; }
  void SetFlipY(bool on) { flipY = on; }
  /// Opacity from 0 to 1 (values outside are limited).
  void SetAlpha(float alpha) { color.a = Clamp01(alpha); }

  /// Sprite units to world units, with the flips.
  Affine2 ModelMatrix() const;
  /// Draws the sprite tinted by `color`; nothing without a sprite or when fully transparent.
  void Draw(Painter& painter) override;
  bool WorldBounds(Vec2& min, Vec2& max) const override;
};

}  // namespace tc
