/*
 * Supplies the number a goal is judged by, read from a run, and the text form of such numbers.
 * Measure changes nothing: callers decide whether to add or store what it returns.
 */
#include "game/campaign/mission_data.h"

#include "game/modes/game_master.h"

#include <cmath>

#include <fmt/format.h>

namespace tc {

// Halves round away from zero, so 2.5 gives 3. A value such as -0.4 rounds to negative zero, which
// equals 0 and is replaced to avoid printing a minus sign.
std::string WholeNumber(float value) {
  const float r = std::round(value);
  return fmt::format("{:.0f}", r == 0 ? 0.0f : r);
}

// A new field must be added to this list by hand or copies will lose it. Assignment is defaulted
// and does copy missionId.
MissionData::MissionData(const MissionData& other)
    : missionTypeId(other.missionTypeId),
      missionDesc1(other.missionDesc1),
      missionDesc2(other.missionDesc2),
      missionType(other.missionType),
      killType(other.killType),
      killName(other.killName),
      missionTier(other.missionTier),
      missionBaseCount(other.missionBaseCount),
      missionProgress(other.missionProgress),
      missionReward(other.missionReward),
      complete(other.complete),
      cumulative(other.cumulative) {}

float MissionData::Measure(const GameMaster& run) const {
  switch (missionType) {
    case MissionType::Score: return run.score;
    case MissionType::Distance: return run.distanceRan;
    case MissionType::Time: return run.gameTime;
    case MissionType::Kill:
      if (killType == EnemyType::Any) return static_cast<float>(run.totalKills);
      if (killName.empty()) return static_cast<float>(run.GetKills(killType));
      return static_cast<float>(run.GetKills(killName));
  }
  return missionProgress;
}

}  // namespace tc
