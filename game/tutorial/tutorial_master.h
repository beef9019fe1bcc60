#pragma once
// The tutorial scene's master: shows a zone's instruction with the game frozen, hides the panels
// and takes the controls away again on continue, and ends into a run.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/input_binding.h"

namespace tc {

class Button;
class SceneObject;
class Text;
class TutorialTrigger;

/// One per scene; a second removes its own object. The first frame hides every panel, disables
/// every control and marks the tutorial as played in the save store (once).
class TutorialMaster : public Component {
  TC_COMPONENT(TutorialMaster, Component)
  /// Every panel and marker of the tutorial.
  std::vector<Ref<SceneObject>> tutorialObjects;
  /// The hero's touch buttons.
  std::vector<Ref<Button>> buttonControls;
  /// The other controls.
  std::vector<Ref<Component>> otherControls;
  /// Shows the instruction.
  Ref<Text> tutorialText;
  /// Controls a zone has taught stay usable after continue: our hero walks on the player's keys
  /// instead of running on its own, so the player still needs the punch the crate prompt taught.
  /// Off, continue takes every control away again.
  bool keepTaughtControls = true;
  /// The scene the end leads to.
  std::string endScene = "Endless";

  static Ref<TutorialMaster> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("tutorialObjects", &TutorialMaster::tutorialObjects);
    d.Field("buttonControls", &TutorialMaster::buttonControls);
    d.Field("otherControls", &TutorialMaster::otherControls);
    d.Field("tutorialText", &TutorialMaster::tutorialText);
    d.Field("keepTaughtControls", &TutorialMaster::keepTaughtControls);
    d.Field("endScene", &TutorialMaster::endScene);
    d.Field("shown", &TutorialMaster::shown_);
    d.Method("HideObjects", &TutorialMaster::HideObjects);
    d.Method("DisableControls", &TutorialMaster::DisableControls);
    d.Method("ContinueTutorial", &TutorialMaster::ContinueTutorial);
    d.Method("DelayedEnd", &TutorialMaster::DelayedEnd);
    d.Method("EndTutorial", &TutorialMaster::EndTutorial);
  }

  void Created() override;
  void Destroyed() override;
  void FirstFrame() override;
  /// Keeps the game frozen while a prompt shows, whatever else set the time scale running (the
  /// pause panel's RESUME, focus coming back).
  void Frame() override;

  void HideObjects();
  /// Disables every button of buttonControls, then every component of otherControls (apart from
  /// the taught ones while keepTaughtControls).
  void DisableControls();
  /// Freezes the game and shows the zone's instruction, its key names filled in.
  void ShowTutorial(TutorialTrigger& trigger);
  /// Enables a control a zone is about: a button becomes interactable, any other component enabled.
  void EnableControl(Component& control);
  void ContinueTutorial();
  /// Ends the tutorial one second of real time later, frozen or not.
  void DelayedEnd();
  void EndTutorial();

  /// `text` with each "{command}" or "{command-}" replaced by the key (or, for
  /// InputSource::PadButton, the pad button) the player has bound to that action now
  /// ("{jump}" -> "W", "{moveX-}" -> "A"); an unknown name stays as it is.
  static std::string WithKeyNames(std::string_view text, InputSource source = InputSource::Key);

  /// How many zones have shown their instruction (for checks of a headless run).
  int shown() const { return shown_; }

 private:
  Routine EndAfterASecond();
  /// Keys while the player uses the keyboard, pad buttons while a pad.
  InputSource PromptSource() const;
  void ShowPrompt();
  std::string prompt_;
  InputSource promptSource_ = InputSource::Key;
  std::vector<Ref<Component>> taught_;
  int shown_ = 0;
  bool prompting_ = false;
  bool ending_ = false;
  bool ended_ = false;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
