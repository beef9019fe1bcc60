#pragma once
// A goal measured on one run: a campaign stage's objective, or an endless run's mission.
#include <string>

#include "engine/core/serialize.h"
#include "game/units/enemy_type.h"

namespace tc {

class GameMaster;

/// A number as the goals' texts write it: rounded, no decimals, no sign on a zero.
std::string WholeNumber(float value);

enum class MissionType { Score = 0, Distance = 1, Time = 2, Kill = 3 };
TC_ENUM(MissionType, Score, Distance, Time, Kill)

struct MissionData {
  TC_RECORD(MissionData)
  std::string missionId;
  int missionTypeId = 0;
  /// Shown before the number ("Kill") and after it ("guards").
  std::string missionDesc1;
  std::string missionDesc2;
  MissionType missionType = MissionType::Score;
  /// For Kill: the type counted; Any counts every kill.
  EnemyType killType = EnemyType::Any;
  /// For Kill: when set, only reports of this name count (unless `killType` is Any).
  std::string killName;
  int missionTier = 1;
  float missionBaseCount = 0;
  float missionProgress = 0;
  float missionReward = 0;
  bool complete = false;
  bool cumulative = false;

  MissionData() = default;
  /// Copies every field but the identifier: a copy is a new mission of the same kind.
  MissionData(const MissionData& other);
  MissionData& operator=(const MissionData& other) = default;

  float Target() const { return missionBaseCount * static_cast<float>(missionTier); }
  /// What the run measures for this goal: score, distance, time or the kills it counts.
  float Measure(const GameMaster& run) const;

  template <class D>
  static void Describe(D& d) {
    d.Field("missionId", &MissionData::missionId);
    d.Field("missionTypeId", &MissionData::missionTypeId);
    d.Field("missionDesc1", &MissionData::missionDesc1);
    d.Field("missionDesc2", &MissionData::missionDesc2);
    d.Field("missionType", &MissionData::missionType);
    d.Field("killType", &MissionData::killType);
    d.Field("killName", &MissionData::killName);
    d.Field("missionTier", &MissionData::missionTier);
    d.Field("missionBaseCount", &MissionData::missionBaseCount);
    d.Field("missionProgress", &MissionData::missionProgress);
    d.Field("missionReward", &MissionData::missionReward);
    d.Field("complete", &MissionData::complete);
    d.Field("cumulative", &MissionData::cumulative);
  }
};

}  // namespace tc
