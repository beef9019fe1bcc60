#pragma once
// Base of widgets that draw: a colour and whether the pointer can hit them.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tc {

class Painter;
struct UiNode;

/// A widget that draws inside its rectangle. Hits on it are taken by the interface and never
/// reach the world behind.
class Graphic : public Component {
  TC_COMPONENT(Graphic, Component)
  Color color = Color::White();
  bool raycastTarget = true;

  template <class D>
  static void Describe(D& d) {
    d.Field("color", &Graphic::color);
    d.Field("raycastTarget", &Graphic::raycastTarget);
    d.Method("SetAlpha", &Graphic::SetAlpha);
  }

  void SetAlpha(float a) { color.a = Clamp01(a); }
  void SetColor(Color c) { color = c; }
  /// Colour actually drawn: colour times the state tint (set by buttons) and the groups'
  /// opacity, every channel limited to 0..1.
  Color DrawColor(float groupAlpha) const;
  /// Draws in the node's local pixels (the painter's transform already maps them to the screen).
  virtual void DrawGraphic(Painter& painter, const UiNode& node) = 0;

  /// Multiplied into the colour by a button's pressed or disabled state; not data.
  Color tint = Color::White();
};

}  // namespace tc
