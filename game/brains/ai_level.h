#pragma once
// The computer fighter's difficulty and the four brain values each level sets.
#include "engine/core/serialize.h"

namespace tc {

/// Difficulty of a computer fighter's brain.
enum class AILevel { Easy = 0, Medium = 1, Hard = 2, Ultra = 3 };
TC_ENUM(AILevel, Easy, Medium, Hard, Ultra)

/// The brain values a level sets; the meaning of each is on FighterAI.
struct AILevelValues {
  float moveChance;         // fraction
  float moveForwardChance;  // fraction
  float retreatChance;      // fraction
  float skipActionChance;   // percent
};

/// The values of `level`; false (leaving `out` alone) for a value outside the four levels.
bool AILevelValuesOf(AILevel level, AILevelValues& out);

}  // namespace tc
