// The window: letterbox arithmetic, and SDL events (pushed on the dummy video driver) arriving
// in Input in logical pixels, focus and quit hooks, fullscreen keys.
#include "engine/platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/window_letterbox.h"

namespace tc {
namespace {

// Fit takes the smaller of window width / 1280 and window height / 720 as the scale and splits the
// leftover space evenly. For the 1000x1000 window that is min(0.78125, 1.389) = 0.78125; the
// screen becomes 562.5 high and each bar is (1000 - 562.5) / 2 = 218.75. A 0x0 window yields scale
// 1 and no offset, so the scale never becomes zero there.
TEST(WindowLetterbox, FitsTheLogicalScreenCentredWithBars) {
  struct Case {
    const char* what;
    Vec2 window;
    float scale;
    Vec2 offset;
  };
  const Case cases[] = {
      {"same size", {1280, 720}, 1, {0, 0}},
      {"same shape, larger", {1920, 1080}, 1.5f, {0, 0}},
      {"same shape, smaller", {640, 360}, 0.5f, {0, 0}},
      {"square: bars top and bottom", {1000, 1000}, 0.78125f, {0, 218.75f}},
      {"ultra-wide: bars left and right", {2560, 720}, 1, {640, 0}},
      {"portrait phone", {720, 1280}, 0.5625f, {0, 437.5f}},
      {"degenerate window", {0, 0}, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    WindowLetterbox b = WindowLetterbox::Fit(c.window, {1280, 720});
    EXPECT_FLOAT_EQ(b.scale, c.scale) << c.what;
    EXPECT_FLOAT_EQ(b.offset.x, c.offset.x) << c.what;
    EXPECT_FLOAT_EQ(b.offset.y, c.offset.y) << c.what;
  }
}

// Points on a bar are mapped, not clamped: in the square window y = 100 gives (100 - 218.75) /
// 0.78125 = -152. Contains is what tells such a point from one on the screen, and the round trip
// below relies on the values staying unclamped.
TEST(WindowLetterbox, MapsWindowPointsToLogicalPixelsAndBack) {
  struct Case {
    const char* what;
    Vec2 window;
    Vec2 point;
    Vec2 logical;
    bool inside;
  };
  const Case cases[] = {
      {"centre", {1000, 1000}, {500, 500}, {640, 360}, true},
      {"top left of the screen", {1000, 1000}, {0, 218.75f}, {0, 0}, true},
      {"on the top bar", {1000, 1000}, {500, 100}, {640, -152}, false},
      {"on the bottom bar", {1000, 1000}, {500, 900}, {640, 872}, false},
      {"bottom right corner pixel", {1920, 1080}, {1918.5f, 1078.5f}, {1279, 719}, true},
      {"left bar of a wide window", {2560, 720}, {320, 360}, {-320, 360}, false},
      {"just inside a wide window", {2560, 720}, {640, 0}, {0, 0}, true},
  };
  for (const Case& c : cases) {
    WindowLetterbox b = WindowLetterbox::Fit(c.window, {1280, 720});
    Vec2 l = b.WindowToLogical(c.point);
    EXPECT_NEAR(l.x, c.logical.x, 1e-3f) << c.what;
    EXPECT_NEAR(l.y, c.logical.y, 1e-3f) << c.what;
    EXPECT_EQ(b.Contains(c.point), c.inside) << c.what;
    Vec2 back = b.LogicalToWindow(l);
    EXPECT_NEAR(back.x, c.point.x, 1e-3f) << c.what;
    EXPECT_NEAR(back.y, c.point.y, 1e-3f) << c.what;
  }
  WindowLetterbox b = WindowLetterbox::Fit({1000, 1000}, {1280, 720});
  // The input is a fraction of the logical screen, not of the window: 0.25 * 720 = 180. Reading it
  // as a window fraction would give y = 250 in the window and then (250 - 218.75) / 0.78125 = 40.
  EXPECT_EQ(b.NormalizedToLogical({0.5f, 0.25f}), (Vec2{640, 180}));
}

/// A window on SDL's dummy video driver, with a world whose input it feeds.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver variables must be set before Open, because SDL reads them when it initialises its
    // subsystems.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The settings are shared by the whole process, so every test starts by putting the logical
    // size back to 1280x720.
    ProjectSettings::Current().logicalWidth = 1280;
    ProjectSettings::Current().logicalHeight = 720;
    WindowOptions o;
    // A square window under a 16:9 screen forces bars of 218.75 pixels above and below, so a
    // position that skips the letterbox mapping comes out visibly wrong.
    o.width = 1000;
    o.height = 1000;
    o.frameCapHz = 0;
    window = std::make_unique<GameWindow>(o);
    // Skipping inside SetUp also keeps the test body from running, so the bodies can use window
    // and its renderer without checking that it opened.
    if (!window->Open("test")) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    windowId = SDL_GetWindowID(window->window());
  }
  void TearDown() override { window.reset(); }

