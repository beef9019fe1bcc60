#pragma once
// Loads everything in the content folder and lists every problem found.
#include <string>
#include <vector>

namespace tc {

/// Loads project settings, every data asset, template, scene and every other registered asset
/// kind into a scratch world; returns every problem, each naming its file and place.
std::vector<std::string> CheckAllContent();

}  // namespace tc
