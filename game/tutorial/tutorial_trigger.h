#pragma once
// A zone of the tutorial level: the hero walking into it freezes the game and shows its
// instruction, its panels and the controls it is about.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace tc {

class SceneObject;
class Collider2D;

/// Fires once, for the scene object tagged "Player" only. A zone that starts switched off is
/// switched on by the zone chained before it.
class TutorialTrigger : public Component {
  TC_COMPONENT(TutorialTrigger, Component)
  std::string displayText;
  std::vector<Ref<SceneObject>> shownObjects;
  std::vector<Ref<Component>> enabledControls;
  bool finishTutorial = false;
  /// A zone switched on chainCd seconds of game time after this one fires (so the wait starts
  /// once the game runs again).
  Ref<TutorialTrigger> chainedTrigger;
  float chainCd = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("displayText", &TutorialTrigger::displayText);
    d.Field("shownObjects", &TutorialTrigger::shownObjects);
    d.Field("enabledControls", &TutorialTrigger::enabledControls);
    d.Field("finishTutorial", &TutorialTrigger::finishTutorial);
    d.Field("chainedTrigger", &TutorialTrigger::chainedTrigger);
    d.Field("chainCd", &TutorialTrigger::chainCd);
    d.Field("isUsed", &TutorialTrigger::isUsed_);
    d.Method("SwitchOnChained", &TutorialTrigger::SwitchOnChained);
  }

  void TriggerEnter(Collider2D& other) override;
  /// What the zone does when the hero enters it (also called by TriggerEnter).
  void Fire();
  void SwitchOnChained();
  bool isUsed() const { return isUsed_; }

 private:
  bool isUsed_ = false;
};

/// The objects one step of the tutorial shows; kept with the level for its authors, read by nothing.
class TutorialSet : public Component {
  TC_COMPONENT(TutorialSet, Component)
  std::vector<Ref<SceneObject>> displayedObjects;

  template <class D>
  static void Describe(D& d) {
    d.Field("displayedObjects", &TutorialSet::displayedObjects);
  }
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
