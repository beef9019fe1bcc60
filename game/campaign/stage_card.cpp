/*
 * Looks up the card's stage in the campaign's current area each frame and writes its reward or
 * completion to the text.
 */
#include "game/campaign/stage_card.h"

#include <fmt/format.h>

#include "game/campaign/campaign_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(StageCard);

std::string StageCard::Status(bool completed, int reward) {
  return completed ? std::string("COMPLETE") : fmt::format("REWARD {}", reward);
}

void StageCard::Frame() {
  Text* t = statusText.Get();
  CampaignSentinel* campaign = CampaignSentinel::instance.Get();
  if (!t || !campaign) return;
  const std::vector<StageData>* stages = campaign->Stages(campaign->currentArea);
  // Index 0 is refused too: a list of six entries accepts 1 to 5, and other ids blank the text.
  if (!stages || stageId <= 0 || stageId >= static_cast<int>(stages->size())) {
    t->SetText("");
    return;
  }
  const StageData& s = (*stages)[static_cast<size_t>(stageId)];
  const std::string shown = Status(s.completed, s.reward);
  if (t->text != shown) t->SetText(shown);
}

}  // namespace tc