  /// Pushes an event and lets the window and one frame of the world handle it.
  bool Pump(SDL_Event e) {
    // SDL copies the event into its queue, so the local may go away afterwards. It has to be
    // queued before PollEvents, and the frame has to run after it, since the tests read pressed
    // and released states that belong to that frame.
    SDL_PushEvent(&e);
    bool alive = window->PollEvents(input);
    world.RunFrame(Time::kHeadlessFrameTime);
    return alive;
  }
  // Positions are whole window pixels. Passing SDL_TOUCH_MOUSEID as which marks the event as one
  // SDL synthesised from a touch. Motion and button events use different members of the SDL_Event
  // union, hence the two branches.
  SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = windowId;
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = windowId;
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // Here x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
  SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.windowID = windowId;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Only the scancode is filled in; keysym.sym stays zero, so the key's name has to be derived
  // from the scancode. A non-zero repeat marks an auto-repeated press.
  SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
  }
  SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = what;
    return e;
  }

  World world;
  // Refers to the system owned by world, so world must be declared first; members are initialised
  // in declaration order.
  Input& input = world.System<Input>();
  std::unique_ptr<GameWindow> window;
  // Stamped on the window, key, mouse and touch events built above. It must be read again whenever
  // a test replaces window.
  Uint32 windowId = 0;
};

TEST_F(WindowTest, RendererHasTheLogicalSizeAndOurFitMatchesSdlsAfterResizes) {
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(window->renderer(), &lw, &lh);
  EXPECT_EQ(lw, 1280);
  EXPECT_EQ(lh, 720);
  // The sizes cover bars above and below, bars at the sides and an exact fit. For 1920x600 the
  // scale is min(1.5, 0.8333) = 0.8333 and the side bar is about 426.7 window pixels, which is 512
  // in SDL's logical units.
  for (SDL_Point size : {SDL_Point{1000, 1000}, SDL_Point{1920, 600}, SDL_Point{640, 360}}) {
    SDL_SetWindowSize(window->window(), size.x, size.y);
    // Lets the window react to the resize before its letterbox is compared with SDL's.
    window->PollEvents(input);
    SDL_Rect vp;
    SDL_RenderGetViewport(window->renderer(), &vp);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(window->renderer(), &sx, &sy);
    WindowLetterbox ours = window->letterbox();
    EXPECT_NEAR(ours.scale, std::min(size.x / 1280.0f, size.y / 720.0f), 1e-4f) << size.x << "x" << size.y;
    EXPECT_NEAR(ours.scale, sx, 1e-4f) << size.x << "x" << size.y;
    // SDL keeps its viewport in logical units, rounded down.
    EXPECT_NEAR(ours.offset.y / ours.scale, static_cast<float>(vp.y), 1.0f) << size.x << "x" << size.y;
    EXPECT_NEAR(ours.offset.x / ours.scale, static_cast<float>(vp.x), 1.0f) << size.x << "x" << size.y;
  }
}

TEST_F(WindowTest, LogicalSizeFollowsProjectSettingsReadAfterOpening) {
  ProjectSettings::Current().logicalWidth = 960;
  ProjectSettings::Current().logicalHeight = 540;
  // Polling is the step that applies the changed settings to the already open window.
  window->PollEvents(input);
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(window->renderer(), &lw, &lh);
  EXPECT_EQ(lw, 960);
  EXPECT_EQ(lh, 540);
  EXPECT_FLOAT_EQ(window->letterbox().logicalSize.x, 960);
  // Restored for whatever runs next in this process. The checks above are EXPECTs, which do not
  // return early, so these lines are reached even when one fails.
  ProjectSettings::Current().logicalWidth = 1280;
  ProjectSettings::Current().logicalHeight = 720;
}

