#pragma once
// The campaign's persistent state: the area and stage chosen in the menu, carried through the
// shop into the run, and which stages of each area are completed (in memory only).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/serialize.h"
#include "game/terrain/area.h"

namespace tc {

/// One stage of an area; entry 0 of an area's list is its endless run, not a campaign stage.
struct StageData {
  TC_RECORD(StageData)
  std::string stageName;
  Area area = Area::Swamp;
  int stageId = 0;
  /// Credits for the first completion.
  int reward = 0;
  /// Lives in memory only: cleared at every launch.
  bool completed = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("stageName", &StageData::stageName);
    d.Field("area", &StageData::area);
    d.Field("stageId", &StageData::stageId);
    d.Field("reward", &StageData::reward);
    d.Field("completed", &StageData::completed);
  }
};

/// Persistent singleton; a second copy removes itself at creation. While it lives it is the
/// source of the current area for the scenery (CurrentArea).
class CampaignSentinel : public Component {
  TC_COMPONENT(CampaignSentinel, Component)
  std::vector<StageData> swampStages;
  std::vector<StageData> mountainStages;
  std::vector<StageData> cityStages;
  Area currentArea = Area::Swamp;
  /// 0 is an endless run.
  int currentCampaignStage = 0;
  bool mountainUnlocked = false;
  bool cityUnlocked = false;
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
    d.Field("openCampaign", &CampaignSentinel::openCampaign);
    d.Field("openAreaTarget", &CampaignSentinel::openAreaTarget);
    d.Method("SetArea", &CampaignSentinel::SetArea);
    d.Method("SetCampaignStage", &CampaignSentinel::SetCampaignStage);
  }

  /// Takes `instance`, survives scene loads and answers the current area; the command line's
  /// area, when one was given, is the first choice.
  void Created() override;
  /// Clears every stage's completion, once per launch.
  void FirstFrame() override;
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

  /// Listens to each run's OpenCampaign button once its master exists.
  void Frame() override;

 private:
  Ref<Component> listenedMaster_;
};

}  // namespace tc
