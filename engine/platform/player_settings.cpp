/*
 * Holds the player's settings in one shared object, moves them to and from the settings store and
 * turns rebound controls into input commands. The bindings map keeps only what differs from the
 * defaults; Commands lays it over Input::DefaultCommands, and Bound and Rebind both read that
 * merged list. Rebind alters the map alone, so Changed has to follow to save the result and tell
 * listeners.
 */
#include "engine/platform/player_settings.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"

namespace tc {
namespace {

constexpr const char* kPrefix = "settings.";

std::string Key(std::string_view name) { return std::string(kPrefix) + std::string(name); }

// The sign is part of the key because two actions can share a command: "Move left" gives
// "moveX:-:Key" and "Move right" gives "moveX:+:Key". Stored settings use this text too, so a new
// format would orphan saved bindings.
std::string BindingKey(const RebindableAction& a, InputSource source) {
  return a.command + (a.scale < 0 ? ":-:" : ":+:") + (source == InputSource::Key ? "Key" : "PadButton");
}

// Zero counts as positive, as it does in BindingKey.
bool SameSign(float a, float b) { return (a < 0) == (b < 0); }

// Keys the menus need whatever the player binds.
bool Reserved(InputSource source, std::string_view name) {
  if (source == InputSource::Key) return name == "Return" || name == "KeypadEnter" || name == "F11";
  return name == "Guide";
}

}  // namespace

PlayerSettings& PlayerSettings::Current() {
  static PlayerSettings s;
  return s;
}

Event<>& PlayerSettings::OnChanged() {
  static Event<> e;
  return e;
}

// Saves the shared instance before raising the event, so listeners run after the store has been
// given the new values. They are told even when the flush fails.
void PlayerSettings::Changed() {
  Current().Save(Services::Settings());
  OnChanged().Raise();
}

const char* PlayerSettings::TouchControlsName(int mode) {
  static const char* const kNames[kTouchControlModes] = {"AUTO", "ON", "OFF"};
  return mode >= 0 && mode < kTouchControlModes ? kNames[mode] : kNames[0];
}

void PlayerSettings::Load(const SettingsStore& store) {
  const PlayerSettings defaults;
  // Out-of-range numbers are pulled to the nearest end: a stored 250 loads as 100 and -5 as 0.
  auto percent = [&](const char* name, int fallback) { return std::clamp(store.GetInt(Key(name), fallback), 0, 100); };
  masterVolume = percent("masterVolume", defaults.masterVolume);
  musicVolume = percent("musicVolume", defaults.musicVolume);
  effectsVolume = percent("effectsVolume", defaults.effectsVolume);
  // Only a stored 1 means on; any other number, such as 2, reads as off.
  fullscreen = store.GetInt(Key("fullscreen"), defaults.fullscreen) == 1;
  adsEnabled = store.GetInt(Key("ads"), defaults.adsEnabled) == 1;
  reducedMotion = store.GetInt(Key("reducedMotion"), defaults.reducedMotion) == 1;
  touchControls = store.GetInt(Key("touchControls"), defaults.touchControls);
  if (touchControls < 0 || touchControls >= kTouchControlModes) touchControls = defaults.touchControls;
  // Emptied first, so loading again drops overrides that the store does not hold.
  bindings.clear();
  for (const RebindableAction& a : Actions())
    for (InputSource source : {InputSource::Key, InputSource::PadButton}) {
      const std::string k = BindingKey(a, source);
      std::string name = store.GetString(Key("bind." + k), "");
      // Save writes an empty string for an action without an override, so empty means the default
      // applies.
      if (name.empty()) continue;
      // A stored name this build does not know (an edited or older store) keeps the default.
      const bool known = source == InputSource::Key
                             ? Input::IsKeyName(name)
                             : std::find(Input::PadButtonNames().begin(), Input::PadButtonNames().end(), name) !=
                                   Input::PadButtonNames().end();
      if (known) bindings[k] = name;
      else Log::Warning("settings: '{}' is no {} for {}; keeping the default", name,
                        source == InputSource::Key ? "key" : "gamepad button", a.label);
    }
}

void PlayerSettings::Save(SettingsStore& store) const {
  store.SetInt(Key("masterVolume"), masterVolume);
  store.SetInt(Key("musicVolume"), musicVolume);
  store.SetInt(Key("effectsVolume"), effectsVolume);
  store.SetInt(Key("fullscreen"), fullscreen ? 1 : 0);
  store.SetInt(Key("ads"), adsEnabled ? 1 : 0);
  store.SetInt(Key("reducedMotion"), reducedMotion ? 1 : 0);
  store.SetInt(Key("touchControls"), touchControls);
  for (const RebindableAction& a : Actions())
    for (InputSource source : {InputSource::Key, InputSource::PadButton}) {
      auto it = bindings.find(BindingKey(a, source));
      // The empty string overwrites an override saved earlier, which would otherwise return at the
      // next Load.
      store.SetString(Key("bind." + BindingKey(a, source)), it == bindings.end() ? "" : it->second);
    }
  if (!store.Flush()) Log::Warning("settings: the settings could not be written yet; the next change tries again");
}

const std::vector<RebindableAction>& PlayerSettings::Actions() {
  // Each command name must match one in Input::DefaultCommands, or a rebind finds nothing to
  // replace. The sign of the scale tells the two moveX actions apart.
  static const std::vector<RebindableAction> actions = {
      {"Move left", "moveX", -1}, {"Move right", "moveX", 1}, {"Jump", "jump", 1},   {"Down", "down", 1},
      {"Punch", "punch", 1},      {"Grab / throw", "grab", 1}, {"Block", "block", 1}, {"Roar", "roar", 1},
      {"Smash", "smash", 1},      {"Pause", "pause", 1},
  };
  return actions;
}

std::vector<InputCommand> PlayerSettings::Commands() const {
  std::vector<InputCommand> commands = Input::DefaultCommands();
  for (const RebindableAction& a : Actions())
    for (InputSource source : {InputSource::Key, InputSource::PadButton}) {
      auto it = bindings.find(BindingKey(a, source));
      if (it == bindings.end()) continue;
      for (InputCommand& c : commands) {
        if (c.name != a.command) continue;
        for (InputBinding& b : c.bindings)
          if (b.source == source && SameSign(b.scale, a.scale)) {
            // Only the first binding with this source and direction is replaced. If a command
            // lists "A" and then "Left" for one direction, rebinding to "Q" leaves "Q" and "Left".
            b.name = it->second;
            break;
          }
      }
    }
  return commands;
}

// Returns the first match, the same binding that Commands replaces, or an empty string if there is
// none. Each call builds the whole command list again.
std::string PlayerSettings::Bound(const RebindableAction& action, InputSource source) const {
  for (const InputCommand& c : Commands())
    if (c.name == action.command)
      for (const InputBinding& b : c.bindings)
        if (b.source == source && SameSign(b.scale, action.scale)) return b.name;
  return "";
}

// A refused name leaves the bindings as they were and puts the reason in `refusal`; success clears
// `refusal`.
bool PlayerSettings::Rebind(const RebindableAction& action, InputSource source, const std::string& name,
                            std::string& refusal) {
  const bool known = source == InputSource::Key
                         ? Input::IsKeyName(name)
                         : std::find(Input::PadButtonNames().begin(), Input::PadButtonNames().end(), name) !=
                               Input::PadButtonNames().end();
  if (!known) {
    refusal = "'" + name + "' cannot be bound";
    return false;
  }
  if (Reserved(source, name)) {
    refusal = name + " is kept for the menus";
    return false;
  }
  // Every binding of every other action counts, the second keys (arrows, Space) too.
  const std::vector<InputCommand> commands = Commands();
  for (const RebindableAction& other : Actions()) {
    // An action is not checked against itself, so choosing its present key again is accepted.
    // Comparing the sign as well keeps "Move right" in the check when "Move left" is rebound,
    // though both drive moveX.
    if (other.command == action.command && SameSign(other.scale, action.scale)) continue;
    for (const InputCommand& c : commands) {
      if (c.name != other.command) continue;
      for (const InputBinding& b : c.bindings)
        if (b.source == source && SameSign(b.scale, other.scale) && b.name == name) {
          refusal = name + " is already used by " + other.label;
          return false;
        }
    }
  }
  bindings[BindingKey(action, source)] = name;
  refusal.clear();
  return true;
}

}  // namespace tc
