#pragma once
// The side a unit, skill, projectile or pickup belongs to.
#include "engine/core/serialize.h"

namespace tc {

/// A side; two things of the same side never harm each other.
enum class Affinity { Player = 0, Enemy = 1, Neutral = 2 };
TC_ENUM(Affinity, Player, Enemy, Neutral)

}  // namespace tc
