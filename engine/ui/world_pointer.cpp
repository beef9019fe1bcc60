/*
 * Passes unclaimed presses on to the game world. The constructor listens to the input service, and
 * Press maps the point through the main camera, gathers the objects of the colliders around it,
 * and calls PointerDown on their components. Without a main camera the press is dropped.
 */
#include "engine/ui/world_pointer.h"

#include <vector>

#include "engine/core/project_settings.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"

namespace tc {

WorldPointer::WorldPointer(World& world) : world_(world) {
  world_.System<Input>().OnPointer.Add([this](const PointerEvent& e) {
    if (e.phase == PointerPhase::Down && !e.claimed) Press(e.position);
  });
}

void WorldPointer::Press(Vec2 screen) {
  Camera* cam = Camera::Main(world_);
  if (!cam) return;
  const ProjectSettings& s = ProjectSettings::Current();
  const Vec2 at = cam->ScreenToWorld(screen, s.logicalWidth, s.logicalHeight);
  // Handlers may destroy what was pressed: gather the objects first, then call through handles.
  std::vector<Ref<SceneObject>> pressed;
  auto add = [&pressed](SceneObject& o) {
    // Keeps each object once: a body with three colliders under the press gets one round of calls,
    // not three.
    for (const Ref<SceneObject>& p : pressed)
      if (p.Get() == &o) return;
    pressed.emplace_back(&o);
  };
  for (Collider2D* c : Physics2D::OverlapCircle(at, kPressRadius)) {
    add(c->object());
    if (Rigidbody2D* body = c->attachedRigidbody()) add(body->object());
  }
  for (const Ref<SceneObject>& ref : pressed) {
    SceneObject* o = ref.Get();
    // Checked again here because a handler called for an earlier object may have destroyed or
    // deactivated this one.
    if (!o || o->IsMarkedForDestroy() || !o->activeInHierarchy()) continue;
    std::vector<Ref<Component>> targets;
    for (const auto& c : o->components()) targets.emplace_back(c.get());
    for (const Ref<Component>& t : targets)
      if (Component* c = t.Get(); c && c->IsActiveAndEnabled() && !c->IsMarkedForDestroy()) c->PointerDown();
  }
}

}  // namespace tc
