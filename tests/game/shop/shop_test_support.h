#pragma once
// What the shop suites read back from a hand-built shop scene: the floating messages shown and
// the clips played.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/ui/text.h"
#include "game/hud/floating_message_sentinel.h"

namespace tc::test {

/// A floating-message sentinel whose messages (a plain text each) go under `canvas`.
inline void AddMessages(World& w, SceneObject* canvas, ObjectTemplate& messageTemplate) {
  auto* messages = w.CreateObject("Messages")->AddComponent<FloatingMessageSentinel>();
  messages->messageCanvas = canvas;
  messageTemplate.root = Json::parse(R"({"name": "Message", "components": [{"type": "Text"}]})");
  messageTemplate.assetName = "message";
  messages->textDisplay = AssetRef<ObjectTemplate>(&messageTemplate);
}

/// The texts of the messages still shown under `canvas`.
inline std::vector<std::string> MessageTexts(SceneObject& canvas) {
  std::vector<std::string> out;
  for (SceneObject* m : canvas.children())
    if (Text* t = m->GetComponent<Text>(); t && !m->IsMarkedForDestroy()) out.push_back(t->text);
  return out;
}

/// How often `clip` was asked to play.
inline int PlayCount(World& w, const std::string& clip) {
  int n = 0;
  for (const PlayRequest& r : w.System<AudioSystem>().playLog()) n += r.clip == clip ? 1 : 0;
  return n;
}

}  // namespace tc::test
