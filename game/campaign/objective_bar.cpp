/*
 * Shows a stage's objectives on the run's display. The tracker decides once, on its first frame,
 * whether the run is a stage, and gives each bar its target and words. After that it copies the
 * objectives' progress into the bars, measuring nothing itself.
 */
#include "game/campaign/objective_bar.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "game/campaign/campaign_sentinel.h"
#include "game/modes/game_master.h"

namespace tc {

TC_REGISTER_COMPONENT(ObjectiveBar);
TC_REGISTER_COMPONENT(CampaignObjectiveTracker);

void ObjectiveBar::SetDesc(const std::string& first, const std::string& second) {
  desc1 = first;
  desc2 = second;
  if (Text* t = desc.Get()) t->SetText(fmt::format("{} {} {}", desc1, fmt::format("{}", maxValue), desc2));
}

// At 120 of 500 the number shown is 380. What is left is rounded, so 499.7 of 500 shows 0 until
// the target is really reached.
std::string ObjectiveBar::Shown() const {
  if (currentValue >= maxValue) return "Complete!";
  return fmt::format("{} {} {}", desc1, WholeNumber(maxValue - currentValue), desc2);
}

void ObjectiveBar::UpdateBar(float newValue) {
  currentValue = newValue;
  // A target of zero has nothing to divide by and shows as a full bar.
  if (Image* f = fill.Get()) f->SetFillAmount(maxValue > 0 ? newValue / maxValue : 1.0f);
  if (Text* t = desc.Get()) t->SetText(Shown());
}

void CampaignObjectiveTracker::FirstFrame() {
  const GameMaster* master = GameMaster::instance.Get();
  CampaignSentinel* campaign = CampaignSentinel::instance.Get();
  inStage_ = master && master->campaignMode && campaign;
  if (!inStage_) {
    object().SetActive(false);
    return;
  }
  for (size_t i = 0; i < objectiveBars.size(); ++i) {
    ObjectiveBar* bar = objectiveBars[i].Get();
    if (!bar) continue;
    const MissionData* o = campaign->GetCurrentObjectiveData(static_cast<int>(i));
    bar->object().SetActive(o != nullptr);
    if (!o) continue;
    // The target must be set before the words, because SetDesc writes maxValue into its text.
    bar->SetMax(o->Target());
    bar->SetDesc(o->missionDesc1, o->missionDesc2);
  }
}

// Looks the objective up again each frame instead of holding a pointer into the campaign's stage
// lists.
void CampaignObjectiveTracker::Frame() {
  CampaignSentinel* campaign = CampaignSentinel::instance.Get();
  if (!inStage_ || !campaign) return;
  for (size_t i = 0; i < objectiveBars.size(); ++i)
    if (ObjectiveBar* bar = objectiveBars[i].Get())
      if (const MissionData* o = campaign->GetCurrentObjectiveData(static_cast<int>(i))) bar->UpdateBar(o->missionProgress);
}

}  // namespace tc
