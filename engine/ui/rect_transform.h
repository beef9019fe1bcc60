#pragma once
// Anchored rectangles of interface widgets, laid out inside their parent's rectangle.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tc {

/// Where one widget is in canvas pixels (origin bottom-left, y up): its rectangle around its
/// pivot, the transform of that local space to the canvas, and what its groups allow.
struct UiNode {
  Affine2 toCanvas;
  Vec2 min;  // rectangle corners relative to the pivot, pixels
  Vec2 max;
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  Vec2 size() const { return max - min; }
  bool Contains(Vec2 canvasPoint) const;
  Vec2 CenterInCanvas() const { return toCanvas.Apply((min + max) * 0.5f); }
};

/// A widget's rectangle: anchors are fractions of the parent's rectangle (equal anchors pin a
/// point, different ones stretch), the pivot a fraction of the widget's own size, and the
/// anchored position the pivot's offset in pixels from the anchor point. The object's local
/// rotation and scale turn and scale it about the pivot; its local position is not used.
class RectTransform : public Component {
  TC_COMPONENT(RectTransform, Component)
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;  // pixels
  Vec2 sizeDelta{100, 100};  // pixels added to the anchors' span

  template <class D>
  static void Describe(D& d) {
    d.Field("anchorMin", &RectTransform::anchorMin);
    d.Field("anchorMax", &RectTransform::anchorMax);
    d.Field("pivot", &RectTransform::pivot);
    d.Field("anchoredPosition", &RectTransform::anchoredPosition);
    d.Field("sizeDelta", &RectTransform::sizeDelta);
  }

  void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
  /// The node of this rectangle inside `parent`.
  UiNode Layout(const UiNode& parent) const;
};

}  // namespace tc
