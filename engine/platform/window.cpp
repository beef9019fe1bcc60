/*
 * Runs the SDL window for the game loop: Open starts SDL and creates the window and renderer,
 * PollEvents turns queued SDL events into calls on Input, and Present shows a frame and measures
 * its time. They share one State, which holds the SDL handles, the open gamepads, the
 * touch-to-pointer map and the focus, fullscreen and quit flags. Until Open succeeds, PollEvents
 * returns false and Present does nothing. Close takes things down in the reverse of the order in
 * which Open built them.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/platform/input.h"

namespace tc {
namespace {

/// Our key name for a physical key (scancodes, so W A S D sit in the same place on every layout).
const char* KeyNameOf(SDL_Scancode sc) {
  // The tables are indexed by the distance from the first scancode of a range, so their order must
  // match SDL's: SDL_SCANCODE_C minus SDL_SCANCODE_A is 2, which gives "C".
  static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  // SDL numbers the digit row 1 to 9 and then 0, so "0" comes last and the range test runs from 1
  // up to 0; the keypad digits follow the same order.
  static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  static const char* const kF[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  static const char* const kPad[] = {"Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5",
                                     "Keypad6", "Keypad7", "Keypad8", "Keypad9", "Keypad0"};
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetters[sc - SDL_SCANCODE_A];
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return kDigits[sc - SDL_SCANCODE_1];
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return kF[sc - SDL_SCANCODE_F1];
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) return kPad[sc - SDL_SCANCODE_KP_1];
  switch (sc) {
    case SDL_SCANCODE_SPACE: return "Space";
    case SDL_SCANCODE_RETURN: return "Return";
    case SDL_SCANCODE_ESCAPE: return "Escape";
    case SDL_SCANCODE_TAB: return "Tab";
    case SDL_SCANCODE_BACKSPACE: return "Backspace";
    case SDL_SCANCODE_DELETE: return "Delete";
    case SDL_SCANCODE_INSERT: return "Insert";
    case SDL_SCANCODE_HOME: return "Home";
    case SDL_SCANCODE_END: return "End";
    case SDL_SCANCODE_PAGEUP: return "PageUp";
    case SDL_SCANCODE_PAGEDOWN: return "PageDown";
    case SDL_SCANCODE_LEFT: return "Left";
    case SDL_SCANCODE_RIGHT: return "Right";
    case SDL_SCANCODE_UP: return "Up";
    case SDL_SCANCODE_DOWN: return "Down";
    case SDL_SCANCODE_LSHIFT: return "LeftShift";
    case SDL_SCANCODE_RSHIFT: return "RightShift";
    case SDL_SCANCODE_LCTRL: return "LeftCtrl";
    case SDL_SCANCODE_RCTRL: return "RightCtrl";
    case SDL_SCANCODE_LALT: return "LeftAlt";
    case SDL_SCANCODE_RALT: return "RightAlt";
    case SDL_SCANCODE_MINUS: return "Minus";
    case SDL_SCANCODE_EQUALS: return "Equals";
    case SDL_SCANCODE_LEFTBRACKET: return "LeftBracket";
    case SDL_SCANCODE_RIGHTBRACKET: return "RightBracket";
    case SDL_SCANCODE_SEMICOLON: return "Semicolon";
    case SDL_SCANCODE_APOSTROPHE: return "Apostrophe";
    case SDL_SCANCODE_COMMA: return "Comma";
    case SDL_SCANCODE_PERIOD: return "Period";
    case SDL_SCANCODE_SLASH: return "Slash";
    case SDL_SCANCODE_BACKSLASH: return "Backslash";
    case SDL_SCANCODE_GRAVE: return "Grave";
    case SDL_SCANCODE_KP_ENTER: return "KeypadEnter";
    case SDL_SCANCODE_KP_PLUS: return "KeypadPlus";
    case SDL_SCANCODE_KP_MINUS: return "KeypadMinus";
    // A null name means the key is not mapped, and PollEvents drops its events.
    default: return nullptr;
  }
}

// Buttons without a name here give null, and PollEvents then leaves Input untouched.
const char* PadButtonNameOf(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LeftStick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "RightStick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "DPadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DPadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "DPadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "DPadRight";
    default: return nullptr;
  }
}

const char* PadAxisNameOf(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "LeftX";
    case SDL_CONTROLLER_AXIS_LEFTY: return "LeftY";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "RightX";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "RightY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LeftTrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RightTrigger";
    default: return nullptr;
  }
}

// Open and Close pass this same mask, because SDL counts each subsystem's starts and stops and the
// two must balance.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Needs video to be started first: SDL reports no current driver before that, and the answer is
// then false.
bool IsHeadlessVideoDriver() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d && (std::strcmp(d, "dummy") == 0 || std::strcmp(d, "offscreen") == 0);
}

}  // namespace

struct GameWindow::State {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Records that the start succeeded, so Close stops only what Open started, even when Open fails
  // halfway.
  bool videoInitialised = false;
  bool padsInitialised = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads;  // by instance id
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;  // to our pointer ids
  bool focused = true;
  bool fullscreen = false;
  // Stays set once the player asks to quit; only a fresh Open clears it.
  bool quit = false;
  // Performance counter value from which the next frame is timed: set by Open, by Present and when
  // focus returns.
  Uint64 lastPresent = 0;
  float frameSeconds = 0;

  // Returns the lowest id from 1 up that no finger holds: with 1 and 3 in use it gives 2. The
  // search ends because the map is finite, and a lifted finger's id is reused.
  int FreeFingerPointer() const {
    for (int id = 1;; ++id) {
      bool used = std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; });
      if (!used) return id;
    }
  }
  void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad can be reported twice, once by the scan in Open and once by SDL's own added event, so
    // a known instance id is not opened again.
    if (pads.count(id)) return;
    if (SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex)) {
      pads[id] = gc;
      Log::Info("gamepad connected: {}", SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "unnamed");
    }
  }
};

GameWindow::GameWindow() : GameWindow(WindowOptions{}) {}

// State exists from construction on, so the getters can be called before Open.
GameWindow::GameWindow(WindowOptions options) : s_(std::make_unique<State>()) { s_->options = options; }

GameWindow::~GameWindow() { Close(); }

bool GameWindow::Open(const std::string& title) {
  // A second Open on an open window changes nothing, not even the title.
  if (IsOpen()) return true;
  // Touches come to us as touches only; SDL's copies as mouse events would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Log::Error("no video device: {}", SDL_GetError());
    return false;
  }
  s_->videoInitialised = true;
  // Gamepads are optional: if they fail to start, the window still opens and later pad arrivals
  // are ignored.
  s_->padsInitialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!s_->padsInitialised) Log::Warning("gamepads unavailable: {}", SDL_GetError());

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Desktop fullscreen covers the screen at its current resolution instead of switching the
  // display mode.
  if (s_->options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, s_->options.width), std::max(1, s_->options.height), flags);
  if (!s_->window) {
    Log::Error("could not create the window: {}", SDL_GetError());
    // Close also cleans up after a partial Open, since it checks each handle and flag before using
    // it.
    Close();
    return false;
  }
  s_->fullscreen = s_->options.fullscreen;

  // Vsync waits on a display that the dummy and offscreen drivers do not have.
  Uint32 rflags = SDL_RENDERER_ACCELERATED;
  if (s_->options.vsync && !IsHeadlessVideoDriver()) rflags |= SDL_RENDERER_PRESENTVSYNC;
  // The index -1 lets SDL take the first render driver that supports the requested flags.
  s_->renderer = SDL_CreateRenderer(s_->window, -1, rflags);
  if (!s_->renderer) {
    Log::Warning("no accelerated renderer ({}); drawing in software", SDL_GetError());
    // The software fallback does not ask for vsync, so the frame cap in Present is what paces it.
    s_->renderer = SDL_CreateRenderer(s_->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!s_->renderer) {
    Log::Error("could not create a renderer: {}", SDL_GetError());
    Close();
    return false;
  }
  const ProjectSettings& ps = ProjectSettings::Current();
  SDL_RenderSetLogicalSize(s_->renderer, ps.logicalWidth, ps.logicalHeight);

  if (s_->padsInitialised)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) s_->OpenPad(i);
  s_->focused = true;
  s_->quit = false;
  // Starts the clock here so that the first Present measures from the end of Open, not from
  // counter value zero.
  s_->lastPresent = SDL_GetPerformanceCounter();
  return true;
}

// Pads are closed before their subsystem stops, and the renderer goes before its window, which
// goes before video. Handles and flags are reset along the way, so a repeated Close finds nothing
// to do and Open can be called again.
void GameWindow::Close() {
  if (!s_) return;
  for (auto& [id, gc] : s_->pads) SDL_GameControllerClose(gc);
  s_->pads.clear();
  s_->fingers.clear();
  if (s_->renderer) SDL_DestroyRenderer(s_->renderer);
  if (s_->window) SDL_DestroyWindow(s_->window);
  s_->renderer = nullptr;
  s_->window = nullptr;
  if (s_->padsInitialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s_->padsInitialised = false;
  if (s_->videoInitialised) SDL_QuitSubSystem(kSubsystems);
  s_->videoInitialised = false;
}

bool GameWindow::IsOpen() const { return s_->window && s_->renderer; }
SDL_Renderer* GameWindow::renderer() const { return s_->renderer; }
SDL_Window* GameWindow::window() const { return s_->window; }
bool GameWindow::IsFullscreen() const { return s_->fullscreen; }
bool GameWindow::HasFocus() const { return s_->focused; }
float GameWindow::frameSeconds() const { return s_->frameSeconds; }

void GameWindow::SetFullscreen(bool on) {
  if (!s_->window || on == s_->fullscreen) return;
  // The flag changes and the event is raised only after SDL accepts the switch, so a refused
  // switch leaves IsFullscreen() as it was and listeners hear nothing.
  if (SDL_SetWindowFullscreen(s_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("could not switch fullscreen: {}", SDL_GetError());
    return;
  }
  s_->fullscreen = on;
  OnFullscreenChanged.Raise(on);
}

void GameWindow::ToggleFullscreen() { SetFullscreen(!s_->fullscreen); }

WindowLetterbox GameWindow::letterbox() const {
  const ProjectSettings& ps = ProjectSettings::Current();
  Vec2 logical{static_cast<float>(ps.logicalWidth), static_cast<float>(ps.logicalHeight)};
  int w = 0, h = 0;
  // Asks for the renderer's output size because on a high-DPI display it can be larger than the
  // window size. Without a renderer the size stays 0 x 0, and Fit answers with scale 1.
  if (s_->renderer) SDL_GetRendererOutputSize(s_->renderer, &w, &h);
  return WindowLetterbox::Fit({static_cast<float>(w), static_cast<float>(h)}, logical);
}

void GameWindow::SetFocus(bool focused, Input& input) {
  // Minimising can bring both a minimised and a focus-lost event; this test makes listeners hear
  // of the change once.
  if (focused == s_->focused) return;
  s_->focused = focused;
  // Keys held when focus went away never see their release; nothing may stay pressed.
  if (!focused) input.ReleaseAll();
  // Time spent away is not a frame.
  else s_->lastPresent = SDL_GetPerformanceCounter();
  OnFocusChanged.Raise(focused);
}

bool GameWindow::PollEvents(Input& input) {
  if (!IsOpen()) return false;
  // Project settings may be read after the window opened; the screen follows them.
  const ProjectSettings& ps = ProjectSettings::Current();
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(s_->renderer, &lw, &lh);
  if (lw != ps.logicalWidth || lh != ps.logicalHeight)
    SDL_RenderSetLogicalSize(s_->renderer, ps.logicalWidth, ps.logicalHeight);
  // With a logical size set, SDL's renderer has already moved mouse positions into logical
  // pixels and touch positions into 0..1 of the logical screen by the time we read them.
  const WindowLetterbox box = letterbox();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        s_->quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            SetFocus(false, input);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocus(true, input);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            // A restored window does not always have the keyboard, so focus counts as back only if
            // SDL's flag says so.
            if (SDL_GetWindowFlags(s_->window) & SDL_WINDOW_INPUT_FOCUS) SetFocus(true, input);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            s_->quit = true;
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so holding a key is one press and holding F11 does not keep
        // switching fullscreen.
        if (e.key.repeat) break;
        bool down = e.type == SDL_KEYDOWN;
        SDL_Scancode sc = e.key.keysym.scancode;
        // Unlike Alt+Enter below, F11 is also passed on to Input as a key press.
        if (down && sc == SDL_SCANCODE_F11) ToggleFullscreen();
        if (down && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
          // Alt+Enter belongs to the window; the game never sees that Return.
          ToggleFullscreen();
          break;
        }
        if (const char* name = KeyNameOf(sc)) down ? input.PressKey(name) : input.ReleaseKey(name);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Only the left button acts as a pointer, and mouse events that SDL made from touches are
        // skipped, since the finger cases handle those.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
          input.PointerDown(Input::kMousePointer, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        else
          input.PointerUp(Input::kMousePointer, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.PointerMove(Input::kMousePointer, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // A finger id is only meaningful together with its touch device, so both form the key.
        auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
        Vec2 pos = box.NormalizedToLogical({e.tfinger.x, e.tfinger.y});
        auto it = s_->fingers.find(key);
        if (e.type == SDL_FINGERDOWN) {
          // A second down for a finger already tracked is ignored, so it keeps its pointer id;
          // moves and lifts of untracked fingers are ignored too.
          if (it != s_->fingers.end()) break;
          int id = s_->FreeFingerPointer();
          s_->fingers[key] = id;
          input.PointerDown(id, pos);
        } else if (it != s_->fingers.end()) {
          if (e.type == SDL_FINGERMOTION) {
            input.PointerMove(it->second, pos);
          } else {
            input.PointerUp(it->second, pos);
            // Erasing the entry frees the pointer id for the next touch.
            s_->fingers.erase(it);
          }
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here, but an instance id on removal.
        if (s_->padsInitialised) s_->OpenPad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = s_->pads.find(e.cdevice.which);
        if (it != s_->pads.end()) {
          SDL_GameControllerClose(it->second);
          s_->pads.erase(it);
        }
        // Buttons and axes are reported to Input under the same instance id, so this names the pad
        // whose state has to go.
        input.RemovePad(e.cdevice.which);
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (const char* name = PadButtonNameOf(e.cbutton.button))
          input.SetPadButton(e.cbutton.which, name, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION:
        // SDL's axis range is -32768 to 32767, so the lowest value divides to slightly below -1
        // and is clamped; 16384 gives about 0.5.
        if (const char* name = PadAxisNameOf(e.caxis.axis))
          input.SetPadAxis(e.caxis.which, name, std::max(-1.0f, e.caxis.value / 32767.0f));
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        OnRenderReset.Raise();
        break;
      default:
        break;
    }
  }
  // A quit request does not cut the loop short: the remaining queued events still reach Input
  // before this returns false.
  return !s_->quit;
}

void GameWindow::Present() {
  if (!IsOpen()) return;
  SDL_RenderPresent(s_->renderer);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 now = SDL_GetPerformanceCounter();
  // A cap of 0 or less skips the wait, which also keeps the division below from dividing by zero.
  if (s_->options.frameCapHz > 0) {
    const double period = 1.0 / s_->options.frameCapHz;
    double elapsed = static_cast<double>(now - s_->lastPresent) / freq;
    if (elapsed < period) {
      // At 60 Hz the period is 16.67 ms; if 10 ms have passed, the 6.67 ms left become a delay of
      // 6 whole milliseconds. Time spent waiting for vsync is already in the elapsed part.
      SDL_Delay(static_cast<Uint32>((period - elapsed) * 1000.0));
      now = SDL_GetPerformanceCounter();
    }
  }
  // The counter was read again after the delay, so the frame time includes the wait.
  s_->frameSeconds = static_cast<float>(static_cast<double>(now - s_->lastPresent) / freq);
  s_->lastPresent = now;
}

}  // namespace tc
