#pragma once
// Sorting layers: named bands drawn back to front, from content/art/sorting_layers.json.
#include <string>
#include <string_view>
#include <vector>

namespace tc {

/// Draw order of renderers by layer name; within a layer by order, then by creation.
class SortingLayers {
 public:
  /// The layer names back to front (defaults until a file is loaded).
  static const std::vector<std::string>& Names();
  static void Set(std::vector<std::string> names);
  /// Reads {"sortingLayers": [...]} from `path`; errors are logged and the defaults stay.
  static void Load(const std::string& path);
  /// Index of a layer; an unknown name is logged once and sorts as "Default".
  static int Index(std::string_view name);
};

}  // namespace tc
