#pragma once
// Keyboard, pointer (mouse and touch), gamepad and on-screen controls, read once per frame,
// with named commands on top. Knows nothing of SDL: the window and scripted input feed it.
#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/platform/input_binding.h"

namespace tc {

/// Stage of a pointer's press.
enum class PointerPhase { Down, Move, Up };

/// One pointer happening, in logical screen pixels (origin top left, y down).
struct PointerEvent {
  int id = 0;  ///< Input::kMousePointer for the mouse, 1 and up for touch fingers
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;
  Vec2 delta;  ///< movement since the previous event of this pointer, in logical pixels
  bool claimed = false;  ///< an interface widget took this pointer's press (OnPointer only)
};

/// A pointer that is pressed, or was released this frame.
struct PointerState {
  int id = 0;
  Vec2 position;       ///< logical pixels
  Vec2 startPosition;  ///< where the press began
  Vec2 frameDelta;     ///< movement during this frame
  bool down = false;
  bool pressed = false;   ///< went down this frame
  bool released = false;  ///< went up this frame
  bool claimed = false;   ///< an interface widget took this press; the world behind ignores it
};

/// Input state of the frame. Entry points queue what happened; BeginFrame applies it, so
/// every reader in a frame sees the same state and pressed/released flags last one frame.
/// A press and its release that arrive before the same frame are split over two frames, so
/// a quick tap is never lost to held-state readers.
class Input : public WorldSystem {
 public:
  static constexpr int kMousePointer = 0;
  /// Stick travel ignored around the centre, as a fraction of full travel.
  static constexpr float kPadDeadZone = 0.25f;
  /// Stick travel at which a pad axis bound as a button counts as pressed.
  static constexpr float kAxisPressThreshold = 0.5f;

  explicit Input(World& world);
  /// Runs before every other system, so widgets see this frame's pointers.
  int Order() const override { return -1000; }
  /// Applies the queued happenings, raises OnPointer for each, then updates the commands.
  void BeginFrame() override;

  // Keyboard, by our key names ("A", "Space", "Left", "F11", "3"...; any letter case).
  bool KeyHeld(std::string_view key) const;
  bool KeyPressed(std::string_view key) const;
  bool KeyReleased(std::string_view key) const;
  bool AnyKeyPressed() const { return keysPressed_ > 0; }

  // Pointers.
  /// Pressed pointers, and those released this frame, in order of their press.
  const std::vector<PointerState>& pointers() const { return pointers_; }
  const PointerState* FindPointer(int id) const;
  /// Where the mouse was last seen, pressed or not, in logical pixels.
  Vec2 mousePosition() const { return mousePosition_; }
  /// Marks a pointer's press as taken by an interface widget until it is released.
  void ClaimPointer(int id);
  bool IsPointerClaimed(int id) const;
  /// Raised in BeginFrame for every pointer press, drag and release, in arrival order, after
  /// OnInterfacePointer: a press a widget took arrives marked `claimed`.
  Event<const PointerEvent&> OnPointer;
  /// Raised just before OnPointer for the interface, which claims what lands on a widget, so
  /// the world hears of every claim whichever subscribed first.
  Event<const PointerEvent&> OnInterfacePointer;

  // Gamepads (all connected pads merged).
  bool PadButtonHeld(std::string_view button) const;
  /// The axis of the pad pushed furthest, -1..1 (sticks: +x right, +y down), dead zone applied.
  float PadAxis(std::string_view axis) const;
  /// The player last used a gamepad (a button pressed or a stick pushed past half travel) rather
  /// than the keyboard, and that pad is still there; prompts then name pad buttons.
  bool PadInUse() const { return padInUse_ && !pads_.empty(); }
  /// Whether any pad is there at all (without one, no pad button is held and every axis is 0).
  bool AnyPad() const { return !pads_.empty(); }
  /// The player last pressed a key or a pad button (or pushed a stick past half travel) rather
  /// than touching or clicking the screen. Kept across scene loads, so a new scene's on-screen
  /// controls know at once which the player is using.
  bool KeysInUse() const { return keysInUse_; }

  // On-screen controls.
  bool ScreenButtonHeld(std::string_view name) const;

  // Commands.
  /// Replaces every command. Bindings that name an unknown key, pad button or axis are logged and dropped.
  void SetCommands(const std::vector<InputCommand>& commands);
  /// Adds one binding to a command, creating the command if needed.
  void Bind(std::string_view command, const InputBinding& binding);
  void ClearCommands();
  bool HasCommand(std::string_view command) const;
  bool CommandHeld(std::string_view command) const;
  bool CommandPressed(std::string_view command) const;
  bool CommandReleased(std::string_view command) const;
  /// Sum of the command's bindings, clamped to -1..1.
  float CommandAxis(std::string_view command) const;
  /// A command name whose place among the commands is kept until the commands change, for
  /// code that reads the same commands every frame (a name search compares strings).
  class CommandName {
   public:
    explicit constexpr CommandName(std::string_view name) : name_(name) {}

