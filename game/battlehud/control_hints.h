#pragma once
// The run's controls as the player uses them: the on-screen buttons while the screen is touched
// or clicked, the keys (from the binding table) while a keyboard or a pad is in use.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tc {

class SceneObject;
class Text;
class Input;

/// A caption on an on-screen button naming the key of its command.
struct KeyCaption {
  TC_RECORD(KeyCaption)
  Ref<Text> text;
  std::string command;

  template <class D>
  static void Describe(D& d) {
    d.Field("text", &KeyCaption::text);
    d.Field("command", &KeyCaption::command);
  }
};

/// The name a scene gives one of the binding table's commands (the arena's "grab" key kicks).
struct ActionLabel {
  TC_RECORD(ActionLabel)
  std::string command;
  std::string label;

  template <class D>
  static void Describe(D& d) {
    d.Field("command", &ActionLabel::command);
    d.Field("label", &ActionLabel::label);
  }
};

/// On the HUD. The first key or pad button hides `touchControls` (they cover the lower right of
/// the screen, where enemies, coins and buildings arrive) and shows `keyStrip`, a line of the keys;
/// the first touch or click on the screen brings the buttons back. The setting "touchControls"
/// (0 as used, 1 always shown, 2 never shown) overrides it, and `CycleTouchControls` (the pause
/// panel's button) steps through it. While the buttons show and keys are in use, each button's
/// caption names its key. `legend` (on the pause panel) always lists every action's key and pad
/// button. Keys and pad buttons are read from the player's binding table, so rebinding shows.
class ControlHints : public Component {
  TC_COMPONENT(ControlHints, Component)
  std::vector<Ref<SceneObject>> touchControls;
  std::vector<KeyCaption> keyCaptions;
  Ref<SceneObject> keyStrip;
  Ref<Text> keyStripText;
  Ref<Text> legend;
  Ref<Text> modeText;  // the pause panel's toggle, "TOUCH BUTTONS: AUTO" and so on
  /// Names that replace the binding table's for this HUD's commands in the legend and the strip.
  std::vector<ActionLabel> actionLabels;
  /// 0: shown while the screen is touched, hidden while keys are in use; 1: always; 2: never.
  int mode = 0;
  /// The player is on the keyboard or a pad (read by probes and tests).
  bool usingKeys = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("touchControls", &ControlHints::touchControls);
    d.Field("keyCaptions", &ControlHints::keyCaptions);
    d.Field("keyStrip", &ControlHints::keyStrip);
    d.Field("keyStripText", &ControlHints::keyStripText);
    d.Field("legend", &ControlHints::legend);
    d.Field("modeText", &ControlHints::modeText);
    d.Field("mode", &ControlHints::mode);
    d.Field("usingKeys", &ControlHints::usingKeys);
    d.Field("actionLabels", &ControlHints::actionLabels);
    d.Method("CycleTouchControls", &ControlHints::CycleTouchControls);
  }

  /// Reads the setting, writes the key texts, shows or hides the buttons.
  void FirstFrame() override;
  /// Notices the device in use; writes the key texts again after the bindings changed.
  void Frame() override;

  /// Auto, always, never, auto...; kept in the settings store.
  void CycleTouchControls();
  /// Whether the on-screen buttons show now.
  bool TouchControlsShown() const;

  /// The key (and pad button) names of `command`, as the player's binding table has them now:
  /// "P", "Space / W", "A D" for moving. Empty when nothing is bound.
  static std::string KeysOf(const std::string& command, bool withPad);

 private:
  void Apply();
  void WriteTexts();
  bool shown_ = true;
  bool applied_ = false;
  bool dirty_ = true;  // the texts need writing (first frame, a rebinding, a mode change)
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
