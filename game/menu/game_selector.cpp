/*
 * Reads each area's stage progress from the campaign, hides the blocker of the area that follows a
 * finished one, and draws optional texts and bars through the same GetStat and GetMaxStat that
 * other stat displays can call.
 */
#include "game/menu/game_selector.h"

#include <fmt/format.h>

#include "game/campaign/campaign_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(GameSelector);

void GameSelector::LoadData() {
  const CampaignSentinel* campaign = CampaignSentinel::instance.Get();
  // Without a campaign every area reads 0, so both blockers stay as the scene set them.
  auto progress = [campaign](Area a) { return campaign ? static_cast<float>(campaign->GetCampaignProgress(a)) : 0.0f; };
  swampProgress = progress(Area::Swamp);
  mountainProgress = progress(Area::Mountain);
  cityProgress = progress(Area::City);
  // The locks follow the campaign's own rule: exactly five stages of the area before.
  if (swampProgress == kStagesPerArea)
    if (SceneObject* b = mountainBlocker.Get()) b->SetActive(false);
  if (mountainProgress == kStagesPerArea)
    if (SceneObject* b = cityBlocker.Get()) b->SetActive(false);
  for (int i = 0; i < 3; ++i) {
    const size_t at = static_cast<size_t>(i);
    if (at < progressTexts.size())
      if (Text* t = progressTexts[at].Get()) t->SetText(fmt::format("{:.0f} / {}", GetStat(i), kStagesPerArea));
    if (at < progressFills.size())
      if (Image* fill = progressFills[at].Get()) fill->SetFillAmount(GetStat(i) / GetMaxStat(i));
  }
}

float GameSelector::GetStat(int statId) {
  switch (statId) {
    case 0: return swampProgress;
    case 1: return mountainProgress;
    case 2: return cityProgress;
    default: return -1;
  }
}

float GameSelector::GetMaxStat(int statId) {
  (void)statId;
  // Returned as a float, so the bar's division keeps fractions: 3 of 5 stages fills 0.6.
  return kStagesPerArea;
}

}  // namespace tc
