#include "game/campaign/campaign_sentinel.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/modes/game_master.h"
#include "game/terrain/current_area.h"

namespace tc {

TC_REGISTER_COMPONENT(CampaignSentinel);

Ref<CampaignSentinel> CampaignSentinel::instance;

void CampaignSentinel::Created() {
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  KeepAcrossScenes(&object());
  currentArea = CurrentArea::Get();
  CurrentArea::SetSource([] {
    const CampaignSentinel* c = instance.Get();
    return c ? c->currentArea : Area::Swamp;
  });
}

void CampaignSentinel::FirstFrame() {
  for (Area a : {Area::Swamp, Area::Mountain, Area::City})
    for (StageData& s : *Stages(a))
      if (s.stageId > 0) s.completed = false;
  if (GetCampaignProgress(Area::Swamp) == 5) mountainUnlocked = true;
  if (GetCampaignProgress(Area::Mountain) == 5) cityUnlocked = true;
}

void CampaignSentinel::Frame() {
  GameMaster* master = GameMaster::instance.Get();
  if (!master || master == listenedMaster_.Get()) return;
  listenedMaster_ = master;
  master->OnOpenCampaign.Add(*this, [this] {
    openCampaign = true;
    openAreaTarget = currentArea;
  });
}

void CampaignSentinel::Destroyed() {
  if (instance.Get() != this) return;
  instance.Reset();
  CurrentArea::SetSource({});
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
  if (stageId <= 0 || !stages || stageId >= static_cast<int>(stages->size())) return false;
  return (*stages)[static_cast<size_t>(stageId)].completed;
}

}  // namespace tc
