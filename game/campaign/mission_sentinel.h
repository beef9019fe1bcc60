#pragma once
// The endless runs' missions: three goals at a time, their progress adding up over runs. A
// finished mission pays its reward once and gives its place to a harder one at the next run.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/serialize.h"
#include "game/campaign/mission_data.h"

namespace tc {

class GameMaster;

/// Persistent singleton; a second copy removes itself at creation. Missions are kept in the save
/// store under "mission.N.kind", "mission.N.tier" and "mission.N.progress" (hundredths).
class MissionSentinel : public Component {
  TC_COMPONENT(MissionSentinel, Component)
  /// The missions as they stood before the last endless run, and after it.
  std::vector<MissionData> prevData;
  std::vector<MissionData> lastData;
  /// The kinds of mission at tier 1; a mission's target and reward grow with its tier.
  std::vector<MissionData> missionPool;
  int slots = 3;
  /// Credits paid at the end of the last endless run.
  int lastRewardsPaid = 0;

  static Ref<MissionSentinel> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("prevData", &MissionSentinel::prevData);
    d.Field("lastData", &MissionSentinel::lastData);
    d.Field("missionPool", &MissionSentinel::missionPool);
    d.Field("slots", &MissionSentinel::slots);
    d.Field("lastRewardsPaid", &MissionSentinel::lastRewardsPaid);
  }

  /// Takes `instance`, survives scene loads, reads the saved missions.
  void Created() override;
  void Destroyed() override;
  /// Counts each endless run once, when it has ended.
  void Frame() override;

  /// Adds the ended run's value to the mission's progress; marks it complete at its target.
  static void UpdateMission(MissionData& data, const GameMaster& run);
  /// Replaces the missions finished last time, adds the run to every mission, pays each one it
  /// finished, and saves. `prevData` keeps the missions as they were before.
  void RunEnded(const GameMaster& run);
  /// Empties the before-state.
  void GameOverMissionUpdate() { prevData.clear(); }
  /// Nothing is kept aside.
  const MissionData* GetTempData(int) const { return nullptr; }
  /// The mission of `kind` at `tier`, with no progress.
  MissionData Make(int kind, int tier) const;
  /// Reads the missions from the save store again (after a reset of progress: the first three).
  void Reload() { Load(); }
  /// The run's missions have been counted.
  bool Counted(const GameMaster* run) const;

 private:
  void Load();
  void Save();
  std::vector<int> kinds_;  // the pool entry of each slot's mission
  Ref<Component> countedRun_;
};

}  // namespace tc
