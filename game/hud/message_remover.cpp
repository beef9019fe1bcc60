/*
 * Runs a message from its first frame to its removal: FirstFrame finds the text and starts Float,
 * which raises and fades it step by step. Pin ties the message to a world point; an unpinned one
 * rises from `home_`, the position its rect had on the first frame. Place adds `risen`, which
 * Float advances, to whichever base applies.
 */
#include "game/hud/message_remover.h"

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace tc {

TC_REGISTER_COMPONENT(MessageRemover);

Vec2 MessageRemover::WorldToCanvas(Vec2 world) {
  const ProjectSettings& ps = ProjectSettings::Current();
  Camera* camera = Camera::Main();
  if (!camera) return world;
  Vec2 screen = camera->WorldToScreen(world, ps.logicalWidth, ps.logicalHeight);
  // Flips the vertical axis: with a logical height of 1080, a screen y of 300 becomes 780.
  return {screen.x, static_cast<float>(ps.logicalHeight) - screen.y};
}

void MessageRemover::FirstFrame() {
  if (!text) text = GetComponentInChildren<Text>();
  if (!text) {
    Log::Error("MessageRemover on {} has no text; removing the message", object().Path());
    world().Destroy(&object());
    return;
  }
  if (RectTransform* rect = GetComponent<RectTransform>()) home_ = rect->anchoredPosition;
  StartRoutine(Float());
}

void MessageRemover::Pin(Vec2 worldPoint) {
  worldPosition = worldPoint;
  followsWorld = true;
  if (RectTransform* rect = GetComponent<RectTransform>()) {
    // Canvas pixels count from the bottom-left corner.
    rect->anchorMin = rect->anchorMax = Vec2{0, 0};
  }
  Place();
}

void MessageRemover::Place() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  // The message stays over its point in the world as the camera moves, and rises on screen.
  Vec2 base = followsWorld ? WorldToCanvas(worldPosition) : home_;
  rect->SetAnchoredPosition({base.x, base.y + risen});
}

Routine MessageRemover::Float() {
  for (;;) {
    Text* t = text.Get();
    // Tested before each step, so a lost text ends the routine too. At an `alphaRate` of 1 an
    // opaque text loses 0.01 per step and goes after about 100 steps, roughly one second.
    if (!t || t->color.a <= 0) {
      world().Destroy(&object());
      co_return;
    }
    risen += moveUpRate * kStepSeconds;
    Color c = t->color;
    c.a -= alphaRate * kStepSeconds;
    t->SetColor(c);
    Place();
    co_await RealSeconds(kStepSeconds);
  }
}

}  // namespace tc
