/*
 * Turns layer names into indices and mask bits and edits the collision matrix, on a settings
 * object that callers of Current share and may change.
 */
#include "engine/core/project_settings.h"

namespace tc {

int ProjectSettings::LayerIndex(std::string_view name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& ProjectSettings::LayerName(int index) const {
  // Static, so the reference returned for an index out of range stays valid.
  static const std::string kNone;
  if (index < 0 || static_cast<size_t>(index) >= layers.size()) return kNone;
  return layers[static_cast<size_t>(index)];
}

uint16_t ProjectSettings::Mask(std::initializer_list<std::string_view> names) const {
  uint16_t m = 0;
  for (auto n : names) {
    int i = LayerIndex(n);
    if (i >= 0) m = static_cast<uint16_t>(m | (1u << i));
  }
  return m;
}

void ProjectSettings::SetCollides(int a, int b, bool on) {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
  auto set = [on](uint16_t& m, int bit) {
    m = on ? static_cast<uint16_t>(m | (1u << bit)) : static_cast<uint16_t>(m & ~(1u << bit));
  };
  set(collisionMasks[static_cast<size_t>(a)], b);
  set(collisionMasks[static_cast<size_t>(b)], a);
}

ProjectSettings& ProjectSettings::Current() {
  static ProjectSettings settings;
  return settings;
}

}  // namespace tc
