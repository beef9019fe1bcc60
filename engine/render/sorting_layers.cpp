/*
 * Keeps one process-wide list of layer names, back to front, and turns a name into its position.
 * Load reads a replacement list and passes it to Set. Names and Index use whichever list is
 * current, so an index taken before a Set may mean another layer afterwards.
 */
#include "engine/render/sorting_layers.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/content.h"

namespace tc {
namespace {

std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Background", "Far",   "Terrain", "Buildings", "Default",
                                         "Units",      "Hero",  "Effects", "Foreground"};
  return layers;
}

}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

void SortingLayers::Set(std::vector<std::string> names) {
  // Index falls back to position 0, so the list must hold at least one name.
  if (names.empty()) names.push_back("Default");
  Layers() = std::move(names);
}

void SortingLayers::Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  LoadContext ctx(path);
  auto json = Content::ReadJson(path, ctx);
  std::vector<std::string> names;
  if (json) {
    if (!json->is_object() || !json->contains("sortingLayers")) {
      ctx.Error("expected {\"sortingLayers\": [names back to front]}");
    } else {
      LoadContext::Scope s(ctx, "sortingLayers");
      Serializer<std::vector<std::string>>::Load(names, (*json)["sortingLayers"], ctx);
    }
  }
  Content::Report(ctx);
  // A failed read, a reported error or an empty list leaves the current names in place.
  if (ctx.ok() && !names.empty()) Set(std::move(names));
}

int SortingLayers::Index(std::string_view name) {
  const auto& layers = Layers();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  Log::WarningOnce("sorting:" + std::string(name), "unknown sorting layer '" + std::string(name) + "'; drawn as Default");
  // With the initial list an unknown name gives 4; a list without "Default" gives 0, the backmost.
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == "Default") return static_cast<int>(i);
  return 0;
}

}  // namespace tc
