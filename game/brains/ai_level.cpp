/*
 * Holds the fixed brain values of each level, in AILevelValues' field order. From Easy to Ultra,
 * moveChance falls and moveForwardChance rises at every step.
 */
#include "game/brains/ai_level.h"

namespace tc {

bool AILevelValuesOf(AILevel level, AILevelValues& out) {
  switch (level) {
    case AILevel::Easy: out = {0.4f, 0.5f, 0.6f, 50}; return true;
    case AILevel::Medium: out = {0.3f, 0.7f, 0.4f, 15}; return true;
    case AILevel::Hard: out = {0.1f, 0.9f, 0.1f, 0}; return true;
    case AILevel::Ultra: out = {0.0f, 1.0f, 0.1f, 0}; return true;
  }
  return false;
}

}  // namespace tc
