/*
 * Points the sprite library and sorting layers at the content folder's art, registers the sprite
 * provider, then runs every installer added beforehand, in the order they were added.
 */
#include "engine/render/render_assets.h"

#include <filesystem>
#include <vector>

#include "engine/core/assets.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"

namespace tc {
namespace {

// Built on first use, so a static initialiser in another source file can add to the list whatever
// order the files are initialised in.
std::vector<std::function<void(const std::string&)>>& Installers() {
  static std::vector<std::function<void(const std::string&)>> installers;
  return installers;
}

}  // namespace

bool AddRenderAssetInstaller(std::function<void(const std::string& contentDir)> installer) {
  Installers().push_back(std::move(installer));
  return true;
}

void RegisterRenderAssets(const std::string& contentDir) {
  std::string art = (std::filesystem::path(contentDir) / "art").string();
  SpriteLibrary::SetRoot(art);
  SortingLayers::Load((std::filesystem::path(art) / "sorting_layers.json").string());
  Assets::SetProvider(
      Sprite::kAssetKind, [](std::string_view name, std::string* error) -> Asset* { return SpriteLibrary::Find(name, error); },
      [] { return SpriteLibrary::Names(); });
  for (auto& install : Installers()) install(contentDir);
}

}  // namespace tc
