#pragma once
// Category of an enemy, reported with each kill.
#include "engine/core/serialize.h"

namespace tc {

/// What kind of enemy a kill was, for score, kill counts and kill missions.
enum class EnemyType { Any = 0, Guard = 1, Soldier = 2, Brute = 3, Robot = 4, Boss = 5, Pickup = 6 };
TC_ENUM(EnemyType, Any, Guard, Soldier, Brute, Robot, Boss, Pickup)

}  // namespace tc
