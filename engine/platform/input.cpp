/*
 * Turns raw key, pointer, gamepad and on-screen events into per-frame state and named commands.
 * The entry points only queue an event; BeginFrame clears the marks of the last frame, applies the
 * queue through Apply and then works out the commands, so queries change their answers there and
 * not when an event arrives. A press and release that arrive together are split over two frames,
 * so that a short tap is still seen as held for one. Names are turned into indexes by fixed
 * tables, and the state arrays are indexed the same way.
 */
#include "engine/platform/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/core/log.h"

namespace tc {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A name's place in this list is the key's index in the keyHeld_, keyPressed_ and keyReleased_
// arrays: A is 0, Z is 25, 0 is 26 and Space is 36.
std::vector<std::string> MakeKeyNames() {
  std::vector<std::string> k;
  for (char c = 'A'; c <= 'Z'; ++c) k.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) k.emplace_back(1, c);
  for (const char* n : {"Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End",
                        "PageUp", "PageDown", "Left", "Right", "Up", "Down", "LeftShift", "RightShift",
                        "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "Minus", "Equals", "LeftBracket",
                        "RightBracket", "Semicolon", "Apostrophe", "Comma", "Period", "Slash", "Backslash",
                        "Grave", "KeypadEnter", "KeypadPlus", "KeypadMinus"})
    k.emplace_back(n);
  for (int i = 1; i <= 12; ++i) k.push_back("F" + std::to_string(i));
  for (int i = 0; i <= 9; ++i) k.push_back("Keypad" + std::to_string(i));
  return k;
}

/// Looks names up in any letter case, with a few everyday aliases.
class NameTable {
 public:
  NameTable(std::vector<std::string> names, std::initializer_list<std::pair<const char*, const char*>> aliases)
      : names_(std::move(names)) {
    for (size_t i = 0; i < names_.size(); ++i) index_[Lower(names_[i])] = static_cast<int>(i);
    // An alias shares its target's index and is not added to names_, so Esc is found but reported
    // as Escape. The target must be a listed name, or at() throws.
    for (auto& [alias, target] : aliases) index_[Lower(alias)] = index_.at(Lower(target));
  }
  // Gives the position in names(), or -1 for an unknown name.
  int Find(std::string_view name) const {
    auto it = index_.find(Lower(name));
    return it == index_.end() ? -1 : it->second;
  }
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> index_;
};

const NameTable& Keys() {
  static const NameTable t(MakeKeyNames(), {{"Enter", "Return"}, {"Esc", "Escape"}, {"Spacebar", "Space"}});
  return t;
}
// The order here is the order of a pad's buttons array, as that of PadAxes is for its axes array.
const NameTable& PadButtons() {
  static const NameTable t({"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick",
                            "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"},
                           {});
  return t;
}
const NameTable& PadAxes() {
  static const NameTable t({"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"}, {});
  return t;
}

// Identity of a button-like source, for splitting a press and its release over two frames.
enum : uint64_t { kSrcKey = 1, kSrcPointer = 2, kSrcPad = 3, kSrcScreen = 4 };
// Packs three fields into one number: the kind from bit 60, a from bit 20 and b below it. They
// stay apart while a fits 32 bits and b fits 20. Button 3 of pad 1 gives 3 << 60, 1 << 20 and 3
// combined.
uint64_t SourceId(uint64_t kind, uint64_t a, uint64_t b) { return (kind << 60) ^ (a << 20) ^ b; }
uint64_t ScreenSourceId(std::string_view name) {
  // The shift frees the top four bits of a 64-bit hash for the kind, so no on-screen name can
  // match a key, pointer or pad source.
  return (kSrcScreen << 60) ^ (std::hash<std::string_view>{}(name) >> 4);
}
bool Contains(const std::vector<uint64_t>& v, uint64_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Rescales what lies beyond the dead zone so that the output grows from 0 instead of jumping. Were
// the zone 0.2, an input of 0.6 would give 0.4 / 0.8 = 0.5, and -0.6 would give -0.5.
float ApplyDeadZone(float v) {
  float a = std::fabs(v);
  if (a <= Input::kPadDeadZone) return 0;
  float scaled = std::min(1.0f, (a - Input::kPadDeadZone) / (1.0f - Input::kPadDeadZone));
  return v < 0 ? -scaled : scaled;
}

// Handlers that keep queueing from inside OnPointer must not hold the frame forever.
constexpr int kMaxApplyRounds = 16;

}  // namespace

