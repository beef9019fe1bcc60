/*
 * Turns anchors, pivot and offsets into a rectangle in the widget's own space plus a transform to
 * the canvas. Layout needs the parent's finished node, so nodes are built from the root down;
 * Contains goes the other way, bringing a canvas point back through the inverse.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(RectTransform);

bool UiNode::Contains(Vec2 canvasPoint) const {
  // A widget scaled to nothing has no inverse and contains no point.
  if (std::fabs(toCanvas.Determinant()) < 1e-12f) return false;
  Vec2 p = toCanvas.Inverse().Apply(canvasPoint);
  // A negative size swaps min and max, so they are put in order first.
  Vec2 lo{std::min(min.x, max.x), std::min(min.y, max.y)}, hi{std::max(min.x, max.x), std::max(min.y, max.y)};
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

UiNode RectTransform::Layout(const UiNode& parent) const {
  const Vec2 span = parent.max - parent.min;
  const Vec2 aMin{parent.min.x + span.x * anchorMin.x, parent.min.y + span.y * anchorMin.y};
  const Vec2 aMax{parent.min.x + span.x * anchorMax.x, parent.min.y + span.y * anchorMax.y};
  // In a parent 400 wide, anchors 0.25 and 0.75 span 200; a sizeDelta of -20 makes the width 180.
  const Vec2 size = aMax - aMin + sizeDelta;
  const Vec2 at{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
  const Vec3 s = object().localScale();
  // Starting from the parent's node hands down alpha, interactable and blocksRaycasts; just the
  // geometry is replaced.
  UiNode n = parent;
  n.toCanvas = parent.toCanvas * Affine2::Compose(at, object().localRotation(), {s.x, s.y});
  n.min = {-size.x * pivot.x, -size.y * pivot.y};
  n.max = {size.x * (1 - pivot.x), size.y * (1 - pivot.y)};
  return n;
}

}  // namespace tc
