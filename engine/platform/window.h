#pragma once
// The game's window on SDL: a resizable window showing the fixed logical screen letterboxed,
// and the translation of SDL's keyboard, mouse, touch and gamepad events into Input.
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/platform/window_letterbox.h"

struct SDL_Window;
struct SDL_Renderer;

namespace tc {

class Input;

/// How the window starts.
struct WindowOptions {
  int width = 1280;  ///< initial window size, pixels
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  /// Most frames per second Present lets through, whatever vsync does; 0 for no cap.
  int frameCapHz = 60;
};

/// The window, its renderer and its events. Logical size comes from ProjectSettings. Losing
/// focus (or being minimised) raises OnFocusChanged(false): the listener pauses the game and
/// mutes the sound, and nothing resumes on focus coming back; the player resumes.
class GameWindow {
 public:
  GameWindow();
  explicit GameWindow(WindowOptions options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Creates the window and renderer; false (logged) when no video device can be used.
  bool Open(const std::string& title);
  void Close();
  bool IsOpen() const;

  /// Feeds every pending SDL event into `input` and handles the window's own keys (F11 and
  /// Alt+Enter toggle fullscreen); false once the player asked to quit.
  bool PollEvents(Input& input);
  /// Shows the frame, then waits out the rest of the frame cap.
  void Present();
  /// Real seconds from the previous Present to the last one (the frame time for the next frame).
  float frameSeconds() const;

  SDL_Renderer* renderer() const;
  SDL_Window* window() const;

  void SetFullscreen(bool on);
  void ToggleFullscreen();
  bool IsFullscreen() const;
  bool HasFocus() const;

  /// The current fit of the logical screen in the window's drawable pixels.
  WindowLetterbox letterbox() const;

  /// Raised with false when the window loses focus or is minimised, true when focus is back.
  Event<bool> OnFocusChanged;
  /// Raised when fullscreen is switched, by a key or by SetFullscreen.
  Event<bool> OnFullscreenChanged;
  /// Raised when the renderer lost its textures (device or targets reset); redraw caches.
  Event<> OnRenderReset;

 private:
  struct State;
  void SetFocus(bool focused, Input& input);
  std::unique_ptr<State> s_;
};

}  // namespace tc
