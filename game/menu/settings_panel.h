#pragma once
// The settings panel of the menu and the pause panel: volumes, fullscreen, advertisements,
// reduced motion, the controls, and resetting the player's progress behind a confirmation.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/input_binding.h"

namespace tc {

class SceneObject;
class Text;
class MenuNavigator;

/// On the panel's root, which starts hidden. Every change is kept in the settings store and
/// applied at once (PlayerSettings::Changed). A controls row waits for the next key or gamepad
/// button after its button is pressed; Escape gives up the wait. A binding another action
/// already uses is refused with a message.
class SettingsPanel : public Component {
  TC_COMPONENT(SettingsPanel, Component)
  Ref<Text> masterText;
  Ref<Text> musicText;
  Ref<Text> effectsText;
  Ref<Text> fullscreenText;
  Ref<Text> adsText;
  Ref<Text> motionText;
  Ref<Text> touchText;
  /// One per rebindable action, in PlayerSettings::Actions order.
  std::vector<Ref<Text>> actionTexts;
  std::vector<Ref<Text>> keyTexts;
  std::vector<Ref<Text>> padTexts;
  /// Refusals, the waiting prompt and confirmations.
  Ref<Text> messageText;
  /// The "reset progress?" question, shown over the panel.
  Ref<SceneObject> confirmPanel;
  /// The reset button; hidden where progress must not be reset (in a run).
  Ref<SceneObject> resetButton;
  bool allowReset = true;
  Ref<MenuNavigator> navigator;

  template <class D>
  static void Describe(D& d) {
    d.Field("masterText", &SettingsPanel::masterText);
    d.Field("musicText", &SettingsPanel::musicText);
    d.Field("effectsText", &SettingsPanel::effectsText);
    d.Field("fullscreenText", &SettingsPanel::fullscreenText);
    d.Field("adsText", &SettingsPanel::adsText);
    d.Field("motionText", &SettingsPanel::motionText);
    d.Field("touchText", &SettingsPanel::touchText);
    d.Field("actionTexts", &SettingsPanel::actionTexts);
    d.Field("keyTexts", &SettingsPanel::keyTexts);
    d.Field("padTexts", &SettingsPanel::padTexts);
    d.Field("messageText", &SettingsPanel::messageText);
    d.Field("confirmPanel", &SettingsPanel::confirmPanel);
    d.Field("resetButton", &SettingsPanel::resetButton);
    d.Field("allowReset", &SettingsPanel::allowReset);
    d.Field("navigator", &SettingsPanel::navigator);
    d.Method("Open", &SettingsPanel::Open);
    d.Method("Close", &SettingsPanel::Close);
    d.Method("VolumeUp", &SettingsPanel::VolumeUp);
    d.Method("VolumeDown", &SettingsPanel::VolumeDown);
    d.Method("ToggleFullscreen", &SettingsPanel::ToggleFullscreen);
    d.Method("ToggleAds", &SettingsPanel::ToggleAds);
    d.Method("ToggleReducedMotion", &SettingsPanel::ToggleReducedMotion);
    d.Method("CycleTouchControls", &SettingsPanel::CycleTouchControls);
    d.Method("RebindKey", &SettingsPanel::RebindKey);
    d.Method("RebindPad", &SettingsPanel::RebindPad);
    d.Method("AskReset", &SettingsPanel::AskReset);
    d.Method("ConfirmReset", &SettingsPanel::ConfirmReset);
    d.Method("CancelReset", &SettingsPanel::CancelReset);
  }

  /// Percent a volume button moves its volume.
  static constexpr int kVolumeStep = 10;

  /// Follows changes made elsewhere (F11 switching fullscreen) while shown.
  void Created() override;
  /// A controls row waiting for its key or button takes it here.
  void Frame() override;

  void Open();
  void Close();
  /// 0 master, 1 music, 2 effects.
  void VolumeUp(int which);
  void VolumeDown(int which);
  void ToggleFullscreen();
  void ToggleAds();
  void ToggleReducedMotion();
  /// The run's on-screen buttons: auto, always, never, auto...
  void CycleTouchControls();
  /// Waits for the key (or gamepad button) for action `index`.
  void RebindKey(int index);
  void RebindPad(int index);
  void AskReset();
  /// Wipes the save store back to a first launch (the settings themselves stay), forgets the
  /// campaign's completed stages and reloads the menu.
  void ConfirmReset();
  void CancelReset();

  /// Whether a controls row is waiting for its key or button.
  bool Waiting() const { return waitingFor_ >= 0; }

 private:
  void Refresh();
  void Say(const std::string& message);
  void StopWaiting();
  void ChangeVolume(int which, int delta);
  int waitingFor_ = -1;
  InputSource waitingSource_ = InputSource::Key;
  long waitStartFrame_ = -1;
  std::vector<bool> padHeld_;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/menu_navigator.h"
#include "engine/ui/text.h"
