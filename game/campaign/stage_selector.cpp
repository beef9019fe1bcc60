/*
 * Keeps one row of mission cards in step with the area the campaign shows. The selector compares
 * that area with the one it last marked and, on a difference, rewrites each card's area and reward
 * label before switching its look. Stage buttons are separate: SetStatus applies a state to their
 * colour and button.
 */
#include "game/campaign/stage_selector.h"

#include <fmt/format.h>

#include "engine/ui/text.h"
#include "game/campaign/campaign_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(StageMissionCard);
TC_REGISTER_COMPONENT(StageSelector);
TC_REGISTER_COMPONENT(StageStatus);

std::string StageMissionCard::RewardLabel(int reward) { return fmt::format("REWARD {}", reward); }

void StageMissionCard::Complete() { Show(true); }

void StageMissionCard::Incomplete() { Show(false); }

// The reward objects and the completed text are switched oppositely, so they do not show together;
// unset references are skipped.
void StageMissionCard::Show(bool completed) {
  if (Image* s = star.Get()) s->SetColor(completed ? completeColor : incompleteColor);
  if (SceneObject* o = rewardText.Get()) o->SetActive(!completed);
  if (SceneObject* o = rewardIcon.Get()) o->SetActive(!completed);
  if (SceneObject* o = completedText.Get()) o->SetActive(completed);
}

void StageSelector::Frame() {
  const CampaignSentinel* campaign = CampaignSentinel::instance.Get();
  // marked_ stays false until a refresh finds a campaign, so a first refresh without one is
  // retried here even if the area equals shown_'s initial value.
  if (campaign && (!marked_ || campaign->currentArea != shown_)) Refresh();
}

void StageSelector::Refresh() {
  const CampaignSentinel* campaign = CampaignSentinel::instance.Get();
  if (campaign) {
    shown_ = campaign->currentArea;
    marked_ = true;
  }
  for (const Ref<StageMissionCard>& ref : missions) {
    StageMissionCard* card = ref.Get();
    if (!card) continue;
    // Without a campaign the card keeps its area and label and just looks incomplete.
    if (!campaign) {
      card->Incomplete();
      continue;
    }
    card->area = shown_;
    const std::vector<StageData>* stages = campaign->Stages(card->area);
    const bool known = stages && card->campaignId > 0 && card->campaignId < static_cast<int>(stages->size());
    if (SceneObject* o = card->rewardText.Get())
      if (Text* t = o->GetComponent<Text>())
        t->SetText(known ? StageMissionCard::RewardLabel((*stages)[static_cast<size_t>(card->campaignId)].reward) : "");
    if (campaign->GetStageCompletion(card->area, card->campaignId))
      card->Complete();
    else
      card->Incomplete();
  }
}

void StageStatus::SetStatus(StageStatusState stageStatusState) {
  state = stageStatusState;
  Color c = lockedColor;
  if (state == StageStatusState::Unlocked) c = unlockedColor;
  if (state == StageStatusState::Completed) c = completedColor;
  if (Image* s = status.Get()) s->SetColor(c);
  // Completed leaves the button pressable as Unlocked does, so a finished stage can be chosen
  // again.
  if (Button* b = button.Get()) b->interactable = state != StageStatusState::Locked;
}

}  // namespace tc