TEST_F(WindowTest, MouseArrivesInLogicalPixelsAndTouchCopiesAreDropped) {
  std::vector<PointerEvent> seen;
  input.OnPointer.Add([&](const PointerEvent& e) { seen.push_back(e); });
  const WindowLetterbox box = window->letterbox();
  Pump(Mouse(SDL_MOUSEBUTTONDOWN, 250, 400));
  ASSERT_EQ(seen.size(), 1u);
  // Expected position: x = 250 / 0.78125 = 320 and y = (400 - 218.75) / 0.78125 = 232. The
  // tolerance of 1.5 allows for rounding, since SDL mouse events hold whole numbers.
  Vec2 want = box.WindowToLogical({250, 400});
  EXPECT_EQ(seen[0].id, Input::kMousePointer);
  EXPECT_NEAR(seen[0].position.x, want.x, 1.5f);
  EXPECT_NEAR(seen[0].position.y, want.y, 1.5f);

  // Both events are pushed while the real button is still down. If the copied release got through,
  // it would end the real press.
  Pump(Mouse(SDL_MOUSEMOTION, 260, 410, SDL_TOUCH_MOUSEID));
  Pump(Mouse(SDL_MOUSEBUTTONUP, 260, 410, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(seen.size(), 1u) << "mouse events SDL makes from touches are not a second pointer";

  // The genuine release still arrives as the second event, so the filter depends on the source and
  // not on the event type.
  Pump(Mouse(SDL_MOUSEBUTTONUP, 250, 400));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].phase, PointerPhase::Up);
}

TEST_F(WindowTest, FingersBecomePointersInLogicalPixelsWithReusedIds) {
  std::vector<PointerEvent> seen;
  input.OnPointer.Add([&](const PointerEvent& e) { seen.push_back(e); });
  const WindowLetterbox box = window->letterbox();
  // SDL's finger ids 11 and 12 are arbitrary; Input is expected to see small pointer ids counted
  // from 1.
  Pump(Finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f));
  Pump(Finger(SDL_FINGERDOWN, 12, 0.75f, 0.6f));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].id, 1);
  EXPECT_EQ(seen[1].id, 2);
  // The window is square: the logical screen has bars above and below, and a finger off the
  // middle row shows whether its height is mapped through them.
  for (int i = 0; i < 2; ++i) {
    // This local hides the fixture's window; it is the finger's place in the 1000x1000 window. The
    // second finger should land at y = (600 - 218.75) / 0.78125 = 488, whereas 0.6 * 720 without
    // the bars would give 432.
    Vec2 window = i == 0 ? Vec2{250, 500} : Vec2{750, 600};
    Vec2 want = box.WindowToLogical(window);
    EXPECT_NEAR(seen[static_cast<size_t>(i)].position.x, want.x, 1.5f) << i;
    EXPECT_NEAR(seen[static_cast<size_t>(i)].position.y, want.y, 1.5f) << i;
  }

  Pump(Finger(SDL_FINGERMOTION, 12, 0.8f, 0.6f));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].id, 2);
  EXPECT_GT(seen[2].delta.x, 0);

  // Lifting finger 11 frees id 1 while finger 12 still holds id 2, so finger 13 must receive 1 and
  // not 3.
  Pump(Finger(SDL_FINGERUP, 11, 0.25f, 0.5f));
  Pump(Finger(SDL_FINGERDOWN, 13, 0.5f, 0.5f));
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[3].phase, PointerPhase::Up);
  EXPECT_EQ(seen[3].id, 1);
  EXPECT_EQ(seen[4].id, 1) << "a new finger takes the smallest free pointer id";
}

TEST_F(WindowTest, KeysArriveByNameWithoutRepeats) {
  Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  EXPECT_TRUE(input.KeyPressed("W"));
  // A repeat must not count as a new press, yet the key has to stay held through it.
  Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_W, 0, 1));
  EXPECT_FALSE(input.KeyPressed("W"));
  EXPECT_TRUE(input.KeyHeld("W"));
  Pump(Key(SDL_KEYUP, SDL_SCANCODE_W));
  EXPECT_TRUE(input.KeyReleased("W"));
  Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  EXPECT_TRUE(input.KeyHeld("Left"));
  Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_3));
  EXPECT_TRUE(input.KeyHeld("3"));
}

