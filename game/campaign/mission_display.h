#pragma once
// Mission rows: each shows a mission's sentence, its progress over the target with a bar, and
// its reward; after an endless run the bar counts up from before the run to after it. During a
// stage the rows show the stage's objectives instead.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/serialize.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/campaign/mission_data.h"

namespace tc {

class MissionDisplay : public Component {
  TC_COMPONENT(MissionDisplay, Component)
  Ref<Text> missionName;
  Ref<Text> missionProgress;
  Ref<Image> barFill;
  Ref<Image> credIcon;
  Ref<Text> missionReward;
  float targetProgress = 0;
  float currentProgress = 0;
  float targetMax = 1;
  /// Seconds the count-up takes, in steps of `fillStep`, after `fillDelay` (real time).
  float fillTime = 1;
  float fillStep = 0.02f;
  float fillDelay = 1.2f;

  template <class D>
  static void Describe(D& d) {
    d.Field("missionName", &MissionDisplay::missionName);
    d.Field("missionProgress", &MissionDisplay::missionProgress);
    d.Field("barFill", &MissionDisplay::barFill);
    d.Field("credIcon", &MissionDisplay::credIcon);
    d.Field("missionReward", &MissionDisplay::missionReward);
    d.Field("targetProgress", &MissionDisplay::targetProgress);
    d.Field("currentProgress", &MissionDisplay::currentProgress);
    d.Field("targetMax", &MissionDisplay::targetMax);
    d.Field("fillTime", &MissionDisplay::fillTime);
    d.Field("fillStep", &MissionDisplay::fillStep);
    d.Field("fillDelay", &MissionDisplay::fillDelay);
  }

  /// Shows one mission as it stands; hides the row for none.
  void FillDisplay(const MissionData* data);
  /// Shows `after` and counts its progress up from `before`; hides the row when either is missing.
  void LerpFillDisplay(const MissionData* before, const MissionData* after);
  /// Steps the count-up on real time (the game-over panel stops game time).
  void Frame() override;
  bool animating() const { return phase_ != Phase::Idle; }

 private:
  enum class Phase { Idle, Waiting, Stepping };
  void Write(float progress, float max);
  void Reward(const MissionData& data, bool green);
  float Fill() const;
  void SetFill(float f);
  Phase phase_ = Phase::Idle;
  float clock_ = 0;
  float fill_ = 0;
  float fillPerStep_ = 0;
  float countPerStep_ = 0;
};

/// The rows of a panel: objectives during a stage, else the missions before and after the run.
class MissionDisplayer : public Component {
  TC_COMPONENT(MissionDisplayer, Component)
  Ref<Text> title;
  bool setTitle = true;
  std::vector<Ref<MissionDisplay>> missionDisplays;
  /// Fill the rows by themselves once the run has ended and its missions are counted.
  bool showAtGameOver = true;

  template <class D>
  static void Describe(D& d) {
    d.Field("title", &MissionDisplayer::title);
    d.Field("setTitle", &MissionDisplayer::setTitle);
    d.Field("missionDisplays", &MissionDisplayer::missionDisplays);
    d.Field("showAtGameOver", &MissionDisplayer::showAtGameOver);
    d.Method("DisplayTemp", &MissionDisplayer::DisplayTemp);
    d.Method("LerpDisplay", &MissionDisplayer::LerpDisplay);
    d.Method("DisplayCurrent", &MissionDisplayer::DisplayCurrent);
  }

  void FirstFrame() override;
  void Frame() override;
  void DisplayTemp();
  void LerpDisplay();
  void DisplayCurrent() {}

 private:
  bool shown_ = false;
};

}  // namespace tc
