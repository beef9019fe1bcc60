/*
 * Tracks which pointer holds a widget and decides whether the widget may be used. BeginPress
 * records the pointer's id, and EndPress or CancelPress clears it before calling the hook, so a
 * hook that leads back to CancelPress finds no press left to cancel.
 */
#include "engine/ui/selectable.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_group.h"

namespace tc {

void Selectable::SetInteractable(bool on) {
  interactable = on;
  if (!on) CancelPress();
}

bool Selectable::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  const World& w = world();
  const uint64_t roster = w.RosterVersion<UIGroup>();
  // Walking up the parents is repeated only when the groups or the hierarchy have changed; the
  // groups' own switches are read afresh below.
  if (roster != groupsRoster_ || w.hierarchyVersion() != groupsHierarchy_) {
    groups_.clear();
    for (const SceneObject* o = &object(); o; o = o->parent())
      for (UIGroup* g : o->GetComponents<UIGroup>()) groups_.emplace_back(g);
    groupsRoster_ = roster;
    groupsHierarchy_ = w.hierarchyVersion();
  }
  for (const Ref<UIGroup>& ref : groups_) {
    const UIGroup* g = ref.Get();
    if (!g || g->IsMarkedForDestroy() || !g->IsEnabled()) continue;
    if (!g->interactable) return false;
    // Nearer groups have already agreed, so a blocking group farther up no longer counts. A
    // disabled group was skipped above and cannot cut the walk short.
    if (g->ignoreParentGroups) return true;
  }
  return true;
}

void Selectable::BeginPress(const UiPointer& p) {
  pressedBy_ = p.id;
  PointerPress(p);
}

void Selectable::EndPress(const UiPointer& p, bool over) {
  // Another pointer's release leaves the press alone.
  if (pressedBy_ != p.id) return;
  pressedBy_ = -1;
  PointerRelease(p, over);
}

void Selectable::CancelPress() {
  if (pressedBy_ < 0) return;
  pressedBy_ = -1;
  PointerCancel();
}

void Selectable::Disabled() {
  // Being destroyed (a scene switch, the world closing): the press just ends, no calls are made.
  if (IsMarkedForDestroy() || object().IsMarkedForDestroy()) {
    pressedBy_ = -1;
    return;
  }
  CancelPress();
}

}  // namespace tc