TEST_F(WindowTest, F11AndAltEnterToggleFullscreenAndAltEnterIsNotAReturn) {
  std::vector<bool> changes;
  window->OnFullscreenChanged.Add([&](bool on) { changes.push_back(on); });
  Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_F11));
  Pump(Key(SDL_KEYUP, SDL_SCANCODE_F11));
  // F11 switched fullscreen on, so this second toggle should switch it off, giving the sequence
  // true, false.
  Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
  EXPECT_FALSE(input.KeyPressed("Return"));
  EXPECT_FALSE(input.KeyHeld("Return"));
  // Placed after the Return checks so that those run even where the driver cannot change mode.
  if (changes.empty()) GTEST_SKIP() << "this video driver cannot switch fullscreen";
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(window->IsFullscreen());
}

TEST_F(WindowTest, FocusLossRaisesTheHookOnceAndReleasesHeldInput) {
  std::vector<bool> changes;
  window->OnFocusChanged.Add([&](bool focused) { changes.push_back(focused); });
  Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
  Pump(Mouse(SDL_MOUSEBUTTONDOWN, 500, 500));
  Pump(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(window->HasFocus());
  // No key-up or button-up was pushed: losing focus alone has to release both, or they would stay
  // held while their real releases go to another window.
  EXPECT_TRUE(input.KeyReleased("D"));
  EXPECT_EQ(input.FindPointer(Input::kMousePointer)->down, false);
  // The window is already unfocused, so minimising it must not raise the hook again; the final
  // list has one false, not two.
  Pump(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  Pump(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(window->HasFocus());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WindowTest, QuitAndWindowCloseEndThePolling) {
  EXPECT_TRUE(Pump(Key(SDL_KEYDOWN, SDL_SCANCODE_A)));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(Pump(quit));
  // Nothing new was pushed, so this false comes from remembered state rather than from the queue.
  EXPECT_FALSE(window->PollEvents(input)) << "stays quit";

  // The quit state sticks to the old window, so the close event needs a fresh one, along with its
  // new id, to be tested on its own.
  window = std::make_unique<GameWindow>();
  ASSERT_TRUE(window->Open("again"));
  windowId = SDL_GetWindowID(window->window());
  EXPECT_FALSE(Pump(WindowEvent(SDL_WINDOWEVENT_CLOSE)));
}

TEST_F(WindowTest, GamepadEventsReachInputAndARemovedPadLetsGo) {
  // Device events carry an instance id on removal and for buttons (a device index on arrival).
  const SDL_JoystickID pad = 42;
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.which = pad;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  b.cbutton.state = SDL_PRESSED;
  Pump(b);
  EXPECT_TRUE(input.PadButtonHeld("A"));
  // The same button is also checked through the command bound to it, so both the raw pad state and
  // the command layer are covered.
  EXPECT_TRUE(input.CommandPressed("jump"));

  SDL_Event a{};
  a.type = SDL_CONTROLLERAXISMOTION;
  a.caxis.which = pad;
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The lowest raw axis value. The range is lopsided, -32768 to 32767, so dividing by 32767 alone
  // would overshoot -1; the result must be -1 exactly.
  a.caxis.value = -32768;
  Pump(a);
  EXPECT_FLOAT_EQ(input.CommandAxis("moveX"), -1.0f);

  // Removal is the only event sent here, with no button release or axis centring before it, so it
  // must clear both by itself.
  SDL_Event r{};
  r.type = SDL_CONTROLLERDEVICEREMOVED;
  r.cdevice.which = pad;
  Pump(r);
  EXPECT_FALSE(input.PadButtonHeld("A"));
  EXPECT_FLOAT_EQ(input.CommandAxis("moveX"), 0.0f);
}

TEST_F(WindowTest, PresentMeasuresTheFrameAndHonoursTheCap) {
  WindowOptions o;
  o.frameCapHz = 50;
  window = std::make_unique<GameWindow>(o);
  ASSERT_TRUE(window->Open("capped"));
  window->Present();
  // A second call gives the measurement a previous frame to start from. At 50 Hz a frame lasts 20
  // ms; the check asks for at least 15 ms to allow for timer slack and sets no upper limit, so a
  // slow machine does not fail it.
  window->Present();
  EXPECT_GE(window->frameSeconds(), 0.015f) << "a 50 Hz cap keeps frames near 20 ms";
}

}  // namespace
}  // namespace tc
