/*
 * Polls the run master and the campaign, shows the card only while a campaign run stands as won,
 * and then fills in the reward and unlock texts.
 */
#include "game/campaign/stage_result_display.h"

#include <fmt/format.h>

#include "game/campaign/campaign_sentinel.h"
#include "game/modes/game_master.h"
#include "game/modes/game_over_servant.h"

namespace tc {

TC_REGISTER_COMPONENT(StageResultDisplay);

void StageResultDisplay::Refresh() {
  const GameMaster* master = GameMaster::instance.Get();
  const CampaignSentinel* campaign = CampaignSentinel::instance.Get();
  const GameOverServant* servant = master ? master->GOMan.Get() : nullptr;
  // Each pointer is tested before it is followed, and a true result also proves campaign non-null
  // for the lines after the early return.
  const bool won = master && campaign && master->campaignMode && master->gameIsOver && servant && servant->isSuccessful;
  if (SceneObject* c = card.Get()) c->SetActive(won);
  if (!won) return;
  if (Text* t = rewardText.Get())
    t->SetText(campaign->firstCompletion() ? fmt::format("+{:.0f}", campaign->rewardMoney) : "ALREADY COMPLETE");
  if (Text* t = unlockText.Get()) t->SetText(campaign->unlockString);
}

}  // namespace tc
