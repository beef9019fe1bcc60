#pragma once
// The interface service: lays out canvases, draws them, and routes pointers to widgets.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"

namespace tc {

class Canvas;
class Graphic;
class Painter;
class Selectable;

/// Routes pointers to widgets. It listens to the input service's interface pointer events (a
/// press that lands on a widget is claimed there, before the world hears of it, so the world
/// behind ignores it), and HandlePointer takes pointers directly. Headless it lays out and routes exactly the same; only drawing is skipped.
class UiSystem : public WorldSystem {
 public:
  explicit UiSystem(World& world);

  /// A pointer happening at `screen` (logical pixels, y down). True when the interface took it:
  /// a press on any hit-blocking widget, or a drag or release of a press a widget holds.
  bool HandlePointer(int id, PointerPhase phase, Vec2 screen);
  /// Whether a press at `screen` would land on the interface.
  bool PointerOverUi(Vec2 screen) const;
  /// The widget graphic a press at `screen` would hit, or null.
  Graphic* HitTest(Vec2 screen) const;
  /// The widget a press at `screen` would go to, or null (nothing there, or only a picture).
  Selectable* SelectableAt(Vec2 screen) const;
  /// Where the centre of `object`'s rectangle is on the screen (logical pixels, y down); false
  /// when it is not inside a canvas.
  bool ScreenCenterOf(const SceneObject& object, Vec2& screen) const;
  /// Whether a press at the centre of `widget` reaches it: active, interactable and not covered.
  bool Reachable(const Selectable& widget) const;

  /// The layout of `object` if it is inside a canvas; false otherwise.
  bool NodeOf(const SceneObject& object, UiNode& out) const;
  /// Canvas pixels (y up) of a logical screen point (y down).
  Vec2 ScreenToCanvas(Vec2 screen) const;

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void DrawCanvas(Canvas& canvas, Painter& painter);

 private:
  using Visit = std::function<void(SceneObject&, const UiNode&)>;
  UiNode RootNode() const;
  void Walk(SceneObject& o, const UiNode& parent, const Visit& visit) const;
  std::vector<Canvas*> SortedCanvases() const;
  Selectable* HandlerFor(Graphic* hit) const;

  World& world_;
  std::vector<Canvas*> canvases_;
  std::map<int, Ref<Selectable>> captured_;
};

}  // namespace tc
