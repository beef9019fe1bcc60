/*
 * Edits the player's settings in PlayerSettings, announces each edit through
 * PlayerSettings::Changed, and redraws the labels with Refresh. Rebinding spans several frames:
 * RebindKey or RebindPad records the row and silences the menu navigator, Frame polls for a new
 * press or Escape, and StopWaiting turns the navigator back on. Resetting progress is a separate
 * path from AskReset to ConfirmReset, which restores the save store, clears the campaign's stages
 * and starts the scene again.
 */
#include "game/menu/settings_panel.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/player_settings.h"
#include "game/campaign/campaign_sentinel.h"
#include "game/campaign/mission_sentinel.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/save/data_save_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(SettingsPanel);

namespace {

void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* text = t.Get()) text->SetText(s);
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

// Puts every named entry of the store back to its configured first-launch value.
void RestoreFirstLaunch(DataSaveSentinel& save) {
  if (!save.lists) {
    Log::Warning("Settings: the save store has no configured lists; its values stay as they are");
    return;
  }
  // Generic because the four lists hold different entry types. Entries are matched by name; one
  // with no configured counterpart keeps the value it has.
  auto restore = [](auto& list, const auto& configured) {
    for (auto& e : list)
      for (const auto& c : configured)
        if (c.name == e.name) e.data = c.data;
  };
  restore(save.currencies, save.lists->currencies);
  restore(save.equippedItems, save.lists->equippedItems);
  restore(save.upgrades, save.lists->upgrades);
  restore(save.highs, save.lists->highs);
}

}  // namespace

void SettingsPanel::Created() {
  // The volume and toggle methods do not call Refresh themselves and rely on this listener to
  // update their labels. A hidden panel skips the work, since Open refreshes anyway.
  PlayerSettings::OnChanged().Add(*this, [this] {
    if (object().activeInHierarchy()) Refresh();
  });
}

void SettingsPanel::Open() {
  object().SetActive(true);
  if (SceneObject* c = confirmPanel.Get()) c->SetActive(false);
  if (SceneObject* r = resetButton.Get()) r->SetActive(allowReset);
  // Drops a wait left from an earlier showing and makes sure the navigator listens.
  StopWaiting();
  Say("");
  Refresh();
}

void SettingsPanel::Close() {
  // Closing in the middle of a wait must give the navigator its input back, or the menu behind
  // would stay deaf.
  StopWaiting();
  object().SetActive(false);
}

void SettingsPanel::Refresh() {
  const PlayerSettings& s = PlayerSettings::Current();
  SetText(masterText, fmt::format("{}%", s.masterVolume));
  SetText(musicText, fmt::format("{}%", s.musicVolume));
  SetText(effectsText, fmt::format("{}%", s.effectsVolume));
  SetText(fullscreenText, fmt::format("FULLSCREEN: {}", OnOff(s.fullscreen)));
  SetText(adsText, fmt::format("ADVERTISEMENTS: {}", OnOff(s.adsEnabled)));
  SetText(motionText, fmt::format("REDUCED SHAKE & FLASHES: {}", OnOff(s.reducedMotion)));
  SetText(touchText, fmt::format("TOUCH BUTTONS: {}", PlayerSettings::TouchControlsName(s.touchControls)));
  const auto& actions = PlayerSettings::Actions();
  for (size_t i = 0; i < actions.size(); ++i) {
    // The source is compared too, so "..." appears in just the key or the pad column of the
    // waiting row.
    const bool waitKey = waitingFor_ == static_cast<int>(i) && waitingSource_ == InputSource::Key;
    const bool waitPad = waitingFor_ == static_cast<int>(i) && waitingSource_ == InputSource::PadButton;
    if (i < actionTexts.size()) SetText(actionTexts[i], actions[i].label);
    if (i < keyTexts.size()) SetText(keyTexts[i], waitKey ? "..." : s.Bound(actions[i], InputSource::Key));
    if (i < padTexts.size()) SetText(padTexts[i], waitPad ? "..." : s.Bound(actions[i], InputSource::PadButton));
  }
}

void SettingsPanel::Say(const std::string& message) { SetText(messageText, message); }

void SettingsPanel::ChangeVolume(int which, int delta) {
  PlayerSettings& s = PlayerSettings::Current();
  // Picks the field to change, so one body serves all three volumes. The result is held to 0..100:
  // 95 plus a step of 10 stops at 100.
  int* volume = which == 0 ? &s.masterVolume : which == 1 ? &s.musicVolume : which == 2 ? &s.effectsVolume : nullptr;
  if (!volume) {
    Log::Warning("Settings: no volume {}", which);
    return;
  }
  *volume = std::clamp(*volume + delta, 0, 100);
  PlayerSettings::Changed();
}

void SettingsPanel::VolumeUp(int which) { ChangeVolume(which, kVolumeStep); }
void SettingsPanel::VolumeDown(int which) { ChangeVolume(which, -kVolumeStep); }

void SettingsPanel::ToggleFullscreen() {
  PlayerSettings::Current().fullscreen = !PlayerSettings::Current().fullscreen;
  PlayerSettings::Changed();
}

void SettingsPanel::ToggleAds() {
  PlayerSettings::Current().adsEnabled = !PlayerSettings::Current().adsEnabled;
  PlayerSettings::Changed();
}

void SettingsPanel::ToggleReducedMotion() {
  PlayerSettings::Current().reducedMotion = !PlayerSettings::Current().reducedMotion;
  PlayerSettings::Changed();
}

