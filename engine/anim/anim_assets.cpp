// The clip, controller and override-set kinds of the asset database, from content/anim/.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_override_set.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/render/render_assets.h"

namespace fs = std::filesystem;

namespace tc {
namespace {

/// One asset kind stored as content/anim/<folder>/<name>.json and read through its Describe.
template <class T>
class AnimKind {
 public:
  // Keeps the pointer rather than a copy of the text, so `folder` must outlive the object; the
  // string literals passed below do.
  explicit AnimKind(const char* folder) : folder_(folder) {}

  // The providers capture `this`, so the object must outlive them, which the function-local
  // statics below ensure. Installing again destroys the loaded assets, and with them whatever the
  // raw pointers from Find point to.
  void Install(const std::string& contentDir) {
    root_ = (fs::path(contentDir) / "anim" / folder_).string();
    loaded_.clear();
    Assets::SetProvider(
        T::kAssetKind, [this](std::string_view name, std::string* error) { return Find(name, error); },
        [this] { return List(); });
  }

 private:
  // Serves a loaded asset from the map, or reads its file on the first request. A failure is not
  // remembered, so the next request tries the file again.
  Asset* Find(std::string_view name, std::string* error) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
    if (loading_.count(name)) {
      if (error) *error = std::string(T::kAssetKind) + " '" + std::string(name) + "' refers to itself";
      return nullptr;
    }
    std::string path = (fs::path(root_) / (std::string(name) + ".json")).string();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      // `ec` is set when the path could not be examined; a file that is simply absent leaves it
      // clear, hence the two messages.
      if (error) *error = ec ? "cannot look for " + path + ": " + ec.message() : "no file " + path;
      return nullptr;
    }
    LoadContext ctx(path);
    auto json = Content::ReadJson(path, ctx);
    if (!json || !json->is_object()) {
      if (json) ctx.Error("expected an object");
      Content::Report(ctx);
      if (error) *error = "file " + path + " could not be read";
      return nullptr;
    }
    // The name stays marked while fields are read, since a reference among them may come back
    // here; the check above then refuses it instead of recursing without end.
    loading_.insert(std::string(name));
    auto asset = std::make_unique<T>();
    asset->assetName = std::string(name);
    LoadFields(TypeOf<T>(), asset.get(), *json, ctx);
    asset->Prepare(ctx);
    loading_.erase(std::string(name));
    // Field errors are reported but do not reject the asset: it is cached and returned with
    // whatever loaded.
    Content::Report(ctx);
    T* raw = asset.get();
    loaded_.emplace(std::string(name), std::move(asset));
    return raw;
  }

  // Names are paths below the root without the extension, so units/run.json gives "units/run", the
  // form Find turns back into a path. A missing folder gives an empty list.
  std::vector<std::string> List() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json")
        out.push_back(fs::relative(it->path(), root_, ec).replace_extension().generic_string());
    // Directory iteration has no defined order.
    std::sort(out.begin(), out.end());
    return out;
  }

  const char* folder_;
  std::string root_;
  std::map<std::string, std::unique_ptr<T>, std::less<>> loaded_;
  std::set<std::string, std::less<>> loading_;
};

AnimKind<AnimationClip>& Clips() {
  static AnimKind<AnimationClip> kind("clips");
  return kind;
}
AnimKind<AnimatorController>& Controllers() {
  static AnimKind<AnimatorController> kind("controllers");
  return kind;
}
AnimKind<ClipOverrideSet>& OverrideSets() {
  static AnimKind<ClipOverrideSet> kind("overrides");
  return kind;
}

[[maybe_unused]] const bool kInstalled = AddRenderAssetInstaller([](const std::string& contentDir) {
  Clips().Install(contentDir);
  Controllers().Install(contentDir);
  OverrideSets().Install(contentDir);
});

}  // namespace
}  // namespace tc
