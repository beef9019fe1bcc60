#pragma once
// The event types through which units, skills and their listeners talk.
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace tc {

class SceneObject;
class ThrowableUnit;
struct Damage;

/// No argument: deaths, removals, flips, skill uses and completions.
using SimpleEvent = Event<>;
/// One amount: hit points taken or healed, stagger, damage dealt, resource spent.
using NumberParamEvent = Event<float>;
/// The packet itself, after it has lowered hit points (status effects are read from it).
using DamageParamEvent = Event<Damage&>;
using BoolParamEvent = Event<bool>;
using ObjectParamEvent = Event<SceneObject*>;
using Vector3ParamEvent = Event<Vec3>;
/// A thrown unit that broke.
using ThrowableBreakEvent = Event<ThrowableUnit&>;

}  // namespace tc