void SettingsPanel::CycleTouchControls() {
  PlayerSettings& s = PlayerSettings::Current();
  // The remainder wraps the last mode back to 0.
  s.touchControls = (s.touchControls + 1) % PlayerSettings::kTouchControlModes;
  PlayerSettings::Changed();
}

void SettingsPanel::RebindKey(int index) {
  if (index < 0 || index >= static_cast<int>(PlayerSettings::Actions().size())) return;
  waitingFor_ = index;
  waitingSource_ = InputSource::Key;
  waitStartFrame_ = Time::frameCount;
  // The navigator is silenced so that the key being bound does not also move or press something in
  // the menu. Each way out of the wait must go through StopWaiting to undo this.
  if (MenuNavigator* n = navigator.Get()) n->SetListening(false);
  Say(fmt::format("Press a key for {} (Escape cancels)", PlayerSettings::Actions()[static_cast<size_t>(index)].label));
  Refresh();
}

void SettingsPanel::RebindPad(int index) {
  if (index < 0 || index >= static_cast<int>(PlayerSettings::Actions().size())) return;
  waitingFor_ = index;
  waitingSource_ = InputSource::PadButton;
  waitStartFrame_ = Time::frameCount;
  const Input& input = world().System<Input>();
  padHeld_.clear();
  // One entry per pad button, in PadButtonNames order; Frame uses the same index for both lists.
  for (const std::string& b : Input::PadButtonNames()) padHeld_.push_back(input.PadButtonHeld(b));
  if (MenuNavigator* n = navigator.Get()) n->SetListening(false);
  Say(fmt::format("Press a gamepad button for {} (Escape cancels)",
                  PlayerSettings::Actions()[static_cast<size_t>(index)].label));
  Refresh();
}

void SettingsPanel::StopWaiting() {
  // Only the row is cleared; waitingSource_ has no meaning while waitingFor_ is negative.
  waitingFor_ = -1;
  if (MenuNavigator* n = navigator.Get()) n->SetListening(true);
}

void SettingsPanel::Frame() {
  if (waitingFor_ < 0) return;
  const Input& input = world().System<Input>();
  // The key or click that started the wait is not the answer.
  if (Time::frameCount == waitStartFrame_) {
    // Buttons already down on this frame, including the one that may have started the wait, are
    // recorded as held and so do not count as new presses.
    if (waitingSource_ == InputSource::PadButton)
      for (size_t i = 0; i < padHeld_.size(); ++i) padHeld_[i] = input.PadButtonHeld(Input::PadButtonNames()[i]);
    return;
  }
  // Tested before the key scan, so Escape ends a key or a pad wait and is never taken as the
  // chosen key.
  if (input.KeyPressed("Escape")) {
    StopWaiting();
    Say("");
    Refresh();
    return;
  }
  std::string chosen;
  if (waitingSource_ == InputSource::Key) {
    for (const std::string& k : Input::KeyNames())
      if (input.KeyPressed(k)) {
        chosen = k;
        break;
      }
  } else {
    const auto& names = Input::PadButtonNames();
    for (size_t i = 0; i < names.size(); ++i) {
      const bool held = input.PadButtonHeld(names[i]);
      // A press counts when the button is down now and was up at the last look. One held since the
      // wait began must be released first. The loop keeps going after a match so that every held
      // state stays current.
      if (held && i < padHeld_.size() && !padHeld_[i] && chosen.empty()) chosen = names[i];
      if (i < padHeld_.size()) padHeld_[i] = held;
    }
  }
  if (chosen.empty()) return;
  // The action is looked up before StopWaiting, which sets waitingFor_ to -1 and would make the
  // index invalid.
  const RebindableAction& action = PlayerSettings::Actions()[static_cast<size_t>(waitingFor_)];
  std::string refusal;
  const InputSource source = waitingSource_;
  StopWaiting();
  // The wait is over whether or not the binding is accepted; after a refusal the player presses
  // the row's button again.
  if (PlayerSettings::Current().Rebind(action, source, chosen, refusal)) {
    Say(fmt::format("{} is now {}", action.label, chosen));
    PlayerSettings::Changed();
  } else {
    Say(refusal);
  }
  Refresh();
}

void SettingsPanel::AskReset() {
  if (!allowReset) return;
  if (SceneObject* c = confirmPanel.Get()) c->SetActive(true);
}

void SettingsPanel::CancelReset() {
  if (SceneObject* c = confirmPanel.Get()) c->SetActive(false);
}

void SettingsPanel::ConfirmReset() {
  // Hides the question first, so it closes on the early returns as well.
  CancelReset();
  if (!allowReset) return;
  DataSaveSentinel* save = DataSaveSentinel::instance.Get();
  if (!save) {
    Say("There is no progress to reset");
    return;
  }
  save->WipeData();
  // The configured values go back in before DictionarySetup and SaveData, so both work from the
  // restored lists.
  RestoreFirstLaunch(*save);
  save->DictionarySetup();
  save->SaveData();
  // The campaign holds its own completed flags, which resetting the save store does not clear
  // here.
  if (CampaignSentinel* campaign = CampaignSentinel::instance.Get())
    for (Area a : {Area::Swamp, Area::Mountain, Area::City})
      for (StageData& s : *campaign->Stages(a)) s.completed = false;
  if (MissionSentinel* missions = MissionSentinel::instance.Get()) missions->Reload();
  // The wipe took the settings with it; they are the player's, not progress.
  PlayerSettings::Changed();
  Say("Progress reset");
  // Loads the current scene again so its objects start over from the reset data; GameSelector, for
  // one, reads progress in FirstFrame.
  ChangeScene(world().sceneName());
}

}  // namespace tc
