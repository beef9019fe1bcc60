#pragma once
// The player's settings: volumes, fullscreen, advertisements, reduced motion and the rebound
// controls, kept in the settings store beside the save data and applied at once.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/platform/input_binding.h"

namespace tc {

class SettingsStore;

/// A gameplay action the player may rebind: one key and one gamepad button of one command (for
/// an axis command such as "moveX", the bindings with the sign of `scale`).
struct RebindableAction {
  std::string label;
  std::string command;
  float scale = 1;
};

/// The settings in force. Every key lives under "settings." in the store, apart from the save
/// data's names. Load and Save never touch anything else.
struct PlayerSettings {
  /// Volumes in percent, 0 to 100.
  int masterVolume = 100;
  int musicVolume = 80;
  int effectsVolume = 100;
  bool fullscreen = false;
  bool adsEnabled = true;
  /// Screen shake and bright flashes toned down.
  bool reducedMotion = false;
  /// The run's on-screen buttons: 0 shown while the screen is touched and hidden while keys are in
  /// use, 1 always shown, 2 never shown.
  int touchControls = 0;
  static constexpr int kTouchControlModes = 3;
  /// "AUTO", "ON" or "OFF", for the toggles that show the touch-buttons mode.
  static const char* TouchControlsName(int mode);
  /// Rebound names by "command:sign:source" ("jump:+:Key" -> "J"); what is absent keeps its default.
  std::map<std::string, std::string, std::less<>> bindings;

  void Load(const SettingsStore& store);
  /// Writes every setting and flushes.
  void Save(SettingsStore& store) const;

  /// The settings of this run of the game; the menus change them and call Changed().
  static PlayerSettings& Current();
  /// Raised after a change, so the window, the sound and the input apply it at once.
  static Event<>& OnChanged();
  /// Saves the current settings to the installed store and raises OnChanged.
  static void Changed();

  // Rebinding.
  /// The actions the settings list, in their order (move, jump, skills, pause).
  static const std::vector<RebindableAction>& Actions();
  /// The key or gamepad button `action` uses now (its first binding of that source and sign).
  std::string Bound(const RebindableAction& action, InputSource source) const;
  /// Gives `action` the key or gamepad button `name`. Refused with the reason in `refusal` (for
  /// the player) when the name is unknown, kept for the menus, or already used by another action.
  bool Rebind(const RebindableAction& action, InputSource source, const std::string& name, std::string& refusal);
  /// The binding table with the player's changes: the defaults with each rebound entry replaced.
  std::vector<InputCommand> Commands() const;
};

}  // namespace tc
