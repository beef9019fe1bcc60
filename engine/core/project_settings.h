#pragma once
// Project-wide settings from content/project.json: layers, collision matrix, gravity.
#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace tc {

/// Layers (at most 16, by name), which pairs of layers collide, gravity and query rules.
struct ProjectSettings {
  static constexpr int kMaxLayers = 16;

  std::vector<std::string> layers{"Default"};
  /// Bit j of collisionMasks[i] set: layer i collides with layer j (kept symmetric).
  std::array<uint16_t, kMaxLayers> collisionMasks;
  Vec2 gravity{0, -9.81f};
  bool queriesHitTriggers = true;
  /// Bit i set: colliders on layer i are one-way platforms for moving bodies of other layers.
  /// What rises into one from below or walks into its side passes through; what comes down onto
  /// its top stands on it.
  uint16_t oneWayLayers = 0;
  /// Logical screen size of the interface, in pixels.
  int logicalWidth = 1280;
  int logicalHeight = 720;

  ProjectSettings() { collisionMasks.fill(0xFFFF); }

  /// Index of a layer name, or -1.
  int LayerIndex(std::string_view name) const;
  const std::string& LayerName(int index) const;
  /// Mask of the named layers (unknown names are skipped).
  uint16_t Mask(std::initializer_list<std::string_view> names) const;
  bool Collides(int a, int b) const {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
    return (collisionMasks[static_cast<size_t>(a)] >> b) & 1u;
  }
  void SetCollides(int a, int b, bool on);

  /// The settings in force (defaults until content is loaded).
  static ProjectSettings& Current();
};

}  // namespace tc
