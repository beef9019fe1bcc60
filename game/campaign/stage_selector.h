#pragma once
// The campaign page's stage cards and stage buttons: a card shows the reward a stage still pays
// or that it is complete, and a stage button shows whether it is locked, open or completed.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/serialize.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/terrain/area.h"

namespace tc {

class SceneObject;

/// One stage's card: a star tinted by completion, and either the reward still to earn (text
/// and icon) or the completed text.
class StageMissionCard : public Component {
  TC_COMPONENT(StageMissionCard, Component)
  Area area = Area::Swamp;
  /// The stage within the area, 1 to 5; 0 is the endless run and never complete.
  int campaignId = 0;
  Ref<Image> star;
  Color completeColor = Color::White();
  Color incompleteColor = Color::White();
  Ref<SceneObject> rewardIcon;
  Ref<SceneObject> rewardText;
  Ref<SceneObject> completedText;

  template <class D>
  static void Describe(D& d) {
    d.Field("area", &StageMissionCard::area);
    d.Field("campaignId", &StageMissionCard::campaignId);
    d.Field("star", &StageMissionCard::star);
    d.Field("completeColor", &StageMissionCard::completeColor);
    d.Field("incompleteColor", &StageMissionCard::incompleteColor);
    d.Field("rewardIcon", &StageMissionCard::rewardIcon);
    d.Field("rewardText", &StageMissionCard::rewardText);
    d.Field("completedText", &StageMissionCard::completedText);
    d.Method("Complete", &StageMissionCard::Complete);
    d.Method("Incomplete", &StageMissionCard::Incomplete);
  }

  void Complete();
  void Incomplete();
  /// "REWARD " and the first-completion reward, as the reward text shows it.
  static std::string RewardLabel(int reward);

 private:
  void Show(bool completed);
};

/// Marks each card from the saved completion. The menu has one row of cards for all three areas,
/// so the cards follow the area the campaign page shows and are marked again when it changes.
class StageSelector : public Component {
  TC_COMPONENT(StageSelector, Component)
  std::vector<Ref<StageMissionCard>> missions;

  template <class D>
  static void Describe(D& d) {
    d.Field("missions", &StageSelector::missions);
    d.Method("Refresh", &StageSelector::Refresh);
  }

  void FirstFrame() override { Refresh(); }
  /// Marks the cards again once the shown area has changed.
  void Frame() override;
  /// Puts every card on the shown area, writes its reward and marks it complete or incomplete.
  void Refresh();

 private:
  Area shown_ = Area::Swamp;
  bool marked_ = false;
};

enum class StageStatusState { Locked = 0, Unlocked = 1, Completed = 2 };
TC_ENUM(StageStatusState, Locked, Unlocked, Completed)

/// A stage button's look: its status image tinted by the state; a locked stage's button cannot
/// be pressed.
class StageStatus : public Component {
  TC_COMPONENT(StageStatus, Component)
  Ref<Image> status;
  StageStatusState state = StageStatusState::Locked;
  Color lockedColor = Color::White();
  Color unlockedColor = Color::White();
  Color completedColor = Color::White();
  Ref<Button> button;

  template <class D>
  static void Describe(D& d) {
    d.Field("status", &StageStatus::status);
    d.Field("state", &StageStatus::state);
    d.Field("lockedColor", &StageStatus::lockedColor);
    d.Field("unlockedColor", &StageStatus::unlockedColor);
    d.Field("completedColor", &StageStatus::completedColor);
    d.Field("button", &StageStatus::button);
  }

  void SetStatus(StageStatusState stageStatusState);
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
