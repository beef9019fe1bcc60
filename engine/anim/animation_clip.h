#pragma once
// Animation clips: keyed local transforms, sprites, colours and fields of named child objects,
// plus events that call a method by name on the animated object.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/serialize.h"

namespace tc {

class Sprite;

/// What a track of a clip animates on its target object.
enum class AnimProperty {
  Position, PositionX, PositionY, Rotation, Scale, ScaleX, ScaleY, Sprite, Color, Alpha, Active, Field
};
TC_ENUM(AnimProperty, Position, PositionX, PositionY, Rotation, Scale, ScaleX, ScaleY, Sprite, Color, Alpha, Active,
        Field)

/// How values between two keys are found.
enum class KeyInterpolation { Linear, Step, Smooth };
TC_ENUM(KeyInterpolation, Linear, Step, Smooth)

/// One key, written [time, value]: the value is a number, [x, y], a colour, a sprite name or
/// true/false, as the track's property needs.
struct Keyframe {
  TC_RECORD(Keyframe)
  float time = 0;  // seconds
  Json value;
  // Filled when the clip is checked:
  float v[4] = {0, 0, 0, 0};
  Sprite* sprite = nullptr;
  bool flag = false;
};

template <>
struct Serializer<Keyframe> {
  static void Load(Keyframe& k, const Json& j, LoadContext& ctx);
  static Json Save(const Keyframe& k) { return Json::array({k.time, k.value}); }
};

/// Where a time falls among a track's keys: key `i`, and the fraction `u` of the way to the
/// next, unless the value is held at key `i`.
struct KeySpan {
  size_t i = 0;
  float u = 0;
  bool hold = true;
};

/// The keys of one property of one object, found by its path below the animated object
/// ("" or "." for the object itself, "Body/Head" for a descendant).
struct ClipTrack {
  TC_RECORD(ClipTrack)
  std::string path;
  AnimProperty property = AnimProperty::Position;
  /// Field tracks: the component type and the described field (a bool, number or whole number).
  std::string component;
  std::string field;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  std::vector<Keyframe> keys;

  template <class D>
  static void Describe(D& d) {
    d.Field("path", &ClipTrack::path);
    d.Field("property", &ClipTrack::property);
    d.Field("component", &ClipTrack::component);
    d.Field("field", &ClipTrack::field);
    d.Field("interpolation", &ClipTrack::interpolation);
    d.Field("keys", &ClipTrack::keys);
  }
};

/// A call made when playback passes `time`: the method `function` of every component on the
/// animated object that has it, given the parameter that matches what it takes.
struct AnimationEvent {
  TC_RECORD(AnimationEvent)
  float time = 0;  // seconds
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("time", &AnimationEvent::time);
    d.Field("function", &AnimationEvent::function);
    d.Field("stringParameter", &AnimationEvent::stringParameter);
    d.Field("floatParameter", &AnimationEvent::floatParameter);
    d.Field("intParameter", &AnimationEvent::intParameter);
  }
};

/// A clip asset, content/anim/clips/<name>.json.
class AnimationClip : public Asset {
 public:
  TC_RECORD(AnimationClip)
  static constexpr const char* kAssetKind = "clip";
  float length = 0;  // seconds; 0: the time of the last key or event
  bool loop = true;
  std::vector<ClipTrack> tracks;
  std::vector<AnimationEvent> events;
  /// Filled by Prepare: tracks whose keys fall at the same times (bit for bit) share a key
  /// group, so a pose finds the keys around its time once per group, not once per track.
  /// `keyGroupOf[track]` indexes `keyGroupLeads`, each group's first track.
  std::vector<int> keyGroupOf;
  std::vector<int> keyGroupLeads;

  template <class D>
  static void Describe(D& d) {
    d.Field("length", &AnimationClip::length);
    d.Field("loop", &AnimationClip::loop);
    d.Field("tracks", &AnimationClip::tracks);
    d.Field("events", &AnimationClip::events);
  }

  /// Sorts keys and events, reads every key's value for its property, fixes the length.
  /// Problems go to `ctx` (at the track or key concerned); bad keys are dropped.
  void Prepare(LoadContext& ctx);
  /// Fills the key groups from the tracks as they are (Prepare calls it).
  void GroupKeyTimes();
  /// Number of values a key of `p` holds (Position 2, Color 4, Sprite and Active 0...).
  static int ValueCount(AnimProperty p) {
    switch (p) {
      case AnimProperty::Position:
      case AnimProperty::Scale: return 2;
      case AnimProperty::Color: return 4;
      case AnimProperty::Sprite:
      case AnimProperty::Active:
      case AnimProperty::Field: return 0;
      default: return 1;
    }
  }
  /// Properties whose keys are never blended.
  static bool IsDiscrete(AnimProperty p) {
    return p == AnimProperty::Sprite || p == AnimProperty::Active || p == AnimProperty::Field;
  }
};

}  // namespace tc
