#pragma once
// Named input commands and what drives them: keys, gamepad buttons and sticks, on-screen controls.
#include <string>
#include <vector>

#include "engine/core/serialize.h"

namespace tc {

/// Where a binding reads its value from.
enum class InputSource { Key, PadButton, PadAxis, ScreenButton, ScreenAxis };
TC_ENUM(InputSource, Key, PadButton, PadAxis, ScreenButton, ScreenAxis)

/// One source feeding a command. `name` is a key name ("Space"), a gamepad button ("A"), a
/// gamepad axis ("LeftX") or an on-screen control's name ("jump_button").
struct InputBinding {
  TC_RECORD(InputBinding)
  InputSource source = InputSource::Key;
  std::string name;
  /// What the source adds to an axis command when fully on (-1 for "left" keys). For a pad
  /// axis used as a button, the sign picks the direction that counts as pressed.
  float scale = 1;

  template <class D>
  static void Describe(D& d) {
    d.Field("source", &InputBinding::source);
    d.Field("name", &InputBinding::name);
    d.Field("scale", &InputBinding::scale);
  }
};

/// A named command ("jump", "moveX") and every binding that drives it.
struct InputCommand {
  TC_RECORD(InputCommand)
  std::string name;
  std::vector<InputBinding> bindings;

  template <class D>
  static void Describe(D& d) {
    d.Field("name", &InputCommand::name);
    d.Field("bindings", &InputCommand::bindings);
  }
};

}  // namespace tc
