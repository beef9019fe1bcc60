/*
 * Puts short texts over points in the world. Both DisplayMessage overloads go through Spawn, which
 * instantiates the template under the canvas, writes text and colour, and pins the message's
 * MessageRemover to the point. From then on the remover moves, fades and destroys the message.
 */
#include "game/hud/floating_message_sentinel.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/hud/message_remover.h"

namespace tc {

TC_REGISTER_COMPONENT(FloatingMessageSentinel);

Ref<FloatingMessageSentinel> FloatingMessageSentinel::instance_;

void FloatingMessageSentinel::FirstFrame() {
  if (instance_ && instance_.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance_ = this;
}

void FloatingMessageSentinel::DisplayMessage(Vec2 position, std::string_view msg) { Spawn(position, msg, nullptr); }

void FloatingMessageSentinel::DisplayMessage(Vec2 position, std::string_view msg, Color textColor) {
  Spawn(position, msg, &textColor);
}

SceneObject* FloatingMessageSentinel::Spawn(Vec2 position, std::string_view msg, const Color* color) {
  SceneObject* canvas = messageCanvas.Get();
  if (!canvas) {
    Log::ErrorOnce("messages-canvas:" + object().Path(),
                   fmt::format("FloatingMessageSentinel on {} has no message canvas", object().Path()));
    return nullptr;
  }
  SceneObject* message = Instantiate(textDisplay, Vec3{position.x, position.y, 0}, 0, canvas);
  if (!message) return nullptr;
  Text* text = message->GetComponentInChildren<Text>();
  if (text) {
    text->SetText(std::string(msg));
    // A null `color` comes from the overload without one and leaves the template's own colour.
    if (color) text->SetColor(*color);
  }
  if (auto* remover = message->GetComponentInChildren<MessageRemover>()) {
    // A text set in the template is kept; otherwise the remover fades the text just written here.
    if (!remover->text) remover->text = text;
    remover->Pin(position);
  }
  return message;
}

}  // namespace tc
