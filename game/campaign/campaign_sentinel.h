#pragma once
// The campaign's persistent state: the area and stage chosen in the menu, carried through the
// shop into the run, each area's stages with their objectives, and which stages are completed
// (kept in the save store).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/serialize.h"
#include "game/campaign/mission_data.h"
#include "game/terrain/area.h"
#include "game/terrain/area_look.h"

namespace tc {

class GameMaster;

/// One stage of an area; entry 0 of an area's list is its endless run, not a campaign stage.
struct StageData {
  TC_RECORD(StageData)
  std::string stageName;
  Area area = Area::Swamp;
  int stageId = 0;
  /// All of them met ends the run in success; a stage without any counts as met at once.
  std::vector<MissionData> objectives;
  /// Credits for the first completion.
  int reward = 0;
  /// Read from the save store at launch and written to it on the first completion.
  bool completed = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("stageName", &StageData::stageName);
    d.Field("area", &StageData::area);
    d.Field("stageId", &StageData::stageId);
    d.Field("objectives", &StageData::objectives);
    d.Field("reward", &StageData::reward);
    d.Field("completed", &StageData::completed);
  }
};

/// Persistent singleton; a second copy removes itself at creation. While it lives it is the
/// source of the current area for the scenery (CurrentArea), and it tells each run master
/// whether its run is a stage.
class CampaignSentinel : public Component {
  TC_COMPONENT(CampaignSentinel, Component)
  std::vector<StageData> swampStages;
  std::vector<StageData> mountainStages;
  std::vector<StageData> cityStages;
  Area currentArea = Area::Swamp;
  /// 0 is an endless run.
  int currentCampaignStage = 0;
  /// The unlock message of that area has been given (never cleared).
  bool mountainUnlocked = false;
  bool cityUnlocked = false;
  /// Credits paid by the last completion check; 0 when none.
  float rewardMoney = 0;
  /// Unlock message of the last completion check; empty when none.
  std::string unlockString;
  /// Set by the run's OpenCampaign button; the menu opens `openAreaTarget`'s cards.
  bool openCampaign = false;
  Area openAreaTarget = Area::Swamp;

  static Ref<CampaignSentinel> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("swampStages", &CampaignSentinel::swampStages);
    d.Field("mountainStages", &CampaignSentinel::mountainStages);
    d.Field("cityStages", &CampaignSentinel::cityStages);
    d.Field("currentArea", &CampaignSentinel::currentArea);
    d.Field("currentCampaignStage", &CampaignSentinel::currentCampaignStage);
    d.Field("mountainUnlocked", &CampaignSentinel::mountainUnlocked);
    d.Field("cityUnlocked", &CampaignSentinel::cityUnlocked);
    d.Field("rewardMoney", &CampaignSentinel::rewardMoney);
    d.Field("unlockString", &CampaignSentinel::unlockString);
    d.Field("openCampaign", &CampaignSentinel::openCampaign);
    d.Field("openAreaTarget", &CampaignSentinel::openAreaTarget);
    d.Method("SetArea", &CampaignSentinel::SetArea);
    d.Method("SetCampaignStage", &CampaignSentinel::SetCampaignStage);
    d.Method("CheckCompletion", &CampaignSentinel::CheckCompletion);
  }

  /// Takes `instance`, survives scene loads and answers the current area; the command line's
  /// area and stage, when given, are the first choice. Reads the saved completion of every stage.
  void Created() override;
  void Destroyed() override;

  /// Completed entries of the area's list; 0 for an unknown area.
  int GetCampaignProgress(Area area) const;
  /// False for stage 0 or an unknown area.
  bool GetStageCompletion(Area area, int stageId) const;
  void SetArea(Area area) { currentArea = area; }
  void SetCampaignStage(int stageId) { currentCampaignStage = stageId; }
  /// The area's stage list, or null for an unknown area.
  std::vector<StageData>* Stages(Area area);
  const std::vector<StageData>* Stages(Area area) const;
  /// Entry `currentCampaignStage` of the current area, or null.
  StageData* GetCurrentStage();
  /// Objective `objectiveId` of the current stage, or null.
  MissionData* GetCurrentObjectiveData(int objectiveId);
  /// Measures the current stage's objectives on the run; when all are met, pays the first
  /// completion (saved at once), gives an area's unlock message once, and ends the run in success.
  void CheckCompletion();
  /// The last completion check paid the first-completion reward.
  bool firstCompletion() const { return firstCompletion_; }

  /// The scenery and music of an area, for the scenery and the stage screens. They are kept once,
  /// in the area looks (content/data/terrain/area_looks.json), which the scenery components also
  /// read through CurrentArea; empty for an invalid area, and the City has no danger sprite.
  AssetRef<Sprite> GetGroundSprite() const { return GetGroundSprite(currentArea); }
  AssetRef<Sprite> GetBackgroundSprite() const { return GetBackgroundSprite(currentArea); }
  AssetRef<Sprite> GetDangerSprite() const;
  AssetRef<Sprite> GetGroundSprite(Area area) const;
  AssetRef<Sprite> GetBackgroundSprite(Area area) const;
  /// The area's menu music when `main`, else its battle music.
  AssetRef<AudioClip> GetBackgroundMusic(Area area, bool main) const;

  /// Says whether a new run is a stage and hears its completion check and OpenCampaign button.
  void Adopt(GameMaster& master);
  /// Adopts a master created before this sentinel (tests, scenes without the hook).
  void Frame() override;

 private:
  Ref<Component> listenedMaster_;
  bool firstCompletion_ = false;
};

}  // namespace tc
