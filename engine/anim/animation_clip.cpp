/*
 * Turns the raw JSON of a clip's tracks into typed, sorted keys that playback can sample directly.
 * This takes two stages, because the key serializer does not see the property of the track it
 * reads for: it keeps the time and the raw value, and Prepare later has ReadKey convert that
 * value. Prepare then sorts keys and events, settles the length and groups tracks with equal key
 * times. Errors gather in the load context and do not stop the work.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cstring>

#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"

namespace tc {

// A bad key returns with `value` still null, which Prepare takes, for properties other than
// Sprite, as the sign of a key that failed to load.
void Serializer<Keyframe>::Load(Keyframe& k, const Json& j, LoadContext& ctx) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number())
    return ctx.Error(std::string("expected a key [time, value], got ") + JsonTypeName(j));
  if (!JsonNumberFits<float>(j[0])) return ctx.Error("key time out of range: " + j[0].dump());
  k.time = j[0].get<float>();
  k.value = j[1];
}

namespace {

// Converts the raw value into whichever of `v`, `sprite` or `flag` the property uses; false means
// the key must be dropped.
bool ReadKey(const ClipTrack& track, Keyframe& k, LoadContext& ctx) {
  const Json& v = k.value;
  switch (track.property) {
    case AnimProperty::Position: {
      Vec2 p;
      // The serializer returns nothing, so a grown error count is how its failure is noticed.
      size_t before = ctx.errors().size();
      Serializer<Vec2>::Load(p, v, ctx);
      k.v[0] = p.x;
      k.v[1] = p.y;
      return ctx.errors().size() == before;
    }
    case AnimProperty::Scale: {
      if (v.is_number()) {
        if (!JsonNumberFits<float>(v)) {
          ctx.Error("number out of range: " + v.dump());
          return false;
        }
        // A single number scales both axes: 2 becomes (2, 2).
        k.v[0] = k.v[1] = v.get<float>();
        return true;
      }
      Vec2 s{1, 1};
      size_t before = ctx.errors().size();
      Serializer<Vec2>::Load(s, v, ctx);
      k.v[0] = s.x;
      k.v[1] = s.y;
      return ctx.errors().size() == before;
    }
    case AnimProperty::Color: {
      Color c;
      size_t before = ctx.errors().size();
      Serializer<Color>::Load(c, v, ctx);
      k.v[0] = c.r;
      k.v[1] = c.g;
      k.v[2] = c.b;
      k.v[3] = c.a;
      return ctx.errors().size() == before;
    }
    case AnimProperty::Sprite: {
      // Null or an empty name is a valid key: it clears the sprite from that time on.
      if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        k.sprite = nullptr;
        return true;
      }
      if (!v.is_string()) {
        ctx.Error(std::string("expected a sprite name, got ") + JsonTypeName(v));
        return false;
      }
      std::string err;
      k.sprite = SpriteLibrary::Find(v.get<std::string>(), &err);
      if (!k.sprite) {
        ctx.Error("missing sprite '" + v.get<std::string>() + "': " + err);
        return false;
      }
      return true;
    }
    case AnimProperty::Active:
      if (!v.is_boolean()) {
        ctx.Error(std::string("expected true or false, got ") + JsonTypeName(v));
        return false;
      }
      k.flag = v.get<bool>();
      return true;
    case AnimProperty::Field:
      if (!v.is_boolean() && !JsonNumberFits<float>(v)) {
        ctx.Error(v.is_number() ? "number out of range: " + v.dump()
                                : std::string("expected true/false or a number for a field key, got ") + JsonTypeName(v));
        return false;
      }
      // Field keys are held as a float whatever the field's type: true becomes 1, and
      // Animator::WriteOther makes a bool of it again by testing for more than 0.5.
      k.v[0] = v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : v.get<float>();
      return true;
    default:
      if (!JsonNumberFits<float>(v)) {
        ctx.Error(v.is_number() ? "number out of range: " + v.dump() : std::string("expected a number, got ") + JsonTypeName(v));
        return false;
      }
      k.v[0] = v.get<float>();
      return true;
  }
}

}  // namespace

void AnimationClip::Prepare(LoadContext& ctx) {
  float last = 0;
  {
    LoadContext::Scope ts(ctx, "tracks");
    for (size_t t = 0; t < tracks.size(); ++t) {
      LoadContext::Scope one(ctx, t);
      ClipTrack& track = tracks[t];
      // Both spellings of the object itself become one, so binding keys built from the path match
      // between clips.
      if (track.path == ".") track.path.clear();
      if (track.property == AnimProperty::Field && (track.component.empty() || track.field.empty()))
        ctx.Error("a Field track needs \"component\" and \"field\"");
      if (track.keys.empty()) ctx.Error("a track needs at least one key");
      LoadContext::Scope ks(ctx, "keys");
      std::vector<Keyframe> good;
      for (size_t i = 0; i < track.keys.size(); ++i) {
        LoadContext::Scope key(ctx, i);
        if (track.keys[i].value.is_null() && track.property != AnimProperty::Sprite) continue;  // failed to load
        if (ReadKey(track, track.keys[i], ctx)) good.push_back(track.keys[i]);
      }
      // Stable, so keys with equal times stay in file order. Sampling at that time lands on the
      // last of them, which allows a sudden jump.
      std::stable_sort(good.begin(), good.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
      track.keys = std::move(good);
      if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    }
  }
  {
    LoadContext::Scope es(ctx, "events");
    for (size_t i = 0; i < events.size(); ++i) {
      LoadContext::Scope one(ctx, i);
      if (events[i].function.empty()) ctx.Error("an event needs a \"function\"");
      last = std::max(last, events[i].time);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  // A positive length from the file stands even if keys lie beyond it. Otherwise, with the last
  // key at 0.8 and an event at 1.0, the clip becomes 1.0 long.
  if (length <= 0) length = last;
  if (length < 0) length = 0;
  // Must follow the dropping and sorting above, since groups compare the final key lists.
  GroupKeyTimes();
}

// Compares each track with the leads found so far and makes it a new lead if none matches. Key
// times {0, 1}, {0, 0.5, 1} and {0, 1} give keyGroupOf {0, 1, 0} and keyGroupLeads {0, 1}.
void AnimationClip::GroupKeyTimes() {
  auto sameTimes = [](const ClipTrack& a, const ClipTrack& b) {
    if (a.keys.size() != b.keys.size()) return false;
    for (size_t i = 0; i < a.keys.size(); ++i)
      if (std::memcmp(&a.keys[i].time, &b.keys[i].time, sizeof(float)) != 0) return false;
    return true;
  };
  keyGroupOf.assign(tracks.size(), -1);
  keyGroupLeads.clear();
  for (size_t t = 0; t < tracks.size(); ++t) {
    for (size_t g = 0; g < keyGroupLeads.size() && keyGroupOf[t] < 0; ++g)
      if (sameTimes(tracks[static_cast<size_t>(keyGroupLeads[g])], tracks[t])) keyGroupOf[t] = static_cast<int>(g);
    if (keyGroupOf[t] < 0) {
      keyGroupOf[t] = static_cast<int>(keyGroupLeads.size());
      keyGroupLeads.push_back(static_cast<int>(t));
    }
  }
}

}  // namespace tc
