#pragma once
// Short texts that float up from a point in the world and vanish ("+50", "Not enough credits").
#include <string>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/content.h"

namespace tc {

/// One per scene that shows messages; takes over from an earlier scene's on its first frame.
class FloatingMessageSentinel : public Component {
  TC_COMPONENT(FloatingMessageSentinel, Component)
  /// The interface object the messages are placed under.
  Ref<SceneObject> messageCanvas;
  /// One message: a text with a MessageRemover.
  AssetRef<ObjectTemplate> textDisplay;

  template <class D>
  static void Describe(D& d) {
    d.Field("messageCanvas", &FloatingMessageSentinel::messageCanvas);
    d.Field("textDisplay", &FloatingMessageSentinel::textDisplay);
  }

  /// The scene's sentinel; null until one has had its first frame.
  static FloatingMessageSentinel* Instance() { return instance_.Get(); }

  /// Becomes the instance, or removes itself when another live one is registered.
  void FirstFrame() override;

  /// Spawns `msg` at `position` (world units) in the template's own colour.
  void DisplayMessage(Vec2 position, std::string_view msg);
  /// Spawns `msg` at `position` (world units) in `textColor`.
  void DisplayMessage(Vec2 position, std::string_view msg, Color textColor);

 private:
  SceneObject* Spawn(Vec2 position, std::string_view msg, const Color* color);
  static Ref<FloatingMessageSentinel> instance_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
