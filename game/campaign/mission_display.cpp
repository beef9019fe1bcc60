/*
 * Draws mission rows and animates their count-up after an endless run. The displayer waits for the
 * run to end and for the mission sentinel to count it, then hands each row its before and after
 * state; the row's own Frame waits, steps the bar and number, and settles on the exact result.
 * During a stage the rows get the current objectives instead and stand still. A row given no data
 * hides itself, and a panel left with no visible row hides too.
 */
#include "game/campaign/mission_display.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/campaign/campaign_sentinel.h"
#include "game/campaign/mission_sentinel.h"
#include "game/modes/game_master.h"

namespace tc {

TC_REGISTER_COMPONENT(MissionDisplay);
TC_REGISTER_COMPONENT(MissionDisplayer);

namespace {

bool InStage() {
  const CampaignSentinel* c = CampaignSentinel::instance.Get();
  return c && c->currentCampaignStage != 0;
}

// A target of zero or less counts as full, which also avoids dividing by zero. 30 of 120 gives
// 0.25, and 150 of 120 is held at 1.
float Fraction(float progress, float max) { return max > 0 ? std::clamp(progress / max, 0.0f, 1.0f) : 1.0f; }

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

float MissionDisplay::Fill() const { return fill_; }

// The fill is kept here as well as in the image, so the count-up in Frame still advances and ends
// when no bar image is set.
void MissionDisplay::SetFill(float f) {
  fill_ = std::clamp(f, 0.0f, 1.0f);
  if (Image* b = barFill.Get()) b->SetFillAmount(fill_);
}

void MissionDisplay::Write(float progress, float max) {
  if (Text* t = missionProgress.Get()) t->SetText(WholeNumber(progress) + "/" + WholeNumber(max));
}

void MissionDisplay::Reward(const MissionData& data, bool green) {
  if (Text* t = missionName.Get()) t->SetText(fmt::format("{} {} {}", data.missionDesc1, data.Target(), data.missionDesc2));
  if (Text* r = missionReward.Get()) {
    if (InStage()) r->object().SetActive(false);
    r->SetText(fmt::format("+{}", data.missionReward));
    r->color = green ? kGreen : kGrey;
  }
  if (Image* i = credIcon.Get()) i->color = green ? kGreen : kGrey;
}

void MissionDisplay::FillDisplay(const MissionData* data) {
  if (!data) {
    object().SetActive(false);
    return;
  }
  object().SetActive(true);
  Reward(*data, false);
  Write(data->missionProgress, data->Target());
  SetFill(Fraction(data->missionProgress, data->Target()));
}

// The sentence and target come from the after state and the starting number from the before state.
// They fit together because RunEnded takes prevData once finished missions are replaced, so both
// have the same tier. A completed mission is green from the start of the wait, not from the end of
// the count.
void MissionDisplay::LerpFillDisplay(const MissionData* before, const MissionData* after) {
  if (!before || !after) {
    object().SetActive(false);
    return;
  }
  object().SetActive(true);
  Reward(*after, after->complete);
  Write(before->missionProgress, before->Target());
  SetFill(Fraction(before->missionProgress, before->Target()));
  currentProgress = before->missionProgress;
  targetMax = after->Target();
  targetProgress = after->missionProgress;
  phase_ = Phase::Waiting;
  clock_ = 0;
}

void MissionDisplay::Frame() {
  if (phase_ == Phase::Idle) return;
  clock_ += Time::realFrameTime;
  const float goal = Fraction(targetProgress, targetMax);
  if (phase_ == Phase::Waiting) {
    if (clock_ < fillDelay) return;
    clock_ = 0;
    // With the default times this is about 50 steps: a bar going from 0.2 to 0.7 gains 0.01 a
    // step. A fillStep of zero makes it a single step.
    const float steps = fillStep > 0 ? std::max(1.0f, fillTime / fillStep) : 1.0f;
    fillPerStep_ = (goal - Fill()) / steps;
    countPerStep_ = (targetProgress - currentProgress) / steps;
    phase_ = Phase::Stepping;
    if (Fill() >= goal) clock_ = -1;  // nothing to count: straight to the end
  }
  // Takes as many steps as the elapsed time covers, so a slow frame catches up: 0.05 seconds at
  // 0.02 a step makes two steps and carries 0.01 over. Returning early leaves the phase at
  // Stepping for the next frame.
  while (phase_ == Phase::Stepping && clock_ >= 0 && Fill() < 1 && Fill() < goal && fillPerStep_ > 0) {
    if (clock_ < fillStep) return;
    clock_ -= fillStep;
    SetFill(Fill() + fillPerStep_);
    currentProgress += countPerStep_;
    Write(currentProgress, targetMax);
  }
  // Many small float additions may miss the goal slightly, so the end values are written outright.
  // Progress past the target shows in full, as in 130/100, while the bar stops at 1.
  SetFill(goal);
  Write(targetProgress, targetMax);
  phase_ = Phase::Idle;
}

void MissionDisplayer::FirstFrame() {
  if (Text* t = title.Get(); t && setTitle) t->SetText(InStage() ? "Objectives" : "Missions");
}

void MissionDisplayer::Frame() {
  if (!showAtGameOver || shown_) return;
  const GameMaster* run = GameMaster::instance.Get();
  if (!run || !run->gameIsOver) return;
  const MissionSentinel* m = MissionSentinel::instance.Get();
  // Until the run is counted, the sentinel's lists still describe an earlier state. A campaign run
  // skips this wait because MissionSentinel does not count those, and the rows would never fill.
  if (!run->campaignMode && m && !m->Counted(run)) return;  // the missions take the run first
  shown_ = true;
  LerpDisplay();
}

// Outside a stage this passes null to the rows, which hides them.
void MissionDisplayer::DisplayTemp() {
  CampaignSentinel* c = CampaignSentinel::instance.Get();
  for (size_t i = 0; i < missionDisplays.size(); ++i)
    if (MissionDisplay* row = missionDisplays[i].Get())
      row->FillDisplay(InStage() && c ? c->GetCurrentObjectiveData(static_cast<int>(i)) : nullptr);
}

void MissionDisplayer::LerpDisplay() {
  CampaignSentinel* c = CampaignSentinel::instance.Get();
  const MissionSentinel* m = MissionSentinel::instance.Get();
  for (size_t i = 0; i < missionDisplays.size(); ++i) {
    MissionDisplay* row = missionDisplays[i].Get();
    if (!row) continue;
    if (InStage()) {
      row->FillDisplay(c ? c->GetCurrentObjectiveData(static_cast<int>(i)) : nullptr);
      continue;
    }
    // Rows and missions pair up by index; a row beyond the end of either list gets null and hides.
    const MissionData* before = m && i < m->prevData.size() ? &m->prevData[i] : nullptr;
    const MissionData* after = m && i < m->lastData.size() ? &m->lastData[i] : nullptr;
    row->LerpFillDisplay(before, after);
  }
  // A scene without missions (the tutorial) leaves no empty card beside the results.
  const bool any = std::any_of(missionDisplays.begin(), missionDisplays.end(), [](const Ref<MissionDisplay>& r) {
    // Asks for the row's own flag, the one the fill methods set, whether or not its parents are
    // shown.
    return r.Get() && r->object().activeSelf();
  });
  if (!any) object().SetActive(false);
}

}  // namespace tc
