// The real window on the dummy video driver, driven by SDL events as a player drives it: clicks at
// the buttons' places on the screen, then the keyboard alone, from the menu into a run, through the
// shop and back to the menu.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/options.h"
#include "app/run.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/modes/scene_change_sentinel.h"

namespace {

namespace fs = std::filesystem;

// One thing the player does once the scene is there and still: click a button or press a key.
struct Step {
  std::string scene;
  std::string click;          // object path of a button; with no key either, the step only waits
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
  std::string waitFor;        // an object that must be shown first (a panel)
};

class WindowMenu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tc::SetUpContent(TC_CONTENT_DIR); }
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = fs::temp_directory_path() / ("tc_window_menu_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Plays the steps in a window on a fresh save; the scenes the game went through.
  std::vector<std::string> Play(const std::vector<Step>& steps, const std::string& saveName, std::string& failure) {
    const std::string save = (dir / saveName).string();
    std::vector<const char*> args = {"thunderclaw", "--seed", "5", "--save", save.c_str()};
    tc::Options o;
    std::string error;
    EXPECT_TRUE(tc::ParseOptions(static_cast<int>(args.size()), args.data(), o, error)) << error;
    size_t next = 0;
    long frame = 0, settleUntil = 0, waitingSince = 0;
    std::vector<std::string> scenes;
    const int code = tc::RunWindowed(o, [&](tc::World& world, tc::GameWindow& window) {
      ++frame;
      if (tc::SceneChangeSentinel* s = tc::SceneChangeSentinel::instance.Get()) scenes = s->scenes;
      if (next >= steps.size()) return frame < settleUntil;
      // A step that never becomes possible fails the test instead of hanging it.
      if (frame - waitingSince > 60 * 20) {
        failure = "step " + std::to_string(next) + " never became possible in " + steps[next].scene;
        return false;
      }
      const Step& step = steps[next];
      const tc::SceneChangeSentinel* fade = tc::SceneChangeSentinel::instance.Get();
      if (frame < settleUntil || world.sceneName() != step.scene || (fade && fade->Fading())) return true;
      if (!step.waitFor.empty()) {
        tc::SceneObject* panel = world.FindPath(step.waitFor);
        if (!panel || !panel->activeInHierarchy()) return true;
      }
      SDL_Event e{};
      if (!step.click.empty()) {
        tc::SceneObject* o = world.FindPath(step.click);
        tc::Button* b = o ? o->GetComponent<tc::Button>() : nullptr;
        tc::UiSystem& ui = world.System<tc::UiSystem>();
        tc::Vec2 centre;
        if (!b || !ui.Reachable(*b) || !ui.ScreenCenterOf(*o, centre)) return true;
        const tc::Vec2 at = window.letterbox().LogicalToWindow(centre);
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
      } else if (step.key != SDL_SCANCODE_UNKNOWN) {
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = step.key;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
      }
      ++next;
      settleUntil = frame + 10;
      waitingSince = frame;
      return true;
    });
    EXPECT_EQ(code, 0);
    if (failure.empty() && next < steps.size()) failure = "the window closed at step " + std::to_string(next);
    return scenes;
  }

  fs::path dir;
};

TEST_F(WindowMenu, ClicksLeadFromTheMenuIntoARunThroughTheShopAndBack) {
  const std::vector<Step> steps = {
      {"Entrance", "/Canvas/Menu/Play"},  // a fresh save: straight into a run
      {"Endless", "/HUD/PauseButton"},
      {"Endless", "/HUD/PausePanel/ShopButton", SDL_SCANCODE_UNKNOWN, "/HUD/PausePanel"},
      {"Upgrades", "/UI/Shop/StartButton"},
      {"Endless", "/HUD/PauseButton"},
      {"Endless", "/HUD/PausePanel/MenuButton", SDL_SCANCODE_UNKNOWN, "/HUD/PausePanel"},
      {"Entrance", "/Canvas/Menu/Play"},  // played before: to the shop
      {"Upgrades", "/UI/Shop/BackButton"},
      {"Entrance"},
  };
  std::string failure;
  const auto scenes = Play(steps, "mouse.db", failure);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(scenes, (std::vector<std::string>{"Entrance", "Endless", "Upgrades", "Endless", "Entrance", "Upgrades",
                                              "Entrance"}));
}

TEST_F(WindowMenu, TheKeyboardAloneDoesTheSame) {
  const std::vector<Step> steps = {
      {"Entrance", "", SDL_SCANCODE_RETURN},  // PLAY has the focus
      {"Endless", "", SDL_SCANCODE_ESCAPE},   // pause
      {"Endless", "", SDL_SCANCODE_DOWN, "/HUD/PausePanel"},  // RESUME -> RESTART
      {"Endless", "", SDL_SCANCODE_DOWN},     // -> SETTINGS
      {"Endless", "", SDL_SCANCODE_DOWN},     // -> SHOP
      {"Endless", "", SDL_SCANCODE_RETURN},
      {"Upgrades", "", SDL_SCANCODE_ESCAPE},  // back to the menu
      {"Entrance", "", SDL_SCANCODE_RETURN},  // to the shop again
      {"Upgrades", "", SDL_SCANCODE_ESCAPE},
      {"Entrance"},
  };
  std::string failure;
  const auto scenes = Play(steps, "keys.db", failure);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(scenes, (std::vector<std::string>{"Entrance", "Endless", "Upgrades", "Entrance", "Upgrades", "Entrance"}));
}

}  // namespace
