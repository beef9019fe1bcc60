/*
 * Supplies audio clips by name from JSON recipes in a content folder. Registration installs two
 * callbacks: one finds a clip, loading it on first request, and the other lists the names on disk.
 * Loaded clips stay in a process-wide cache keyed by folder, so pointers handed out stay valid.
 * Loading only parses the recipe, and the clip makes its samples later.
 */
#include "engine/audio/audio_assets.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/audio/audio_synth.h"
#include "engine/core/assets.h"
#include "engine/data/content.h"

namespace tc {
namespace {

namespace fs = std::filesystem;

/// Clips of one content folder, kept for the life of the process: assets are never freed
/// while something may still point at them.
struct ClipCache {
  std::string dir;
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;  // null: a recipe that failed
};

std::map<std::string, std::unique_ptr<ClipCache>>& Caches() {
  static std::map<std::string, std::unique_ptr<ClipCache>> caches;
  return caches;
}

std::vector<std::string> ListRecipes(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // Names are relative to the folder, without extension and with forward slashes, so
    // ui/click.json is listed as "ui/click".
    fs::path rel = fs::relative(it->path(), dir);
    rel.replace_extension();
    out.push_back(rel.generic_string());
  }
  // Directory iteration order is unspecified, so sorting keeps the list stable.
  std::sort(out.begin(), out.end());
  return out;
}

Asset* FindClip(ClipCache& cache, std::string_view name, std::string* error) {
  auto it = cache.clips.find(name);
  if (it == cache.clips.end()) {
    std::string path = (fs::path(cache.dir) / (std::string(name) + ".json")).string();
    std::unique_ptr<AudioClip> clip;
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
      LoadContext ctx(path);
      clip = LoadAudioClip(path, std::string(name), ctx);
      Content::Report(ctx);
    }
    // Failures are stored as null too, so a bad or missing recipe is not read and reported again
    // on each request. A file added later under that name is not picked up.
    it = cache.clips.emplace(std::string(name), std::move(clip)).first;
  }
  if (!it->second && error) *error = "no usable sound recipe " + (fs::path(cache.dir) / (std::string(name) + ".json")).string();
  return it->second.get();
}

}  // namespace

std::unique_ptr<AudioClip> LoadAudioClip(const std::string& path, const std::string& name, LoadContext& ctx) {
  auto json = Content::ReadJson(path, ctx);
  if (!json) return nullptr;
  // Field errors go to `ctx` without stopping the load, so a non-null result does not mean an
  // error-free recipe.
  AudioRecipe recipe = ReadAudioRecipe(*json, ctx);
  auto clip = std::make_unique<AudioClip>();
  clip->assetName = name;
  clip->file = path;
  clip->SetRecipe(recipe);
  return clip;
}

void RegisterAudioAssets(const std::string& contentDir) {
  std::string dir = (fs::path(contentDir) / "audio").string();
  auto& slot = Caches()[dir];
  // Registering the same folder again reuses its cache and the clips already handed out.
  if (!slot) {
    slot = std::make_unique<ClipCache>();
    slot->dir = dir;
  }
  ClipCache* cache = slot.get();
  // The raw pointer captured here stays valid because the static map owns the cache and no entry
  // is removed.
  Assets::SetProvider(
      AudioClip::kAssetKind, [cache](std::string_view name, std::string* error) { return FindClip(*cache, name, error); },
      [dir] { return ListRecipes(dir); });
}

}  // namespace tc
