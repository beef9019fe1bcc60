/*
 * Keeps replacement clips for one controller and answers which clip plays in place of a base clip.
 * The controller's states define which base clips are valid, and that list is gathered afresh on
 * each use instead of being stored. Edits arrive by clip name and are turned into a base clip
 * pointer, which Resolve then matches directly. GetOverrides and ApplyOverrides exchange the whole
 * set through a ClipOverrideList, which can be edited without touching the set.
 */
#include "engine/anim/clip_override_set.h"

#include <algorithm>

namespace tc {

// Null means either that no pair has the name or that the first such pair has no replacement.
AnimationClip* ClipOverrideList::Get(std::string_view baseName) const {
  for (const ClipPair& p : pairs)
    if (p.base && p.base->assetName == baseName) return p.clip.Get();
  return nullptr;
}

void ClipOverrideList::Set(std::string_view baseName, AnimationClip* replacement) {
  for (ClipPair& p : pairs)
    if (p.base && p.base->assetName == baseName) {
      p.clip = AssetRef<AnimationClip>(replacement);
      return;
    }
}

ClipOverrideSet::ClipOverrideSet(AnimatorController* base) { controller = AssetRef<AnimatorController>(base); }

ClipOverrideSet::ClipOverrideSet(const ClipOverrideSet& other)
    : Asset(other), controller(other.controller), overrides(other.overrides) {}

// Members are copied one by one, so a new field must be added here and in the copy constructor.
ClipOverrideSet& ClipOverrideSet::operator=(const ClipOverrideSet& other) {
  assetName = other.assetName;
  controller = other.controller;
  overrides = other.overrides;
  return *this;
}

std::vector<AnimationClip*> ClipOverrideSet::BaseClips() const {
  std::vector<AnimationClip*> out;
  if (!controller) return out;
  // States playing A, B, A give A, B: first use sets the order, and states without a clip are
  // skipped.
  for (const AnimatorState& s : controller->states)
    if (AnimationClip* c = s.clip.Get(); c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  return out;
}

size_t ClipOverrideSet::OverridesCount() const { return BaseClips().size(); }

void ClipOverrideSet::GetOverrides(ClipOverrideList& out) const {
  out.pairs.clear();
  for (AnimationClip* base : BaseClips()) {
    ClipPair p;
    p.base = AssetRef<AnimationClip>(base);
    // Resolve falls back to the base itself, which is turned into null here. A clip overridden by
    // itself therefore also reads as having no replacement.
    p.clip = AssetRef<AnimationClip>(Resolve(base) == base ? nullptr : Resolve(base));
    out.pairs.push_back(p);
  }
}

void ClipOverrideSet::ApplyOverrides(const ClipOverrideList& list) {
  // Pairs merge into the set: base clips the list leaves out keep their overrides, and Set's false
  // for a foreign clip is ignored.
  for (const ClipPair& p : list.pairs)
    if (p.base) Set(p.base->assetName, p.clip.Get());
}

AnimationClip* ClipOverrideSet::Get(std::string_view baseName) const {
  for (const ClipPair& p : overrides)
    if (p.base && p.base->assetName == baseName) return p.clip.Get();
  return nullptr;
}

bool ClipOverrideSet::Set(std::string_view baseName, AnimationClip* replacement) {
  AnimationClip* base = nullptr;
  for (AnimationClip* c : BaseClips())
    if (c->assetName == baseName) base = c;
  if (!base) return false;
  // Erasing invalidates the iterator, so the function returns straight after it.
  for (auto it = overrides.begin(); it != overrides.end(); ++it)
    if (it->base.Get() == base) {
      if (replacement) it->clip = AssetRef<AnimationClip>(replacement);
      else overrides.erase(it);
      return true;
    }
  // Clearing an override that does not exist still returns true, since the base clip is valid.
  if (replacement) overrides.push_back({AssetRef<AnimationClip>(base), AssetRef<AnimationClip>(replacement)});
  return true;
}

AnimationClip* ClipOverrideSet::Resolve(AnimationClip* base) const {
  if (!base) return nullptr;
  // A pair without a replacement is passed over, so the search can end at the base clip.
  for (const ClipPair& p : overrides)
    if (p.base.Get() == base && p.clip) return p.clip.Get();
  return base;
}

void ClipOverrideSet::Prepare(LoadContext& ctx) {
  if (!controller) {
    LoadContext::Scope s(ctx, "controller");
    ctx.Error("an override set needs a controller");
  }
  auto bases = BaseClips();
  std::vector<ClipPair> kept;
  LoadContext::Scope os(ctx, "overrides");
  for (size_t i = 0; i < overrides.size(); ++i) {
    LoadContext::Scope one(ctx, i);
    const ClipPair& p = overrides[i];
    if (!p.base) continue;  // the missing clip was reported when it was read
    // Without a controller the base list is empty and every pair would be reported. The check is
    // skipped then, and the pairs are kept.
    if (controller && std::find(bases.begin(), bases.end(), p.base.Get()) == bases.end()) {
      ctx.Error("clip '" + p.base.name() + "' is not played by controller '" + controller.name() + "'");
      continue;
    }
    kept.push_back(p);
  }
  overrides = std::move(kept);
}

}  // namespace tc
