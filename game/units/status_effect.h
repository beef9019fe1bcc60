#pragma once
// Timed effects carried by hits. The records are shared: the packet that carries one and every
// unit it was handed to hold the very same record, so counting down one counts down all.
#include <memory>

#include "engine/core/serialize.h"

namespace tc {

/// Which effect a record is.
enum class StatusType { Stun = 0 };
TC_ENUM(StatusType, Stun)

/// One timed effect, configured inside a packet's effect list.
struct StatusEffect {
  TC_RECORD(StatusEffect)
  StatusType status = StatusType::Stun;
  float value = 0;     // strength; nothing reads it yet
  float duration = 0;  // seconds left while active

  /// Counts the effect down by `time` seconds.
  void Tick(float time) { duration -= time; }

  template <class D>
  static void Describe(D& d) {
    d.Field("status", &StatusEffect::status);
    d.Field("value", &StatusEffect::value);
    d.Field("duration", &StatusEffect::duration);
  }
};

/// A shared effect record: copies of the handle name the same record.
using StatusEffectPtr = std::shared_ptr<StatusEffect>;

/// Data writes a shared record as the plain record; each entry loads into a record of its own.
template <>
struct Serializer<StatusEffectPtr> {
  static void Load(StatusEffectPtr& v, const Json& j, LoadContext& ctx) {
    v = std::make_shared<StatusEffect>();
    Serializer<StatusEffect>::Load(*v, j, ctx);
  }
  static Json Save(const StatusEffectPtr& v) { return v ? Serializer<StatusEffect>::Save(*v) : Json(nullptr); }
};

}  // namespace tc
