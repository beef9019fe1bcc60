/*
 * Keeps the endless missions going from run to run. Load rebuilds each slot from the settings
 * store and the pool; Frame notices a finished endless run and passes it once to RunEnded, which
 * replaces completed missions, snapshots them, adds the run, totals the rewards and saves.
 * lastData and kinds_ run in parallel, one entry per slot, and must change together. The results
 * panel reads prevData and lastData once Counted accepts the run.
 */
#include "game/campaign/mission_sentinel.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "game/modes/game_master.h"
#include "game/save/data_save_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(MissionSentinel);

Ref<MissionSentinel> MissionSentinel::instance;

namespace {
// Key(0, "tier") gives mission.0.tier. Changing this form would orphan the progress players have
// already saved.
std::string Key(int slot, const char* what) { return "mission." + std::to_string(slot) + "." + what; }
}  // namespace

void MissionSentinel::Created() {
  // The duplicate leaves before Load, and the check in Destroyed keeps its removal from clearing
  // the live instance.
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  KeepAcrossScenes(&object());
  Load();
}

void MissionSentinel::Destroyed() {
  if (instance.Get() == this) instance.Reset();
}

// The kind must be a valid index into missionPool; it is not checked here. The reward scales with
// the tier, so a pool reward of 50 gives 150 at tier 3, and Target scales the same way.
MissionData MissionSentinel::Make(int kind, int tier) const {
  MissionData m(missionPool[static_cast<size_t>(kind)]);
  m.missionTier = tier;
  m.missionReward = missionPool[static_cast<size_t>(kind)].missionReward * static_cast<float>(tier);
  m.missionProgress = 0;
  m.complete = false;
  m.cumulative = true;
  return m;
}

void MissionSentinel::Load() {
  lastData.clear();
  kinds_.clear();
  if (missionPool.empty()) {
    Log::Error("MissionSentinel on {}: no kinds of mission configured", object().Path());
    return;
  }
  const SettingsStore& store = Services::Settings();
  const int pool = static_cast<int>(missionPool.size());
  for (int i = 0; i < slots; ++i) {
    // With nothing saved, slot i starts on pool entry i, wrapping round: three slots over a pool
    // of two get 0, 1, 0.
    int kind = store.GetInt(Key(i, "kind"), i % pool);
    if (kind < 0 || kind >= pool) kind = i % pool;  // a pool that shrank: start that slot again
    const int tier = std::max(1, store.GetInt(Key(i, "tier"), 1));
    MissionData m = Make(kind, tier);
    m.missionId = Key(i, "").substr(0, Key(i, "").size() - 1);
    m.missionProgress = std::max(0, store.GetInt(Key(i, "progress"), 0)) / 100.0f;
    // Completion is not stored but worked out again from the progress. RunEnded then replaces such
    // a mission before counting, so a restart does not pay it twice.
    m.complete = m.missionProgress >= m.Target();
    kinds_.push_back(kind);
    lastData.push_back(m);
  }
  prevData = lastData;
}

void MissionSentinel::Save() {
  SettingsStore& store = Services::Settings();
  for (size_t i = 0; i < lastData.size(); ++i) {
    const int slot = static_cast<int>(i);
    store.SetInt(Key(slot, "kind"), kinds_[i]);
    store.SetInt(Key(slot, "tier"), lastData[i].missionTier);
    // Rounds down to whole hundredths, so 12.349 is stored as 1234 and read back as 12.34. The cap
    // keeps the cast within a 32-bit int.
    const double hundredths = std::floor(static_cast<double>(lastData[i].missionProgress) * 100.0);
    store.SetInt(Key(slot, "progress"), static_cast<int>(std::min(hundredths, 2.0e9)));
  }
}

// Adds the run's whole value, so calling it twice for one run would count that run double.
void MissionSentinel::UpdateMission(MissionData& data, const GameMaster& run) {
  switch (data.missionType) {
    case MissionType::Score:
    case MissionType::Distance:
    case MissionType::Time:
    case MissionType::Kill: data.missionProgress += data.Measure(run); break;
  }
  if (data.missionProgress >= data.Target()) data.complete = true;
}

void MissionSentinel::RunEnded(const GameMaster& run) {
  const int pool = static_cast<int>(missionPool.size());
  // Missions finished by the last run give their place to the next kind, one tier up.
  for (size_t i = 0; i < lastData.size(); ++i) {
    if (!lastData[i].complete) continue;
    const std::string id = lastData[i].missionId;
    // Moves on by the number of slots: with 3 slots and a pool of 5, a slot on kind 1 goes to 4,
    // then to 2.
    kinds_[i] = (kinds_[i] + slots) % pool;
    lastData[i] = Make(kinds_[i], lastData[i].missionTier + 1);
    lastData[i].missionId = id;
  }
  // Taken after the replacement and before the run is added, so both lists hold the same missions
  // and the display can count from one to the other.
  prevData = lastData;
  lastRewardsPaid = 0;
  for (MissionData& m : lastData) {
    const bool wasComplete = m.complete;
    UpdateMission(m, run);
    if (m.complete && !wasComplete) lastRewardsPaid += static_cast<int>(m.missionReward);
  }
  // The progress is written first and flushed by the save store's own save, so the missions and
  // the credits they paid reach the disk together.
  Save();
  DataSaveSentinel* save = DataSaveSentinel::instance.Get();
  // Save only sets values, so without a save store the settings have to be flushed here.
  if (!save) {
    if (lastRewardsPaid > 0) Log::Error("MissionSentinel: no save store; {} mission credits are not kept", lastRewardsPaid);
    Services::Settings().Flush();
  } else if (lastRewardsPaid > 0) {
    save->AddCurrency("credits", lastRewardsPaid);
  } else {
    save->SaveData();
  }
}

bool MissionSentinel::Counted(const GameMaster* run) const { return run && run == countedRun_.Get(); }

void MissionSentinel::Frame() {
  GameMaster* run = GameMaster::instance.Get();
  if (!run || !run->gameIsOver || run->campaignMode || run == countedRun_.Get() || missionPool.empty()) return;
  // gameIsOver is still set on later frames; without this record the same run would be added again
  // each frame.
  countedRun_ = run;
  RunEnded(*run);
}

}  // namespace tc
