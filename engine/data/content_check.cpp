/*
 * Loads each asset, builds each template and scene in its own scratch world, and gathers the
 * problems from two sources: error lines caught by a temporary log sink, and messages from failed
 * asset lookups.
 */
#include "engine/data/content_check.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content.h"

namespace tc {

std::vector<std::string> CheckAllContent() {
  std::vector<std::string> problems;
  // Holds a reference to the local list, so it has to be removed before this function returns.
  int sink = Log::AddSink([&problems](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) problems.emplace_back(text);
  });
  Content::LoadProjectSettings();
  for (const std::string& kind : Assets::Kinds()) {
    for (const std::string& name : Assets::Names(kind)) {
      std::string err;
      Asset* a = Assets::Find(kind, name, &err);
      if (!a) {
        problems.push_back(kind + " '" + name + "': " + err);
        continue;
      }
      if (kind == "template") {
        World scratch;
        // A static flag shared by all loads; cleared right after, so the scenes below load with it
        // off.
        LoadContext::sceneRootsOptional = true;
        Instantiate(*static_cast<ObjectTemplate*>(a), {0, 0, 0});
        LoadContext::sceneRootsOptional = false;
      }
    }
  }
  for (const std::string& scene : SceneNames()) {
    World scratch;
    LoadScene(scratch, scene);
  }
  Log::RemoveSink(sink);
  // One fault can surface through several loads; list it once.
  std::vector<std::string> unique;
  // Only identical texts merge, in order of first appearance: A, B, A gives A, B.
  for (auto& p : problems)
    if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(p);
  return unique;
}

}  // namespace tc
