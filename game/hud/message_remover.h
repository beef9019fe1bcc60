#pragma once
// Floats a message up while it fades, then removes it.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tc {

class Text;

/// Starting on its first frame, every 0.01 real seconds: removes the message once its text is
/// invisible, otherwise raises it by `moveUpRate` × 0.01 and lowers its opacity by `alphaRate` × 0.01.
class MessageRemover : public Component {
  TC_COMPONENT(MessageRemover, Component)
  /// Rise per 100 steps, in canvas pixels.
  float moveUpRate = 60;
  /// Opacity lost per 100 steps.
  float alphaRate = 1;
  Ref<Text> text;
  /// Where in the world the message stands (set by Pin); it follows that point on screen.
  Vec2 worldPosition;
  bool followsWorld = false;
  /// Pixels risen so far.
  float risen = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("moveUpRate", &MessageRemover::moveUpRate);
    d.Field("alphaRate", &MessageRemover::alphaRate);
    d.Field("text", &MessageRemover::text);
    d.Field("worldPosition", &MessageRemover::worldPosition);
    d.Field("followsWorld", &MessageRemover::followsWorld);
    d.Field("risen", &MessageRemover::risen);
  }

  void FirstFrame() override;
  /// Pins the message over `world` (world units) and places it there at once.
  void Pin(Vec2 world);

  /// Real seconds of one step.
  static constexpr float kStepSeconds = 0.01f;
  /// Canvas pixels (origin bottom-left) of a world point, through the main camera.
  static Vec2 WorldToCanvas(Vec2 world);

 private:
  Routine Float();
  void Place();
  Vec2 home_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/ui/text.h"
