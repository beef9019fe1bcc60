/*
 * Lays out the objects under each canvas and uses the same walk for drawing and for finding what a
 * pointer touches, so both agree on place and order. Nodes start from RootNode and take on each
 * object's rectangle and groups on the way down. HitTest picks a graphic, HandlerFor climbs from
 * it to a widget, and HandlePointer keeps that widget in captured_ under the pointer's id until
 * the press ends. The constructor feeds it from the input service.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/render/painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_group.h"

namespace tc {
namespace {

// Folds an object's groups into the node its children inherit.
void ApplyGroups(const SceneObject& o, UiNode& n) {
  for (auto* g : o.GetComponents<UIGroup>()) {
    if (!g->IsEnabled()) continue;
    // Drops what was inherited, then applies this group's own values: below a node at 0.5, a group
    // with alpha 0.5 gives 0.25 normally and 0.5 here.
    if (g->ignoreParentGroups) {
      n.alpha = 1;
      n.interactable = true;
      n.blocksRaycasts = true;
    }
    n.alpha *= g->EffectiveAlpha();
    n.interactable = n.interactable && g->interactable;
    n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
  }
}

UiNode NodeFor(const SceneObject& o, const UiNode& parent) {
  UiNode n = parent;
  // An object without a RectTransform passes its parent's rectangle on unchanged.
  if (auto* rt = o.GetComponent<RectTransform>()) n = rt->Layout(parent);
  ApplyGroups(o, n);
  return n;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  world_.System<Input>().OnInterfacePointer.Add([this](const PointerEvent& e) {
    // HandlePointer runs for every phase, as drags and releases must reach the holder; only a Down
    // is claimed.
    if (HandlePointer(e.id, e.phase, e.position) && e.phase == PointerPhase::Down)
      world_.System<Input>().ClaimPointer(e.id);
  });
}

UiNode UiSystem::RootNode() const {
  const ProjectSettings& ps = ProjectSettings::Current();
  UiNode n;
  n.min = {0, 0};
  n.max = {static_cast<float>(ps.logicalWidth), static_cast<float>(ps.logicalHeight)};
  return n;
}

Vec2 UiSystem::ScreenToCanvas(Vec2 screen) const {
  // With a logical height of 1000, a screen y of 100 becomes 900.
  return {screen.x, static_cast<float>(ProjectSettings::Current().logicalHeight) - screen.y};
}

void UiSystem::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) { std::erase(canvases_, c); }

std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->IsActiveAndEnabled() && !c->IsMarkedForDestroy()) out.push_back(c);
  // Stable, so canvases equal in layer and order stay in the order they were added, and HitTest
  // tries the later one first.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    int la = a->SortingLayerIndex(), lb = b->SortingLayerIndex();
    return la != lb ? la < lb : a->orderInLayer < b->orderInLayer;
  });
  return out;
}

void UiSystem::Walk(SceneObject& o, const UiNode& parent, const Visit& visit) const {
  if (!o.activeInHierarchy() || o.IsMarkedForDestroy()) return;
  UiNode n = NodeFor(o, parent);
  visit(o, n);
  for (SceneObject* ch : o.children()) {
    // A canvas further down is a root of its own.
    if (ch->GetComponent<Canvas>()) continue;
    Walk(*ch, n, visit);
  }
}

// Climbs to the nearest canvas, then lays the chain out from the top down. The canvas's own
// RectTransform is not applied, as in DrawCanvas and HitTest. `out` is untouched on failure.
bool UiSystem::NodeOf(const SceneObject& object, UiNode& out) const {
  std::vector<const SceneObject*> chain;
  const SceneObject* top = nullptr;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) {
      top = o;
      break;
    }
    chain.push_back(o);
  }
  if (!top) return false;
  UiNode n = RootNode();
  ApplyGroups(*top, n);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) n = NodeFor(**it, n);
  out = n;
  return true;
}

void UiSystem::DrawCanvas(Canvas& canvas, Painter& painter) {
  const Affine2 toScreen = Painter::CanvasToScreen(painter.width(), painter.height());
  UiNode root = RootNode();
  ApplyGroups(canvas.object(), root);
  auto draw = [&](SceneObject& o, const UiNode& n) {
    // Only this object is skipped: Walk still visits its children, where a group with
    // ignoreParentGroups can bring the opacity back.
    if (n.alpha <= 0) return;
    for (auto* g : o.GetComponents<Graphic>()) {
      if (!g->IsActiveAndEnabled()) continue;
      painter.SetTransform(toScreen * n.toCanvas);
      g->DrawGraphic(painter, n);
    }
  };
  // The canvas object's own graphics (a full-screen backdrop) come first.
  draw(canvas.object(), root);
  for (SceneObject* ch : canvas.object().children())
    if (!ch->GetComponent<Canvas>()) Walk(*ch, root, draw);
  painter.SetTransform(toScreen);
}

Graphic* UiSystem::HitTest(Vec2 screen) const {
  const Vec2 p = ScreenToCanvas(screen);
  auto canvases = SortedCanvases();
  // The topmost canvas first; within it, the last drawn graphic is on top.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Graphic* hit = nullptr;
    UiNode root = RootNode();
    ApplyGroups((*it)->object(), root);
    auto test = [&](SceneObject& o, const UiNode& n) {
      if (!n.blocksRaycasts) return;
      // Each later match overwrites `hit`, which leaves the one drawn last.
      for (auto* g : o.GetComponents<Graphic>())
        if (g->raycastTarget && g->IsActiveAndEnabled() && n.Contains(p)) hit = g;
    };
    test((*it)->object(), root);
    for (SceneObject* ch : (*it)->object().children())
      if (!ch->GetComponent<Canvas>()) Walk(*ch, root, test);
    if (hit) return hit;
  }
  return nullptr;
}

Selectable* UiSystem::SelectableAt(Vec2 screen) const {
  Graphic* hit = HitTest(screen);
  return hit ? HandlerFor(hit) : nullptr;
}

bool UiSystem::ScreenCenterOf(const SceneObject& object, Vec2& screen) const {
  UiNode node;
  if (!NodeOf(object, node)) return false;
  const Vec2 c = node.CenterInCanvas();
  screen = {c.x, static_cast<float>(ProjectSettings::Current().logicalHeight) - c.y};
  return true;
}

bool UiSystem::Reachable(const Selectable& widget) const {
  if (!widget.IsActiveAndEnabled() || !widget.IsInteractable()) return false;
  Vec2 centre;
  return ScreenCenterOf(widget.object(), centre) && SelectableAt(centre) == &widget;
}

bool UiSystem::PointerOverUi(Vec2 screen) const { return HitTest(screen) != nullptr; }

// The nearest enabled widget wins even when it is not interactable, so a switched-off button takes
// the press instead of passing it to a widget above.
Selectable* UiSystem::HandlerFor(Graphic* hit) const {
  for (SceneObject* o = &hit->object(); o; o = o->parent()) {
    for (auto* s : o->GetComponents<Selectable>())
      if (s->IsActiveAndEnabled()) return s;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

bool UiSystem::HandlePointer(int id, PointerPhase phase, Vec2 screen) {
  UiPointer ptr{id, screen, ScreenToCanvas(screen)};
  auto held = captured_.find(id);
  Selectable* holder = held != captured_.end() ? held->second.Get() : nullptr;
  switch (phase) {
    case PointerPhase::Down: {
      // A press still held under this id never got its Up, so it is cancelled before a new one
      // starts.
      if (holder) holder->CancelPress();
      captured_.erase(id);
      Graphic* hit = HitTest(screen);
      if (!hit) return false;
      if (Selectable* s = HandlerFor(hit); s && s->IsInteractable()) {
        captured_[id] = Ref<Selectable>(s);
        s->BeginPress(ptr);
      }
      // A plain picture or a widget that is not interactable still stops the press.
      return true;
    }
    case PointerPhase::Move:
      if (!holder) return false;
      // A widget switched off during a drag loses its press, yet this move still counts as taken.
      if (!holder->IsInteractable()) {
        holder->CancelPress();
        captured_.erase(id);
        return true;
      }
      holder->PointerDrag(ptr);
      return true;
    case PointerPhase::Up: {
      if (held == captured_.end()) return PointerOverUi(screen);
      // Erased before EndPress, so the pointer is already free whatever the widget does in
      // response. If the widget is gone, `holder` is null and the release still counts as taken.
      captured_.erase(held);
      if (!holder) return true;
      Graphic* hit = HitTest(screen);
      // Releasing over a child graphic, such as a button's label, counts as releasing on the
      // holder.
      bool over = hit && hit->object().IsDescendantOf(&holder->object());
      over = over || (hit && &hit->object() == &holder->object());
      holder->EndPress(ptr, over && holder->IsInteractable());
      return true;
    }
  }
  return false;
}

}  // namespace tc
