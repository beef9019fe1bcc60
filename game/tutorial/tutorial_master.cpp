/*
 * Runs the tutorial as a cycle of prompts. A trigger calls ShowTutorial, which stops game time and
 * sets the text; ContinueTutorial then hides the panels, takes the controls back and restarts
 * time. In between, prompting_ makes Frame hold the time scale at zero and rewrite the text when
 * the input device changes. DelayedEnd and EndTutorial each have their own flag, so repeated calls
 * request the end scene once.
 */
#include "game/tutorial/tutorial_master.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/player_settings.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/save/data_save_sentinel.h"
#include "game/tutorial/tutorial_trigger.h"

namespace tc {

TC_REGISTER_COMPONENT(TutorialMaster);

Ref<TutorialMaster> TutorialMaster::instance;

void TutorialMaster::Created() {
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
}

void TutorialMaster::Destroyed() {
  // A duplicate turned away in Created must not clear the reference to the master that is
  // registered.
  if (instance.Get() == this) instance.Reset();
}

void TutorialMaster::FirstFrame() {
  HideObjects();
  DisableControls();
  DataSaveSentinel* save = DataSaveSentinel::instance.Get();
  if (!save) {
    Log::Warning("TutorialMaster on {}: no save store; the tutorial is not remembered as played", object().Path());
    return;
  }
  // Only the first visit saves; the menu's play button goes to the shop from then on.
  if (!save->tutorialPlayed) save->PlayTutorial();
}

void TutorialMaster::Frame() {
  if (!prompting_) return;
  Time::timeScale = 0;
  // A player who picks up the pad at a prompt reads its buttons at once.
  if (PromptSource() != promptSource_) ShowPrompt();
}

InputSource TutorialMaster::PromptSource() const {
  return world().System<Input>().PadInUse() ? InputSource::PadButton : InputSource::Key;
}

void TutorialMaster::ShowPrompt() {
  promptSource_ = PromptSource();
  if (Text* t = tutorialText.Get()) t->SetText(WithKeyNames(prompt_, promptSource_));
}

void TutorialMaster::HideObjects() {
  for (const Ref<SceneObject>& o : tutorialObjects)
    if (SceneObject* obj = o.Get()) obj->SetActive(false);
}

void TutorialMaster::DisableControls() {
  auto taught = [this](const Component* c) {
    return keepTaughtControls &&
           std::any_of(taught_.begin(), taught_.end(), [c](const Ref<Component>& t) { return t.Get() == c; });
  };
  for (const Ref<Button>& b : buttonControls)
    if (Button* button = b.Get(); button && !taught(button)) button->SetInteractable(false);
  for (const Ref<Component>& c : otherControls)
    if (Component* control = c.Get(); control && !taught(control)) control->SetEnabled(false);
}

void TutorialMaster::EnableControl(Component& control) {
  // DisableControls can turn a button off in two ways, by interactable through buttonControls and
  // by the enabled flag through otherControls, so both are restored here.
  if (auto* button = dynamic_cast<Button*>(&control)) button->SetInteractable(true);
  control.SetEnabled(true);
  // Several zones may enable the same control; taught_ keeps one entry for it.
  if (std::none_of(taught_.begin(), taught_.end(), [&](const Ref<Component>& t) { return t.Get() == &control; }))
    taught_.emplace_back(&control);
}

void TutorialMaster::ShowTutorial(TutorialTrigger& trigger) {
  Time::timeScale = 0;
  prompting_ = true;
  ++shown_;
  // The unexpanded text is kept so that ShowPrompt can fill in the names again for another device.
  prompt_ = trigger.displayText;
  ShowPrompt();
}

void TutorialMaster::ContinueTutorial() {
  HideObjects();
  DisableControls();
  // Has to be cleared along with the time scale, or the next Frame would set the scale back to
  // zero.
  prompting_ = false;
  Time::timeScale = 1;
  if (Text* t = tutorialText.Get()) t->SetText("");
}

void TutorialMaster::DelayedEnd() {
  if (ending_) return;
  ending_ = true;
  StartRoutine(EndAfterASecond());
}

Routine TutorialMaster::EndAfterASecond() {
  co_await RealSeconds(1);
  EndTutorial();
}

void TutorialMaster::EndTutorial() {
  // PLAY NOW and the end's own wait may both come; the run is loaded once.
  if (ended_) return;
  ended_ = true;
  ChangeScene(endScene);
}

std::string TutorialMaster::WithKeyNames(std::string_view text, InputSource source) {
  const PlayerSettings& settings = PlayerSettings::Current();
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('{', i);
    // With no opening brace, close becomes npos as well, so the single test below covers a missing
    // brace of either kind and copies the rest unchanged.
    const size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    // For "Press {jump}", open is 6 and close is 11: "Press " is copied, name becomes "jump" and
    // the scan resumes at 12.
    out.append(text.substr(i, open - i));
    std::string_view name = text.substr(open + 1, close - open - 1);
    float sign = 1;
    if (!name.empty() && (name.back() == '-' || name.back() == '+')) {
      sign = name.back() == '-' ? -1.0f : 1.0f;
      name.remove_suffix(1);
    }
    std::string key;
    // The loop runs on after a match, so the last fitting action decides the key. A scale of zero
    // counts as positive.
    for (const RebindableAction& a : PlayerSettings::Actions())
      if (a.command == name && (a.scale < 0) == (sign < 0)) key = settings.Bound(a, source);
    // An action with an empty binding also lands here and keeps its braces in the text.
    if (key.empty()) out.append(text.substr(open, close - open + 1));
    else out.append(key);
    i = close + 1;
  }
  return out;
}

}  // namespace tc
