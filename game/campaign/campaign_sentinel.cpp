/*
 * Keeps the campaign's state across scenes and decides when a stage is won. Created restores
 * completed stages from the save store and installs the hooks that report the current area and
 * adopt a new GameMaster. Adopt clears the stage's objectives and subscribes to the master, whose
 * check event leads to CheckCompletion; that measures the objectives, pays and saves a first win,
 * and ends the run. currentArea and currentCampaignStage select the stage throughout, with stage 0
 * meaning an endless run.
 */
#include "game/campaign/campaign_sentinel.h"

#include "engine/core/launch_options.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/modes/game_master.h"
#include "game/save/data_save_sentinel.h"
#include "game/terrain/current_area.h"

namespace tc {

TC_REGISTER_COMPONENT(CampaignSentinel);

Ref<CampaignSentinel> CampaignSentinel::instance;

namespace {

// An area outside the three has no look; asking for one is no error.
const AreaLook* LookOf(Area area) {
  const int a = static_cast<int>(area);
  if (a < static_cast<int>(Area::Swamp) || a > static_cast<int>(Area::City)) return nullptr;
  return CurrentArea::Look(area);
}
// Compared with ==, so the next area opens at exactly five completed stages, not at four.
constexpr int kStagesToUnlock = 5;
constexpr Area kAreas[] = {Area::Swamp, Area::Mountain, Area::City};
}  // namespace

// A second copy destroys itself and returns before it touches the hooks or reads the save, so the
// first one's state survives.
void CampaignSentinel::Created() {
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  KeepAcrossScenes(&object());
  currentArea = CurrentArea::Get();
  currentCampaignStage = LaunchOptions::stage;
  // The hooks capture nothing and look up instance on each call, so they hold no pointer to a
  // destroyed sentinel.
  CurrentArea::SetSource([] {
    const CampaignSentinel* c = instance.Get();
    return c ? c->currentArea : Area::Swamp;
  });
  GameMaster::onCreated = [](GameMaster& master) {
    if (CampaignSentinel* c = instance.Get()) c->Adopt(master);
  };
  // Completion is the player's progress: it is read back at every launch (the save store is
  // created before any other component), and the areas it opened stay open.
  if (const DataSaveSentinel* save = DataSaveSentinel::instance.Get())
    for (Area a : kAreas)
      for (StageData& s : *Stages(a))
        if (s.stageId > 0) s.completed = save->GetCampaignCompletion(static_cast<int>(a), s.stageId);
  // Unlocks follow from the restored completions, so this has to come after the loop. unlockString
  // is left alone, as nothing was newly won.
  if (GetCampaignProgress(Area::Swamp) == kStagesToUnlock) mountainUnlocked = true;
  if (GetCampaignProgress(Area::Mountain) == kStagesToUnlock) cityUnlocked = true;
}

void CampaignSentinel::Adopt(GameMaster& master) {
  // onCreated and Frame can both offer the same master; without this check its events would get
  // second listeners and the objectives would be reset mid-run.
  if (&master == listenedMaster_.Get()) return;
  listenedMaster_ = &master;
  master.campaignMode = currentCampaignStage != 0;
  // A new run starts its objectives from nothing, not from the last run's progress.
  if (StageData* stage = master.campaignMode ? GetCurrentStage() : nullptr)
    for (MissionData& o : stage->objectives) {
      o.missionProgress = 0;
      o.complete = false;
    }
  master.OnCampaignCheck.Add(*this, [this] { CheckCompletion(); });
  master.OnOpenCampaign.Add(*this, [this] {
    openCampaign = true;
    openAreaTarget = currentArea;
  });
}

// Catches a master that onCreated did not hand over, such as one created before this component.
void CampaignSentinel::Frame() {
  if (GameMaster* master = GameMaster::instance.Get(); master && master != listenedMaster_.Get()) Adopt(*master);
}

void CampaignSentinel::Destroyed() {
  // A copy rejected in Created must not clear the live instance's hooks when it is destroyed.
  if (instance.Get() != this) return;
  instance.Reset();
  CurrentArea::SetSource({});
  GameMaster::onCreated = {};
}

std::vector<StageData>* CampaignSentinel::Stages(Area area) {
  switch (area) {
    case Area::Swamp: return &swampStages;
    case Area::Mountain: return &mountainStages;
    case Area::City: return &cityStages;
  }
  return nullptr;
}

const std::vector<StageData>* CampaignSentinel::Stages(Area area) const {
  return const_cast<CampaignSentinel*>(this)->Stages(area);
}

int CampaignSentinel::GetCampaignProgress(Area area) const {
  const std::vector<StageData>* stages = Stages(area);
  if (!stages) return 0;
  int n = 0;
  for (const StageData& s : *stages)
    if (s.completed) ++n;
  return n;
}

bool CampaignSentinel::GetStageCompletion(Area area, int stageId) const {
  const std::vector<StageData>* stages = Stages(area);
  // The id doubles as the index, so ids 1 to 5 need six entries; entry 0 never counts as completed
  // here.
  if (stageId <= 0 || !stages || stageId >= static_cast<int>(stages->size())) return false;
  return (*stages)[static_cast<size_t>(stageId)].completed;
}

// The pointer leads into the area's vector, so it must not be kept while that vector changes size.
StageData* CampaignSentinel::GetCurrentStage() {
  std::vector<StageData>* stages = Stages(currentArea);
  if (!stages || currentCampaignStage < 0 || currentCampaignStage >= static_cast<int>(stages->size())) return nullptr;
  return &(*stages)[static_cast<size_t>(currentCampaignStage)];
}

MissionData* CampaignSentinel::GetCurrentObjectiveData(int objectiveId) {
  if (currentCampaignStage == 0) Log::Error("Calling Campaign Objective in Endless run");
  StageData* stage = GetCurrentStage();
  if (!stage || objectiveId < 0 || objectiveId >= static_cast<int>(stage->objectives.size())) return nullptr;
  return &stage->objectives[static_cast<size_t>(objectiveId)];
}

void CampaignSentinel::CheckCompletion() {
  if (currentCampaignStage == 0) Log::Error("Calling Campaign Completion Check in Endless run");
  GameMaster* master = GameMaster::instance.Get();
  StageData* stage = GetCurrentStage();
  if (!master || !stage) return;
  bool allMet = true;
  // There is no early exit: every objective gets fresh progress even after one has fallen short.
  for (MissionData& o : stage->objectives) {
    o.missionProgress = o.Measure(*master);
    o.complete = o.missionProgress >= o.Target();
    allMet = allMet && o.complete;
  }
  // Cleared before the early return, so an unmet check or a repeated win shows no reward or unlock
  // text from an earlier one.
  rewardMoney = 0;
  unlockString.clear();
  firstCompletion_ = false;
  if (!allMet) return;
  if (!stage->completed) {
    firstCompletion_ = true;
    rewardMoney = static_cast<float>(stage->reward);
    // Set before progress is counted below: with four stages done, the fifth makes
    // GetCampaignProgress return 5 and opens the next area.
    stage->completed = true;
    if (DataSaveSentinel* save = DataSaveSentinel::instance.Get()) {
      // Credits first: a stop between the two saves may pay a stage twice, never lose its reward.
      save->AddCurrency("credits", stage->reward);
      save->CompleteCampaign(static_cast<int>(currentArea), stage->stageId);
    } else {
      Log::Error("CampaignSentinel: no save store; the reward of {} is not kept", stage->stageName);
    }
    if (currentArea == Area::Swamp && GetCampaignProgress(Area::Swamp) == kStagesToUnlock && !mountainUnlocked) {
      unlockString = "Mountain Campaign unlocked!\nDilophosaurus Upgrades Unlocked!";
      mountainUnlocked = true;
    }
    if (currentArea == Area::Mountain && GetCampaignProgress(Area::Mountain) == kStagesToUnlock && !cityUnlocked) {
      unlockString = "City Campaign unlocked!\nArchaeopteryx Upgrades Unlocked!";
      cityUnlocked = true;
    }
  }
  // Comes last, so the reward and unlock text are in place when the run ends. A repeated win ends
  // it too, with a reward of 0.
  master->GameOver(true);
}

AssetRef<Sprite> CampaignSentinel::GetDangerSprite() const {
  const AreaLook* look = LookOf(currentArea);
  return look ? look->danger : AssetRef<Sprite>{};
}

AssetRef<Sprite> CampaignSentinel::GetGroundSprite(Area area) const {
  const AreaLook* look = LookOf(area);
  return look ? look->ground : AssetRef<Sprite>{};
}

AssetRef<Sprite> CampaignSentinel::GetBackgroundSprite(Area area) const {
  const AreaLook* look = LookOf(area);
  return look ? look->background : AssetRef<Sprite>{};
}

AssetRef<AudioClip> CampaignSentinel::GetBackgroundMusic(Area area, bool main) const {
  const AreaLook* look = LookOf(area);
  if (!look) return {};
  return main ? look->mainMusic : look->battleMusic;
}

}  // namespace tc
