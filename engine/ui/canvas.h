#pragma once
// The root of an interface: a screen-space area the size of the logical resolution.
#include "engine/render/renderer.h"

namespace tc {

/// Draws its object's widget tree over the world, in canvas pixels (the project's logical
/// width x height, origin bottom-left, y up). Canvases sort among themselves by sorting layer
/// and order in layer, like renderers.
class Canvas : public Renderer {
  TC_COMPONENT(Canvas, Renderer)

  template <class D>
  static void Describe(D& d) {
    Renderer::Describe(d);
  }

  RenderSpace Space() const override { return RenderSpace::Screen; }
  /// Draws the widget tree in canvas pixels.
  void Draw(Painter& painter) override;
  /// Joins the RenderSystem and the UiSystem.
  void Created() override;
  void Destroyed() override;
};

}  // namespace tc