Input::Input(World& world) {
  (void)world;
  // The arrays are sized from the name table, so an index that Find returns is in range for all
  // three.
  size_t n = Keys().names().size();
  keyHeld_.assign(n, 0);
  keyPressed_.assign(n, 0);
  keyReleased_.assign(n, 0);
  SetCommands(DefaultCommands());
}

bool Input::IsKeyName(std::string_view key) { return Keys().Find(key) >= 0; }
const std::vector<std::string>& Input::KeyNames() { return Keys().names(); }
const std::vector<std::string>& Input::PadButtonNames() { return PadButtons().names(); }
const std::vector<std::string>& Input::PadAxisNames() { return PadAxes().names(); }

// ---- queries ----

namespace {
// The log key holds the name, so each unknown name is warned about once, even when it is asked for
// every frame.
int KeyIndexOrWarn(std::string_view key) {
  int i = Keys().Find(key);
  if (i < 0) Log::WarningOnce("input-key:" + std::string(key), "unknown key name '" + std::string(key) + "'");
  return i;
}
}  // namespace

bool Input::KeyHeld(std::string_view key) const {
  int i = KeyIndexOrWarn(key);
  return i >= 0 && keyHeld_[static_cast<size_t>(i)];
}
bool Input::KeyPressed(std::string_view key) const {
  int i = KeyIndexOrWarn(key);
  return i >= 0 && keyPressed_[static_cast<size_t>(i)];
}
bool Input::KeyReleased(std::string_view key) const {
  int i = KeyIndexOrWarn(key);
  return i >= 0 && keyReleased_[static_cast<size_t>(i)];
}
const PointerState* Input::FindPointer(int id) const {
  for (const PointerState& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}
// The result points into pointers_ and must not be kept across a change to that list.
PointerState* Input::MutablePointer(int id) {
  for (PointerState& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}
// Does nothing for a pointer that is not in the list. The claim is part of the pointer's entry and
// goes when the entry is removed.
void Input::ClaimPointer(int id) {
  if (PointerState* p = MutablePointer(id)) p->claimed = true;
}
bool Input::IsPointerClaimed(int id) const {
  const PointerState* p = FindPointer(id);
  return p && p->claimed;
}

bool Input::PadButtonHeld(std::string_view button) const {
  // No pad, nothing held: skips the name's look-up, asked for every button every frame.
  if (pads_.empty()) return false;
  int i = PadButtons().Find(button);
  if (i < 0) return false;
  for (auto& [id, pad] : pads_)
    if (pad.buttons[static_cast<size_t>(i)]) return true;
  return false;
}
// Takes the value furthest from zero among all pads and keeps its sign: -0.7 on one pad and 0.4 on
// another give -0.7. No dead zone is applied here.
float Input::RawPadAxis(int axis) const {
  float best = 0;
  for (auto& [id, pad] : pads_) {
    float v = pad.axes[static_cast<size_t>(axis)];
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}
float Input::PadAxis(std::string_view axis) const {
  if (pads_.empty()) return 0.0f;
  int i = PadAxes().Find(axis);
  return i < 0 ? 0.0f : ApplyDeadZone(RawPadAxis(i));
}
bool Input::ScreenButtonHeld(std::string_view name) const {
  auto it = screenButtons_.find(name);
  return it != screenButtons_.end() && it->second;
}

// ---- entry points ----

void Input::Enqueue(Queued q) {
  if (recorder) {
    // Stays null for on-screen controls, which are therefore never handed to the recorder.
    Json e;
    switch (q.kind) {
      case QueuedKind::Key: e = {{"key", Keys().names()[static_cast<size_t>(q.index)]}, {"down", q.down}}; break;
      case QueuedKind::Pointer:
        e = {{"pointer", q.phase == PointerPhase::Down ? "down" : q.phase == PointerPhase::Move ? "move" : "up"},
             {"id", q.id}, {"pos", {q.position.x, q.position.y}}};
        break;
      case QueuedKind::PadButton:
        e = {{"pad", q.id}, {"button", PadButtons().names()[static_cast<size_t>(q.index)]}, {"down", q.down}};
        break;
      case QueuedKind::PadAxis:
        e = {{"pad", q.id}, {"axis", PadAxes().names()[static_cast<size_t>(q.index)]}, {"value", q.value}};
        break;
      case QueuedKind::PadRemoved: e = {{"pad", q.id}, {"removed", true}}; break;
      case QueuedKind::ReleaseAll: e = {{"releaseAll", true}}; break;
      case QueuedKind::ScreenButton:
      case QueuedKind::ScreenAxis: break;
    }
    if (!e.is_null()) recorder(e);
  }
  // Events are recorded above as they arrive. A deferred release is put back into queue_ directly
  // by BeginFrame and so is not recorded a second time.
  queue_.push_back(std::move(q));
}

void Input::PressKey(std::string_view key) {
  int i = KeyIndexOrWarn(key);
  if (i >= 0) Enqueue({.kind = QueuedKind::Key, .index = i, .down = true});
}
void Input::ReleaseKey(std::string_view key) {
  int i = KeyIndexOrWarn(key);
  if (i >= 0) Enqueue({.kind = QueuedKind::Key, .index = i, .down = false});
}
void Input::PointerDown(int id, Vec2 position) {
  Enqueue({.kind = QueuedKind::Pointer, .id = id, .phase = PointerPhase::Down, .position = position});
}
void Input::PointerMove(int id, Vec2 position) {
  Enqueue({.kind = QueuedKind::Pointer, .id = id, .phase = PointerPhase::Move, .position = position});
}
void Input::PointerUp(int id, Vec2 position) {
  Enqueue({.kind = QueuedKind::Pointer, .id = id, .phase = PointerPhase::Up, .position = position});
}
// Unlike PadButtonHeld, which answers false in silence, an unknown name is warned about here and
// the event is dropped.
void Input::SetPadButton(int pad, std::string_view button, bool down) {
  int i = PadButtons().Find(button);
  if (i < 0) {
    Log::WarningOnce("input-pad:" + std::string(button), "unknown gamepad button '" + std::string(button) + "'");
    return;
  }
  Enqueue({.kind = QueuedKind::PadButton, .index = i, .id = pad, .down = down});
}
void Input::SetPadAxis(int pad, std::string_view axis, float value) {
  int i = PadAxes().Find(axis);
  if (i < 0) {
    Log::WarningOnce("input-axis:" + std::string(axis), "unknown gamepad axis '" + std::string(axis) + "'");
    return;
  }
  Enqueue({.kind = QueuedKind::PadAxis, .index = i, .id = pad, .value = std::clamp(value, -1.0f, 1.0f)});
}
void Input::RemovePad(int pad) { Enqueue({.kind = QueuedKind::PadRemoved, .id = pad}); }
// On-screen names are free text with no table to check against, so a misspelt one is accepted and
// simply matches no binding.
void Input::SetScreenButton(std::string_view name, bool down) {
  Enqueue({.kind = QueuedKind::ScreenButton, .down = down, .name = std::string(name)});
}
void Input::SetScreenAxis(std::string_view name, float value) {
  Enqueue({.kind = QueuedKind::ScreenAxis, .value = std::clamp(value, -1.0f, 1.0f), .name = std::string(name)});
}
void Input::ReleaseAll() { Enqueue({.kind = QueuedKind::ReleaseAll}); }

// ---- the frame ----

void Input::RaisePointer(PointerEvent e) {
  OnInterfacePointer.Raise(e);
  e.claimed = IsPointerClaimed(e.id);
  OnPointer.Raise(e);
}

void Input::BeginFrame() {
  std::fill(keyPressed_.begin(), keyPressed_.end(), 0);
  keysPressed_ = 0;
  std::fill(keyReleased_.begin(), keyReleased_.end(), 0);
  // A released pointer stays listed for the rest of its frame so that queries can see the release;
  // it goes only now.
  std::erase_if(pointers_, [](const PointerState& p) { return p.released; });
  for (PointerState& p : pointers_) {
    p.pressed = false;
    p.frameDelta = {};
  }
  // Emptied each frame, so a release held back last frame no longer finds its press here and goes
  // through.
  pressedThisFrame_.clear();

  std::vector<Queued> deferred;
  std::vector<uint64_t> deferredSources;
  // Pointer handlers may queue more input while a batch is applied; further rounds take it in
  // within the same frame. What is left after the last round waits for the next frame.
  for (int round = 0; round < kMaxApplyRounds && !queue_.empty(); ++round) {
    std::vector<Queued> batch;
    // Swapping gives the loop a list of its own, so handlers can append to queue_ safely during
    // it.
    batch.swap(queue_);
    for (const Queued& q : batch) Apply(q, deferred, deferredSources);
  }
  // Split-off releases go first next frame, ahead of anything that arrives meanwhile.
  deferred.insert(deferred.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
  queue_ = std::move(deferred);

  // Comes last, so commands are worked out from the state after every event of the frame.
  UpdateCommands();
}

void Input::Apply(const Queued& q, std::vector<Queued>& deferred, std::vector<uint64_t>& deferredSources) {
  // Set even for an event that turns out to change nothing; the cost is one full pass of
  // UpdateCommands.
  statesChanged_ = true;
  // Once one event of a source is held back, its later ones must follow, or they would overtake
  // it. For down, up, down in one frame, the first press applies now, and the release and second
  // press apply in that order next frame.
  auto defer = [&](uint64_t src) {
    if (!Contains(deferredSources, src)) deferredSources.push_back(src);
    deferred.push_back(q);
  };
  // A press and release pair of one source, both arriving for this frame: the release waits.
  auto pressRelease = [&](uint64_t src, bool down, bool& held, auto onPress, auto onRelease) {
    if (Contains(deferredSources, src)) return defer(src);
    if (down) {
      // A repeated down of something already held, such as a key's auto-repeat, is not a new
      // press.
      if (held) return;
      held = true;
      pressedThisFrame_.push_back(src);
      onPress();
    } else {
      if (!held) return;
      // Pressed in this same frame: releasing now would leave held false before any query could
      // see it true.
      if (Contains(pressedThisFrame_, src)) return defer(src);
      held = false;
      onRelease();
    }
  };

  switch (q.kind) {
    case QueuedKind::Key: {
      size_t i = static_cast<size_t>(q.index);
      bool held = keyHeld_[i] != 0;
      pressRelease(SourceId(kSrcKey, 0, i), q.down, held, [&] {
        // Counts keys and not presses: a key already marked this frame adds nothing.
        keysPressed_ += keyPressed_[i] == 0;
        keyPressed_[i] = 1;
      }, [&] { keyReleased_[i] = 1; });
      // pressRelease works on a local bool, and its result is stored back here. A deferred event
      // leaves it as it was.
      keyHeld_[i] = held ? 1 : 0;
      // A key press clears padInUse_ and sets keysInUse_. Pad input sets both, and a new pointer
      // press clears only keysInUse_.
      if (q.down) {
        padInUse_ = false;
        keysInUse_ = true;
      }
      break;
    }
    case QueuedKind::Pointer: {
      // The cast to 32 bits keeps a negative id from spreading its sign into the bits of the kind.
      uint64_t src = SourceId(kSrcPointer, static_cast<uint32_t>(q.id), 0);
      // Done before any early return, so the mouse position also follows moves with no button
      // pressed and events that are deferred.
      if (q.id == kMousePointer) mousePosition_ = q.position;
      if (Contains(deferredSources, src)) return defer(src);
      PointerState* p = MutablePointer(q.id);
      PointerEvent e{q.id, q.phase, q.position, {}};
      if (q.phase == PointerPhase::Down) {
        if (p && p->released) return defer(src);  // the same id pressed again within the frame
        if (p) {
          e.phase = PointerPhase::Move;  // a second press of a held pointer is only a move
        } else {
          // Added before the event is raised, because RaisePointer looks the claim up in this list
          // and handlers may claim the pointer.
          pointers_.push_back({q.id, q.position, q.position, {}, true, true, false, false});
          keysInUse_ = false;
          pressedThisFrame_.push_back(src);
          RaisePointer(e);
          return;
        }
      }
      if (!p || !p->down) return;  // moves and releases of a pointer that is not pressed
      // Same rule as for keys: a tap that starts and ends within one frame keeps its release for
      // the next.
      if (e.phase == PointerPhase::Up && Contains(pressedThisFrame_, src)) return defer(src);
      e.delta = q.position - p->position;
      // Sums the moves of the frame: steps of 3 and 2 along x leave a frameDelta of 5, while each
      // event carries only its own step.
      p->frameDelta += e.delta;
      p->position = q.position;
      if (e.phase == PointerPhase::Up) {
        p->down = false;
        // The entry is only marked here. It must outlive RaisePointer, and a new press of the same
        // id waits until BeginFrame has removed it.
        p->released = true;
      }
      RaisePointer(e);
      break;
    }
    case QueuedKind::PadButton: {
      // The first event of an unknown pad creates its entry, with no separate call to add one.
      Pad& pad = pads_[q.id];
      size_t i = static_cast<size_t>(q.index);
      bool held = pad.buttons[i];
      pressRelease(SourceId(kSrcPad, static_cast<uint32_t>(q.id), i), q.down, held, [] {}, [] {});
      pad.buttons[i] = held;
      if (q.down) padInUse_ = keysInUse_ = true;
      break;
    }
    case QueuedKind::PadAxis:
      pads_[q.id].axes[static_cast<size_t>(q.index)] = q.value;
      // Only a deflection of half or more marks the pad as in use, so a slightly drifting stick
      // does not.
      if (std::abs(q.value) >= 0.5f) padInUse_ = keysInUse_ = true;
      break;
    case QueuedKind::PadRemoved:
      // The pad's held buttons and axes vanish with it, without releases of their own; commands
      // bound to them fall back when UpdateCommands runs next.
      pads_.erase(q.id);
      break;
    case QueuedKind::ScreenButton: {
      // Only held buttons are kept in the map, so a missing name means not pressed. Resting
      // on-screen axes are left out in the same way.
      bool held = ScreenButtonHeld(q.name);
      pressRelease(ScreenSourceId(q.name), q.down, held, [] {}, [] {});
      if (held) screenButtons_[q.name] = true;
      else screenButtons_.erase(q.name);
      break;
    }
    case QueuedKind::ScreenAxis:
      if (q.value == 0.0f) screenAxes_.erase(q.name);
      else screenAxes_[q.name] = q.value;
      break;
    case QueuedKind::ReleaseAll: {
      std::vector<Queued> ups;
      // The releases are gathered first and applied afterwards, because Apply changes the very
      // containers being walked. Going through Apply also raises the pointer events and defers the
      // release of anything pressed this frame.
      ApplyReleaseAll(ups);
      for (const Queued& u : ups) Apply(u, deferred, deferredSources);
      break;
    }
  }
}

void Input::ApplyReleaseAll(std::vector<Queued>& out) {
  statesChanged_ = true;
  for (size_t i = 0; i < keyHeld_.size(); ++i)
    if (keyHeld_[i]) out.push_back({.kind = QueuedKind::Key, .index = static_cast<int>(i), .down = false});
  for (const PointerState& p : pointers_)
    if (p.down)
      out.push_back({.kind = QueuedKind::Pointer, .id = p.id, .phase = PointerPhase::Up, .position = p.position});
  for (auto& [id, pad] : pads_) {
    for (size_t i = 0; i < pad.buttons.size(); ++i)
      if (pad.buttons[i])
        out.push_back({.kind = QueuedKind::PadButton, .index = static_cast<int>(i), .id = id, .down = false});
    // Axes have no press and release to split, so they are zeroed at once and queue nothing.
    pad.axes.fill(0);
  }
  for (auto& [name, held] : screenButtons_)
    if (held) out.push_back({.kind = QueuedKind::ScreenButton, .down = false, .name = name});
  screenAxes_.clear();
}

// ---- commands ----

bool Input::Resolve(std::string_view command, const InputBinding& in, ResolvedBinding& out) const {
  // The index stays -1 for on-screen sources, which are looked up by name each time they are read.
  out = {in.source, -1, in.name, in.scale};
  const char* what = nullptr;
  switch (in.source) {
    case InputSource::Key:
      out.index = Keys().Find(in.name);
      what = "key";
      break;
    case InputSource::PadButton:
      out.index = PadButtons().Find(in.name);
      what = "gamepad button";
      break;
    case InputSource::PadAxis:
      out.index = PadAxes().Find(in.name);
      what = "gamepad axis";
      break;
    case InputSource::ScreenButton:
    case InputSource::ScreenAxis:
      if (!in.name.empty()) return true;
      Log::Warning("input command '{}': an on-screen binding needs a name", command);
      return false;
  }
  // An index below zero must never get into a binding, since BindingHeld and RawPadAxis use it
  // without a check.
  if (out.index >= 0) return true;
  Log::Warning("input command '{}': unknown {} '{}'", command, what, in.name);
  return false;
}

void Input::SetCommands(const std::vector<InputCommand>& commands) {
  statesChanged_ = true;
  commands_.clear();
  // Needed even though CommandFor also reports changes: with an empty list nothing is added, and
  // cached indexes would point into a cleared vector.
  CommandsChanged();
  for (const InputCommand& c : commands) {
    if (c.name.empty()) {
      Log::Warning("an input command has no name; its bindings are ignored");
      continue;
    }
    // Two entries with the same name end up as one command with the bindings of both. A command
    // whose bindings all fail to resolve still exists and is never held.
    Command& cmd = CommandFor(c.name);
    for (const InputBinding& b : c.bindings) {
      ResolvedBinding r;
      if (Resolve(c.name, b, r)) cmd.bindings.push_back(std::move(r));
    }
  }
}

void Input::Bind(std::string_view command, const InputBinding& binding) {
  ResolvedBinding r;
  // The command is created only if the binding resolves, so a bad one does not leave an empty
  // command behind.
  if (Resolve(command, binding, r)) CommandFor(command).bindings.push_back(std::move(r));
  statesChanged_ = true;
}

void Input::ClearCommands() {
  commands_.clear();
  CommandsChanged();
  statesChanged_ = true;
}

// The counter is shared by all Input objects, so no two command lists have the same version, and a
// CommandName resolved against one Input is looked up again when used with another.
void Input::CommandsChanged() {
  static uint64_t last = 0;
  commandsVersion_ = ++last;
}

// The reference is good only until another command is added, which may move the vector's elements.
Input::Command& Input::CommandFor(std::string_view name) {
  for (Command& c : commands_)
    if (c.name == name) return c;
  commands_.push_back({std::string(name), {}, false, false, 0});
  // A new command also outdates cached failures: a CommandName that remembered -1 has to search
  // again.
  CommandsChanged();
  return commands_.back();
}

const Input::Command* Input::FindCommand(std::string_view name) const {
  for (const Command& c : commands_)
    if (c.name == name) return &c;
  Log::WarningOnce("input-command:" + std::string(name), "unknown input command '" + std::string(name) + "'");
  return nullptr;
}

const Input::Command* Input::FindCommand(const CommandName& name) const {
  // The name is searched for only when the command list has changed since the last look-up;
  // otherwise the cached index is used. A name that was not found is cached as -1, so it costs no
  // search either.
  if (name.commands_ != commandsVersion_) {
    const Command* c = FindCommand(name.name_);
    name.index_ = c ? static_cast<int>(c - commands_.data()) : -1;
    name.commands_ = commandsVersion_;
  }
  return name.index_ < 0 ? nullptr : &commands_[static_cast<size_t>(name.index_)];
}

// Asks without the warning that FindCommand logs for an unknown name.
bool Input::HasCommand(std::string_view command) const {
  return std::any_of(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == command; });
}

bool Input::BindingHeld(const ResolvedBinding& b) const {
  switch (b.source) {
    case InputSource::Key:
      return keyHeld_[static_cast<size_t>(b.index)] != 0;
    case InputSource::PadButton:
      for (auto& [id, pad] : pads_)
        if (pad.buttons[static_cast<size_t>(b.index)]) return true;
      return false;
    case InputSource::PadAxis:
      // Only the sign of the scale counts here, choosing the direction. With a scale of -1, an
      // axis at -0.8 is compared as 0.8, and one at 0.8 as -0.8, which is not held. The dead zone
      // plays no part.
      return RawPadAxis(b.index) * (b.scale < 0 ? -1.0f : 1.0f) >= kAxisPressThreshold;
    case InputSource::ScreenButton:
      return ScreenButtonHeld(b.name);
    case InputSource::ScreenAxis: {
      auto it = screenAxes_.find(b.name);
      return it != screenAxes_.end() && it->second * (b.scale < 0 ? -1.0f : 1.0f) >= kAxisPressThreshold;
    }
  }
  return false;
}

float Input::BindingAxis(const ResolvedBinding& b) const {
  switch (b.source) {
    case InputSource::PadAxis:
      return ApplyDeadZone(RawPadAxis(b.index)) * b.scale;
    case InputSource::ScreenAxis: {
      auto it = screenAxes_.find(b.name);
      return it == screenAxes_.end() ? 0.0f : it->second * b.scale;
    }
    default:
      return BindingHeld(b) ? b.scale : 0.0f;
  }
}

void Input::UpdateCommands() {
  // Most frames change no key, button or control: every command holds as it did.
  if (!statesChanged_) {
    // Without this, a command pressed last frame would keep answering as pressed, since that means
    // held now and not held before.
    for (Command& c : commands_) c.wasHeld = c.held;
    return;
  }
  statesChanged_ = false;
  for (Command& c : commands_) {
    // Saved before held is worked out again; pressed and released are the difference between the
    // two.
    c.wasHeld = c.held;
    c.held = false;
    float sum = 0;
    for (const ResolvedBinding& b : c.bindings) {
      const bool held = BindingHeld(b);
      c.held = c.held || held;
      // A button's axis is its scale while held (as BindingAxis answers), without asking twice.
      const bool analogue = b.source == InputSource::PadAxis || b.source == InputSource::ScreenAxis;
      sum += analogue ? BindingAxis(b) : (held ? b.scale : 0.0f);
    }
    // Opposite bindings cancel: with A and D held, moveX is -1 + 1 = 0 though the command counts
    // as held. D and Right together give 2, clamped to 1.
    c.axis = std::clamp(sum, -1.0f, 1.0f);
  }
}

bool Input::CommandHeld(std::string_view command) const {
  const Command* c = FindCommand(command);
  return c && c->held;
}
// Judged for the command as a whole: pressing Space while W already holds jump is not a new press,
// and letting go of one of them is not a release.
bool Input::CommandPressed(std::string_view command) const {
  const Command* c = FindCommand(command);
  return c && c->held && !c->wasHeld;
}
bool Input::CommandReleased(std::string_view command) const {
  const Command* c = FindCommand(command);
  return c && !c->held && c->wasHeld;
}
float Input::CommandAxis(std::string_view command) const {
  const Command* c = FindCommand(command);
  return c ? c->axis : 0.0f;
}
// The CommandName forms answer as the string ones do, but skip the search by name while the
// command list stays the same.
bool Input::CommandHeld(const CommandName& command) const {
  const Command* c = FindCommand(command);
  return c && c->held;
}
bool Input::CommandPressed(const CommandName& command) const {
  const Command* c = FindCommand(command);
  return c && c->held && !c->wasHeld;
}
float Input::CommandAxis(const CommandName& command) const {
  const Command* c = FindCommand(command);
  return c ? c->axis : 0.0f;
}

std::vector<InputCommand> Input::DefaultCommands() {
  using S = InputSource;
  auto cmd = [](const char* name, std::vector<InputBinding> b) { return InputCommand{name, std::move(b)}; };
  // One input may serve several commands: Escape drives both pause and back, and the pad's A both
  // jump and submit, so it is up to the reader which one applies. The scale gives the direction:
  // uiUp takes LeftY with -1, so a negative LeftY means up.
  return {
      cmd("moveX", {{S::Key, "A", -1}, {S::Key, "D", 1}, {S::Key, "Left", -1}, {S::Key, "Right", 1},
                    {S::PadAxis, "LeftX", 1}, {S::PadButton, "DPadLeft", -1}, {S::PadButton, "DPadRight", 1},
                    {S::ScreenAxis, "moveX", 1}}),
      cmd("jump", {{S::Key, "W", 1}, {S::Key, "Space", 1}, {S::Key, "Up", 1}, {S::PadButton, "A", 1},
                   {S::ScreenButton, "jump", 1}}),
      cmd("down", {{S::Key, "S", 1}, {S::Key, "Down", 1}, {S::PadButton, "DPadDown", 1},
                   {S::ScreenButton, "down", 1}}),
      cmd("punch", {{S::Key, "P", 1}, {S::PadButton, "X", 1}, {S::ScreenButton, "punch", 1}}),
      cmd("grab", {{S::Key, "O", 1}, {S::PadButton, "Y", 1}, {S::ScreenButton, "grab", 1}}),
      cmd("block", {{S::Key, "L", 1}, {S::PadButton, "LeftShoulder", 1}, {S::ScreenButton, "block", 1}}),
      cmd("roar", {{S::Key, "K", 1}, {S::PadButton, "B", 1}, {S::ScreenButton, "roar", 1}}),
      cmd("smash", {{S::Key, "Q", 1}, {S::PadButton, "RightShoulder", 1}, {S::ScreenButton, "smash", 1}}),
      cmd("pause", {{S::Key, "Escape", 1}, {S::PadButton, "Start", 1}, {S::ScreenButton, "pause", 1}}),
      cmd("submit", {{S::Key, "Return", 1}, {S::Key, "KeypadEnter", 1}, {S::PadButton, "A", 1}}),
      // Menu focus: arrows and WASD, the d-pad and the left stick; Escape or B goes back.
      cmd("uiUp", {{S::Key, "Up", 1}, {S::Key, "W", 1}, {S::PadButton, "DPadUp", 1}, {S::PadAxis, "LeftY", -1}}),
      cmd("uiDown", {{S::Key, "Down", 1}, {S::Key, "S", 1}, {S::PadButton, "DPadDown", 1}, {S::PadAxis, "LeftY", 1}}),
      cmd("uiLeft", {{S::Key, "Left", 1}, {S::Key, "A", 1}, {S::PadButton, "DPadLeft", 1}, {S::PadAxis, "LeftX", -1}}),
      cmd("uiRight", {{S::Key, "Right", 1}, {S::Key, "D", 1}, {S::PadButton, "DPadRight", 1}, {S::PadAxis, "LeftX", 1}}),
      cmd("back", {{S::Key, "Escape", 1}, {S::Key, "Backspace", 1}, {S::PadButton, "B", 1}}),
  };
}

}  // namespace tc
