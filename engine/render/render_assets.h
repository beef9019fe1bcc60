#pragma once
// Asset kinds of the presentation libraries (sprites, animation clips, controllers, override sets).
#include <functional>
#include <string>

namespace tc {

/// Installs the asset providers of every presentation kind for the content folder `contentDir`:
/// sprites from art/, sorting layers, and every kind added with AddRenderAssetInstaller (the
/// animation library adds its clips, controllers and override sets). Works headless.
void RegisterRenderAssets(const std::string& contentDir);

/// Adds an installer that RegisterRenderAssets runs; libraries call it from a static initialiser.
bool AddRenderAssetInstaller(std::function<void(const std::string& contentDir)> installer);

}  // namespace tc