   private:
    friend class Input;
    std::string_view name_;
    mutable uint64_t commands_ = 0;  // the commands' version the place was found in; 0: never
    mutable int index_ = -1;         // -1: no such command
  };
  bool CommandHeld(const CommandName& command) const;
  bool CommandPressed(const CommandName& command) const;
  float CommandAxis(const CommandName& command) const;
  /// Keyboard, gamepad and on-screen defaults for the hero and the menus.
  static std::vector<InputCommand> DefaultCommands();

  // Entry points: headless input files, the window's event translation and on-screen widgets.
  // Each takes effect at the next BeginFrame (or in the current one when called during it).
  void PressKey(std::string_view key);
  void ReleaseKey(std::string_view key);
  void PointerDown(int id, Vec2 position);
  void PointerMove(int id, Vec2 position);
  void PointerUp(int id, Vec2 position);
  void SetPadButton(int pad, std::string_view button, bool down);
  void SetPadAxis(int pad, std::string_view axis, float value);
  /// A pad went away: whatever it held is released.
  void RemovePad(int pad);
  void SetScreenButton(std::string_view name, bool down);
  void SetScreenAxis(std::string_view name, float value);
  /// Releases every key, pointer, pad button and on-screen control (focus lost).
  void ReleaseAll();

  /// Hears every happening from outside the world as it is queued (keys, pointers, pads,
  /// release-all; not on-screen controls, which widgets make from pointers), in the form of a
  /// headless input file's event. Replays record through it.
  std::function<void(const Json& event)> recorder;

  static bool IsKeyName(std::string_view key);
  static const std::vector<std::string>& KeyNames();
  static const std::vector<std::string>& PadButtonNames();
  static const std::vector<std::string>& PadAxisNames();

 private:
  enum class QueuedKind : uint8_t { Key, Pointer, PadButton, PadAxis, PadRemoved, ScreenButton, ScreenAxis, ReleaseAll };
  /// One happening waiting for BeginFrame.
  struct Queued {
    QueuedKind kind = QueuedKind::Key;
    int index = 0;  // key, pad button or pad axis index
    int id = 0;     // pointer id or pad id
    bool down = false;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position{};
    float value = 0;
    std::string name{};  // on-screen control
  };
  static constexpr size_t kPadButtonCount = 15;
  static constexpr size_t kPadAxisCount = 6;
  struct Pad {
    std::array<bool, kPadButtonCount> buttons{};
    std::array<float, kPadAxisCount> axes{};
  };
  struct ResolvedBinding {
    InputSource source = InputSource::Key;
    int index = -1;  // key, pad button or pad axis index; -1 for on-screen names
    std::string name;
    float scale = 1;
  };
  struct Command {
    std::string name;
    std::vector<ResolvedBinding> bindings;
    bool held = false;
    bool wasHeld = false;
    float axis = 0;
  };

  void Enqueue(Queued q);
  void Apply(const Queued& q, std::vector<Queued>& deferred, std::vector<uint64_t>& deferredSources);
  void ApplyReleaseAll(std::vector<Queued>& out);
  void UpdateCommands();
  bool BindingHeld(const ResolvedBinding& b) const;
  float BindingAxis(const ResolvedBinding& b) const;
  const Command* FindCommand(std::string_view name) const;
  const Command* FindCommand(const CommandName& name) const;
  /// A version no other list of commands of any Input has had: a kept place names its list.
  void CommandsChanged();
  Command& CommandFor(std::string_view name);
  bool Resolve(std::string_view command, const InputBinding& in, ResolvedBinding& out) const;
  float RawPadAxis(int axis) const;
  PointerState* MutablePointer(int id);
  /// The interface first, then the world, with the claim the interface made.
  void RaisePointer(PointerEvent e);

  std::vector<Queued> queue_;
  std::vector<uint64_t> pressedThisFrame_;  // button-like sources that went down this frame

  std::vector<uint8_t> keyHeld_, keyPressed_, keyReleased_;
  int keysPressed_ = 0;  // keys set in keyPressed_ (asked every frame by the hints)
  std::vector<PointerState> pointers_;
  Vec2 mousePosition_;
  std::map<int, Pad> pads_;
  bool padInUse_ = false;
  bool keysInUse_ = false;
  std::map<std::string, bool, std::less<>> screenButtons_;
  std::map<std::string, float, std::less<>> screenAxes_;
  std::vector<Command> commands_;
  uint64_t commandsVersion_ = 0;
  bool statesChanged_ = true;  // a source or a binding changed since the commands were read
};

}  // namespace tc
