/*
 * Connects a canvas to the UiSystem, which does the drawing, from creation to destruction.
 */
#include "engine/ui/canvas.h"

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace tc {

TC_REGISTER_COMPONENT(Canvas);

void Canvas::Draw(Painter& painter) { world().System<UiSystem>().DrawCanvas(*this, painter); }

void Canvas::Created() {
  Renderer::Created();
  world().System<UiSystem>().AddCanvas(this);
}

void Canvas::Destroyed() {
  Renderer::Destroyed();
  // The system may already be gone, hence FindSystem and the null test.
  if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveCanvas(this);
}

}  // namespace tc
