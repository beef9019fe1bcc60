#include "game/battlehud/control_hints.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/player_settings.h"
#include "engine/ui/text.h"

namespace tc {

TC_REGISTER_COMPONENT(ControlHints);

namespace {

// A pad in use: a button held or a stick pushed well off its centre.
bool PadInUse(const Input& input) {
  if (!input.AnyPad()) return false;  // the usual case, asked every frame
  for (const std::string& b : Input::PadButtonNames())
    if (input.PadButtonHeld(b)) return true;
  for (const std::string& a : Input::PadAxisNames())
    if (std::fabs(input.PadAxis(a)) > Input::kAxisPressThreshold) return true;
  return false;
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += sep;
    out += p;
  }
  return out;
}

}  // namespace

std::string ControlHints::KeysOf(const std::string& command, bool withPad) {
  const PlayerSettings& settings = PlayerSettings::Current();
  std::vector<std::string> keys, pads;
  for (const RebindableAction& a : PlayerSettings::Actions()) {
    if (a.command != command) continue;
    keys.push_back(settings.Bound(a, InputSource::Key));
    if (withPad) pads.push_back(settings.Bound(a, InputSource::PadButton));
  }
  std::string text = Join(keys, " ");
  if (withPad && !Join(pads, " ").empty()) text += " / pad " + Join(pads, " ");
  return text;
}

void ControlHints::FirstFrame() {
  mode = PlayerSettings::Current().touchControls;
  // A player who came here on the keyboard (the menu, RESTART by Enter) still is on it.
  usingKeys = world().System<Input>().KeysInUse();
  // Rebinding in the settings changes what the texts say; they are written again only then. The
  // settings panel may also change the touch-buttons mode while the run is paused.
  PlayerSettings::OnChanged().Add(*this, [this] {
    mode = PlayerSettings::Current().touchControls;
    dirty_ = true;
  });
  WriteTexts();
  Apply();
}

void ControlHints::Frame() {
  const Input& input = world().System<Input>();
  bool pointer = false;
  for (const PointerState& p : input.pointers()) pointer = pointer || p.pressed;
  if (pointer) usingKeys = false;
  else if (input.AnyKeyPressed() || PadInUse(input)) usingKeys = true;
  if (dirty_) WriteTexts();
  Apply();
}

bool ControlHints::TouchControlsShown() const {
  if (mode == 1) return true;
  if (mode == 2) return false;
  return !usingKeys;
}

void ControlHints::CycleTouchControls() {
  PlayerSettings::Current().touchControls = (mode + 1) % PlayerSettings::kTouchControlModes;
  PlayerSettings::Changed();  // kept in the settings store; the handler above takes the new mode
  WriteTexts();
  Apply();
}

void ControlHints::Apply() {
  const bool show = TouchControlsShown();
  if (!applied_ || show != shown_) {
    for (const Ref<SceneObject>& ref : touchControls)
      if (SceneObject* o = ref.Get()) o->SetActive(show);
    shown_ = show;
    applied_ = true;
  }
  // The keys on the buttons' faces while both are in use; a line of keys where the buttons were.
  for (const KeyCaption& c : keyCaptions)
    if (Text* t = c.text.Get(); t && t->object().activeSelf() != (show && usingKeys)) t->object().SetActive(show && usingKeys);
  // Not over a paused or finished run: its panels list the keys themselves.
  const bool strip = !show && usingKeys && Time::timeScale > 0;
  if (SceneObject* o = keyStrip.Get(); o && o->activeSelf() != strip) o->SetActive(strip);
}

void ControlHints::WriteTexts() {
  // One line per action, from the binding table as it stands (the settings may rebind).
  std::vector<std::string> lines, strip;
  std::string lastCommand;
  for (const RebindableAction& a : PlayerSettings::Actions()) {
    if (a.command == lastCommand) continue;  // "moveX" lists both directions on one line
    lastCommand = a.command;
    std::string label = a.command == "moveX" ? std::string("Move") : a.label;
    for (const ActionLabel& named : actionLabels)
      if (named.command == a.command) label = named.label;
    lines.push_back(label + ": " + KeysOf(a.command, true));
    strip.push_back(KeysOf(a.command, false) + " " + label);
  }
  dirty_ = false;
  const std::string text = Join(lines, "\n");
  if (Text* t = legend.Get()) t->SetText(text);
  if (Text* t = keyStripText.Get()) t->SetText(Join(strip, "   "));
  for (const KeyCaption& c : keyCaptions)
    if (Text* t = c.text.Get()) t->SetText(KeysOf(c.command, false));
  if (Text* t = modeText.Get()) t->SetText(std::string("TOUCH BUTTONS: ") + PlayerSettings::TouchControlsName(mode));
}

}  // namespace tc
