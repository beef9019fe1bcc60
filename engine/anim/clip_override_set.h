#pragma once
// Clip override sets: a controller's clips replaced by others, keyed by the base clip's name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/assets.h"

namespace tc {

/// A base clip and the clip played in its place (none: the base clip itself).
struct ClipPair {
  TC_RECORD(ClipPair)
  AssetRef<AnimationClip> base;
  AssetRef<AnimationClip> clip;

  template <class D>
  static void Describe(D& d) {
    d.Field("base", &ClipPair::base);
    d.Field("clip", &ClipPair::clip);
  }
};

/// An ordered list of (base clip, replacement) pairs addressed by the base clip's name: reading
/// a name gives the replacement of the first pair whose base has it; writing changes that
/// first pair and does nothing when no pair has the name.
class ClipOverrideList {
 public:
  ClipOverrideList() = default;
  /// Room for `capacity` pairs.
  explicit ClipOverrideList(size_t capacity) { pairs.reserve(capacity); }
  std::vector<ClipPair> pairs;

  AnimationClip* Get(std::string_view baseName) const;
  void Set(std::string_view baseName, AnimationClip* replacement);
  size_t size() const { return pairs.size(); }
};

/// Replacements for the clips of one controller (content/anim/overrides/<name>.json, or made in
/// code on top of a controller). An Animator plays a state's clip through its override set.
class ClipOverrideSet : public Asset {
 public:
  TC_RECORD(ClipOverrideSet)
  static constexpr const char* kAssetKind = "overrides";
  AssetRef<AnimatorController> controller;
  std::vector<ClipPair> overrides;

  template <class D>
  static void Describe(D& d) {
    d.Field("controller", &ClipOverrideSet::controller);
    d.Field("overrides", &ClipOverrideSet::overrides);
  }

  ClipOverrideSet() = default;
  /// An empty set on top of `base`.
  explicit ClipOverrideSet(AnimatorController* base);
  ClipOverrideSet(const ClipOverrideSet& other);
  ClipOverrideSet& operator=(const ClipOverrideSet& other);

  /// Number of distinct clips the controller's states use.
  size_t OverridesCount() const;
  /// One pair per distinct clip of the controller, in state order, with its replacement or none.
  void GetOverrides(ClipOverrideList& out) const;
  /// Takes every pair whose base is a clip of the controller (a pair without a replacement
  /// removes that override).
  void ApplyOverrides(const ClipOverrideList& list);
  /// The replacement for the base clip named `baseName`, or null.
  AnimationClip* Get(std::string_view baseName) const;
  /// Sets the replacement of the base clip named `baseName` (null: none); false when the
  /// controller has no such clip.
  bool Set(std::string_view baseName, AnimationClip* replacement);
  /// What plays in place of `base`.
  AnimationClip* Resolve(AnimationClip* base) const;
  /// Drops pairs whose base is not a clip of the controller; problems go to `ctx`.
  void Prepare(LoadContext& ctx);

 private:
  std::vector<AnimationClip*> BaseClips() const;
};

}  // namespace tc
