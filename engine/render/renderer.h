#pragma once
// Base of every component the RenderSystem draws: a sorting layer, an order and a mask rule.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/serialize.h"

namespace tc {

class Painter;

/// Whether a renderer is confined by the sprite masks in the scene.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
TC_ENUM(MaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)

/// Where a renderer draws: in the world through the camera, or over it in screen space.
enum class RenderSpace { World, Screen };

/// Something drawn every frame, back to front by sorting layer, then order in layer, then
/// creation. Derive from it for game effects with their own drawing.
class Renderer : public Component {
  TC_COMPONENT(Renderer, Component)
  std::string sortingLayer = "Default";
  int orderInLayer = 0;
  MaskInteraction maskInteraction = MaskInteraction::None;

  template <class D>
  static void Describe(D& d) {
    d.Field("sortingLayer", &Renderer::sortingLayer);
    d.Field("orderInLayer", &Renderer::orderInLayer);
    d.Field("maskInteraction", &Renderer::maskInteraction);
    d.Method("SetOrderInLayer", &Renderer::SetOrderInLayer);
  }

  /// Draws with the painter's transform set to world units (World space) or canvas pixels
  /// (Screen space). Called only while active and enabled, and only when drawing happens at all.
  virtual void Draw(Painter& painter) = 0;
  virtual RenderSpace Space() const { return RenderSpace::World; }
  /// World-space bounds for culling; false when unknown (then it is always drawn).
  virtual bool WorldBounds(Vec2& min, Vec2& max) const {
    (void)min;
    (void)max;
    return false;
  }
  void SetOrderInLayer(int order) { orderInLayer = order; }
  /// Index of sortingLayer among the sorting layers (cached).
  int SortingLayerIndex();

  /// Joins the RenderSystem; a subclass that overrides these calls them too.
  void Created() override;
  void Destroyed() override;

 private:
  std::string cachedLayerName_;
  int cachedLayerIndex_ = -1;
};

/// Bounds of the quad `model` makes of the rectangle lo..hi.
void QuadBounds(const Affine2& model, Vec2 lo, Vec2 hi, Vec2& min, Vec2& max);

}  // namespace tc
