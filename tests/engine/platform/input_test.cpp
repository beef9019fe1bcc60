// Input: per-frame key states, pointers through the scripted entry points, and commands that
// keys, gamepads and on-screen controls drive alike.
#include "engine/platform/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace tc {
namespace {

/// A world with its input, stepped one headless frame at a time.
class InputTest : public ::testing::Test {
 protected:
  // Presses, moves and releases are applied by the frame that follows them, so a test sets its
  // input, calls this, and only then reads the result.
  void Frame() { world.RunFrame(Time::kHeadlessFrameTime); }

  World world;
  // Belongs to the world, and must stay declared after it: members are initialised in declaration
  // order, so the world has to exist before its input is asked for.
  Input& input = world.System<Input>();
};

// The three answers a key gives on one frame. A held key reads {true, true, false} on its first
// frame and {true, false, false} from then on; its release frame reads {false, false, true}.
struct KeyFrame {
  bool held, pressed, released;
};
// Uses EXPECT rather than ASSERT, so one wrong answer does not hide the other two; the frame is
// named in the message because a test calls this several times with the same key.
void ExpectKey(const Input& in, const char* key, KeyFrame want, const char* when) {
  EXPECT_EQ(in.KeyHeld(key), want.held) << key << " held, " << when;
  EXPECT_EQ(in.KeyPressed(key), want.pressed) << key << " pressed, " << when;
  EXPECT_EQ(in.KeyReleased(key), want.released) << key << " released, " << when;
}

// The first check comes before any frame has run and holds the rule that a press is only queued:
// code that reads the key between frames must not see it early.
TEST_F(InputTest, KeyPressedAndReleasedLastExactlyOneFrame) {
  input.PressKey("D");
  ExpectKey(input, "D", {false, false, false}, "before the frame that applies it");
  Frame();
  ExpectKey(input, "D", {true, true, false}, "first frame");
  Frame();
  ExpectKey(input, "D", {true, false, false}, "second frame");
  input.ReleaseKey("D");
  Frame();
  ExpectKey(input, "D", {false, false, true}, "release frame");
  Frame();
  ExpectKey(input, "D", {false, false, false}, "after release");
}

// AnyKeyPressed is kept as keys go down; each frame it must be what asking every key says,
// through presses, releases, repeats, quick taps split over two frames and release-all.
TEST_F(InputTest, AnyKeyPressedIsWhatAskingEveryKeySays) {
  const char* keys[] = {"W", "A", "Space", "Left", "F11"};
  uint32_t seed = 99;
  // A small linear congruential generator with a fixed seed, so a failing frame number can be
  // reached again. The unsigned arithmetic wraps by definition, and the shift drops the low bits,
  // which repeat with short periods in such a generator.
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  int pressedFrames = 0;
  for (int frame = 0; frame < 300; ++frame) {
    // Zero to three actions fall before one frame, which is what makes presses and releases of the
    // same key pile up. The count is drawn once, in the initialiser; drawing it in the condition
    // would change the sequence at every turn.
    for (uint32_t i = 0, n = next(4); i < n; ++i) {
      const char* k = keys[next(5)];
      // Of ten values, 0 to 4 press, 5 to 8 release and 9 releases everything. Presses lead
      // slightly, so keys are often already held when pressed again.
      const uint32_t what = next(10);
      if (what < 5) input.PressKey(k);
      else if (what < 9) input.ReleaseKey(k);
      else input.ReleaseAll();
    }
    Frame();
    bool any = false;
    // Asks every known key and not just the five driven here, so a key that reads as pressed
    // without having been touched would show up too.
    for (const std::string& k : Input::KeyNames()) any = any || input.KeyPressed(k);
    ASSERT_EQ(input.AnyKeyPressed(), any) << "frame " << frame;
    pressedFrames += any;
  }
  // Guards the loop above: if no key were ever pressed, both sides would agree on false in every
  // frame and the comparison would prove nothing.
  EXPECT_GT(pressedFrames, 30) << "the sequence presses keys often enough to test";
  EXPECT_FALSE(input.AnyPad());
  input.SetPadButton(0, "A", true);
  Frame();
  EXPECT_TRUE(input.AnyPad());
  input.RemovePad(0);
  Frame();
  EXPECT_FALSE(input.AnyPad());
}

TEST_F(InputTest, ThePadIsInUseFromItsLastPressUntilAKeyOrItsRemoval) {
  struct Step {
    const char* what;
    std::function<void()> act;
    bool padInUse;
  };
  // The steps share one input and build on each other, so their order matters: the pad button's
  // release expects true only because the press before it put the pad in use, and the key's
  // release expects false because the key took over.
  const Step steps[] = {
      {"nothing yet", [] {}, false},
      {"a small stick nudge", [&] { input.SetPadAxis(0, "LeftX", 0.3f); }, false},
      {"a pad button", [&] { input.SetPadButton(0, "A", true); }, true},
      {"its release", [&] { input.SetPadButton(0, "A", false); }, true},
      {"a key", [&] { input.PressKey("D"); }, false},
      {"a key's release", [&] { input.ReleaseKey("D"); }, false},
      {"the stick pushed half way", [&] { input.SetPadAxis(0, "LeftX", -0.6f); }, true},
      {"the pad removed", [&] { input.RemovePad(0); }, false},
  };
  for (const Step& s : steps) {
    s.act();
    Frame();
    EXPECT_EQ(input.PadInUse(), s.padInUse) << s.what;
  }
}

// Both calls come before the frame, yet the press must not be lost. The release waits for the next
// frame, so code that reads keys once per frame still sees the tap.
TEST_F(InputTest, TapWithinOneFrameIsHeldForOneFrameThenReleased) {
  input.PressKey("P");
  input.ReleaseKey("P");
  Frame();
  ExpectKey(input, "P", {true, true, false}, "tap frame");
  Frame();
  ExpectKey(input, "P", {false, false, true}, "frame after the tap");
  Frame();
  ExpectKey(input, "P", {false, false, false}, "two frames after");
}

// A platform that repeats a key press while the key stays down must not set off the action again,
// so the second press leaves held as it was and raises no new pressed frame.
TEST_F(InputTest, RepeatedPressOfHeldKeyIsNotANewPress) {
  input.PressKey("Space");
  Frame();
  input.PressKey("Space");
  Frame();
  ExpectKey(input, "Space", {true, false, false}, "auto-repeat");
}

TEST_F(InputTest, KeyNamesIgnoreLetterCaseAndUnknownNamesAreLogged) {
  // Created before the presses so that it is listening when the unknown name is reported.
  LogCapture log;
  input.PressKey("space");
  input.PressKey("Spcae");
  Frame();
  EXPECT_TRUE(input.KeyPressed("SPACE"));
  EXPECT_TRUE(input.KeyHeld("Space"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown key name 'Spcae'"));
  for (const char* k : {"A", "D", "W", "S", "P", "O", "L", "K", "Q", "Left", "Right", "Up", "Down", "Escape",
                        "F11", "Return", "0", "9"})
    EXPECT_TRUE(Input::IsKeyName(k)) << k;
}

/// A component that counts, in its Frame, the frames on which a key reads as pressed.
class PressCounter : public Component {
  TC_COMPONENT(PressCounter, Component)
 public:
  int presses = 0;
  int heldFrames = 0;
  // Reads the key during the world's own frame, where game code does, rather than after it as the
  // other tests do. The press must therefore be applied before components run.
  void Frame() override {
    Input& in = world().System<Input>();
    presses += in.KeyPressed("W") ? 1 : 0;
    heldFrames += in.KeyHeld("W") ? 1 : 0;
  }
};

TEST_F(InputTest, ComponentsSeeAPressOnExactlyOneFrame) {
  auto* counter = world.CreateObject("Reader")->AddComponent<PressCounter>();
  input.PressKey("W");
  // Five frames with the key down give one press and five held frames. The three frames after the
  // release add nothing, since the release frame already reads as not held.
  for (int i = 0; i < 5; ++i) Frame();
  input.ReleaseKey("W");
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(counter->heldFrames, 5);
}

// ---- pointers ----

/// Records every pointer event the input raises.
struct PointerLog {
  // The handler keeps this object's address, so a log must stay where it was built and outlive the
  // frames that raise events; copying or moving it would leave the handler writing to the old one.
  explicit PointerLog(Input& in) {
    in.OnPointer.Add([this](const PointerEvent& e) { events.push_back(e); });
  }
  std::vector<PointerEvent> events;
};

TEST_F(InputTest, PointerPressDragAndReleaseRaiseEventsWithPositionsAndDeltas) {
  PointerLog log(input);
  input.PointerDown(Input::kMousePointer, {100, 200});
  Frame();
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].phase, PointerPhase::Down);
  const PointerState* p = input.FindPointer(Input::kMousePointer);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->down && p->pressed && !p->released);

  input.PointerMove(Input::kMousePointer, {110, 190});
  input.PointerMove(Input::kMousePointer, {130, 180});
  Frame();
  // One Down plus two Moves: moves made within one frame are raised one by one and not merged into
  // a single event.
  ASSERT_EQ(log.events.size(), 3u);
  EXPECT_EQ(log.events[2].phase, PointerPhase::Move);
  EXPECT_EQ(log.events[2].position, (Vec2{130, 180}));
  // An event's delta runs from the event before it, (110, 190) to (130, 180), while frameDelta
  // below sums the whole frame: (10, -10) + (20, -10) = (30, -20).
  EXPECT_EQ(log.events[2].delta, (Vec2{20, -10}));
  // Looked up again after the frame instead of trusting the pointer found earlier, since a frame
  // may change the set of tracked pointers.
  p = input.FindPointer(Input::kMousePointer);
  EXPECT_FALSE(p->pressed);
  EXPECT_EQ(p->frameDelta, (Vec2{30, -20}));
  EXPECT_EQ(p->startPosition, (Vec2{100, 200}));

  input.PointerUp(Input::kMousePointer, {130, 180});
  Frame();
  ASSERT_EQ(log.events.size(), 4u);
  EXPECT_EQ(log.events[3].phase, PointerPhase::Up);
  p = input.FindPointer(Input::kMousePointer);
  ASSERT_NE(p, nullptr) << "a released pointer stays readable for its release frame";
  EXPECT_TRUE(p->released && !p->down);
  Frame();
  EXPECT_EQ(input.FindPointer(Input::kMousePointer), nullptr);
}

TEST_F(InputTest, SeveralFingersAreTrackedApartByTheirIds) {
  PointerLog log(input);
  input.PointerDown(1, {10, 10});
  input.PointerDown(2, {500, 300});
  Frame();
  input.PointerMove(2, {520, 300});
  input.PointerUp(1, {10, 10});
  Frame();
  // The two Downs take places 0 and 1, so the second finger's move is event 2 and the first
  // finger's release is event 3, in the order the calls were made.
  ASSERT_EQ(log.events.size(), 4u);
  EXPECT_EQ(log.events[2].id, 2);
  EXPECT_EQ(log.events[2].delta, (Vec2{20, 0}));
  EXPECT_EQ(log.events[3].id, 1);
  EXPECT_EQ(log.events[3].phase, PointerPhase::Up);
  EXPECT_TRUE(input.FindPointer(2)->down);
  EXPECT_TRUE(input.FindPointer(1)->released);
}

// The same rule as for a key tapped within one frame: Down is raised on the first frame and Up
// held back to the second, so a handler never has to deal with both at once.
TEST_F(InputTest, TapBeforeOneFrameIsSplitAcrossTwoFrames) {
  PointerLog log(input);
  input.PointerDown(3, {40, 50});
  input.PointerUp(3, {40, 50});
  Frame();
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].phase, PointerPhase::Down);
  Frame();
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[1].phase, PointerPhase::Up);
}

// Only PointerDown starts a pointer. A move or release without one raises no event and leaves no
// entry behind, though the mouse position is updated all the same.
TEST_F(InputTest, MovesAndReleasesOfAnUnpressedPointerAreIgnored) {
  PointerLog log(input);
  input.PointerMove(Input::kMousePointer, {300, 300});
  input.PointerUp(Input::kMousePointer, {300, 300});
  input.PointerUp(4, {1, 1});
  Frame();
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(input.pointers().empty());
  EXPECT_EQ(input.mousePosition(), (Vec2{300, 300})) << "hover still tracks the mouse";
}

TEST_F(InputTest, ClaimLastsUntilThePointerIsGone) {
  input.OnPointer.Add([this](const PointerEvent& e) {
    // Claims from inside the handler, while the Down is being raised. Only the pointer at x = 50
    // passes the test; the one at x = 500 stays unclaimed for comparison.
    if (e.phase == PointerPhase::Down && e.position.x < 100) input.ClaimPointer(e.id);
  });
  input.PointerDown(1, {50, 50});
  input.PointerDown(2, {500, 50});
  Frame();
  EXPECT_TRUE(input.IsPointerClaimed(1));
  EXPECT_FALSE(input.IsPointerClaimed(2));
  input.PointerUp(1, {50, 50});
  Frame();
  EXPECT_TRUE(input.IsPointerClaimed(1)) << "still claimed on its release frame";
  Frame();
  EXPECT_FALSE(input.IsPointerClaimed(1));
}

// One thing is held from each kind of device. No commands are bound here, so the last check also
// leans on the defaults: something held above must drive jump for its release to be seen.
TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
  PointerLog log(input);
  input.PressKey("A");
  input.PointerDown(1, {5, 5});
  input.SetPadButton(7, "A", true);
  input.SetScreenButton("jump", true);
  Frame();
  input.ReleaseAll();
  Frame();
  ExpectKey(input, "A", {false, false, true}, "after ReleaseAll");
  EXPECT_FALSE(input.PadButtonHeld("A"));
  EXPECT_FALSE(input.ScreenButtonHeld("jump"));
  // The Down from the first frame and the Up that ReleaseAll causes; a pointer is let go with an
  // event, not silently forgotten, so handlers can end what they began.
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[1].phase, PointerPhase::Up);
  EXPECT_TRUE(input.CommandReleased("jump"));
}

// ---- commands ----

/// One way of driving the "jump" command.
struct SourceCase {
  const char* name;
  // Called with true to start the source and with false to let it go; the test runs a frame after
  // each call.
  std::function<void(Input&, bool down)> drive;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in failures,
  // where it would otherwise dump the object's bytes.
  friend void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }
};

class JumpSources : public InputTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(JumpSources, EachSourceReachesTheSameCommand) {
  // The defaults are removed first, so that only the four bindings below can drive the command.
  // All four are bound at once, and each run of the test drives just one of them.
  input.ClearCommands();
  input.Bind("jump", {InputSource::Key, "W", 1});
  input.Bind("jump", {InputSource::PadButton, "A", 1});
  input.Bind("jump", {InputSource::ScreenButton, "jump_button", 1});
  // The scale of -1 turns a stick pushed up, which reads negative, into a positive value. The
  // stick case pushes to -0.9, so the command sees a positive amount well past the dead zone.
  input.Bind("jump", {InputSource::PadAxis, "LeftY", -1});

  GetParam().drive(input, true);
  Frame();
  EXPECT_TRUE(input.CommandPressed("jump"));
  EXPECT_TRUE(input.CommandHeld("jump"));
  Frame();
  EXPECT_FALSE(input.CommandPressed("jump"));
  EXPECT_TRUE(input.CommandHeld("jump"));
  GetParam().drive(input, false);
  Frame();
  EXPECT_FALSE(input.CommandHeld("jump"));
  EXPECT_TRUE(input.CommandReleased("jump"));
  Frame();
  EXPECT_FALSE(input.CommandReleased("jump"));
}

// The last argument names each run after its case instead of its index, as in
// Input/JumpSources.EachSourceReachesTheSameCommand/Key. Case names must therefore be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Input, JumpSources,
    ::testing::Values(
        SourceCase{"Key", [](Input& in, bool d) { d ? in.PressKey("W") : in.ReleaseKey("W"); }},
        SourceCase{"PadButton", [](Input& in, bool d) { in.SetPadButton(0, "A", d); }},
        SourceCase{"ScreenButton", [](Input& in, bool d) { in.SetScreenButton("jump_button", d); }},
        SourceCase{"PadStickUp", [](Input& in, bool d) { in.SetPadAxis(0, "LeftY", d ? -0.9f : 0.0f); }}),
    [](const ::testing::TestParamInfo<SourceCase>& i) { return std::string(i.param.name); });

// A kept command place gives what the name search gives, however the commands change under
// it, and one name serves two worlds' inputs in turn.
TEST_F(InputTest, NamedCommandsAnswerAsTheNameDoesAsTheCommandsChange) {
  World other;
  Input& second = other.System<Input>();
  // One object per name, used with both inputs on purpose: a place remembered for one input's
  // commands must not be used for the other's.
  static const Input::CommandName kJump{"jump"}, kDash{"dash"};
  // Compares the kept name with the plain string on the same input at the same moment, so a stale
  // place shows up as a difference between the two.
  auto same = [&](Input& in, const char* when) {
    EXPECT_EQ(in.CommandHeld(kJump), in.CommandHeld("jump")) << when;
    EXPECT_EQ(in.CommandPressed(kJump), in.CommandPressed("jump")) << when;
    EXPECT_EQ(in.CommandAxis(kJump), in.CommandAxis("jump")) << when;
    EXPECT_EQ(in.CommandHeld(kDash), in.CommandHeld("dash")) << when;
    EXPECT_EQ(in.CommandAxis(kDash), in.CommandAxis("dash")) << when;
  };
  struct Step {
    const char* change;
    std::function<void()> apply;
    bool jumpHeld, dashHeld;
  };
  // Keys stay down from step to step: W from the first and Q from the second. That is why jump is
  // held after the third step, now through Q, while dash moves to E, which nobody presses, and why
  // jump returns in the last step without a new press.
  const std::vector<Step> steps = {
      {"the defaults, W held", [&] { input.PressKey("W"); }, true, false},
      {"a command that did not exist", [&] { input.Bind("dash", {InputSource::Key, "Q", 1}); input.PressKey("Q"); }, true, true},
      {"new commands in another order",
       [&] { input.SetCommands({{"dash", {{InputSource::Key, "E", 1}}}, {"jump", {{InputSource::Key, "Q", 1}}}}); }, true, false},
      {"every command gone", [&] { input.ClearCommands(); }, false, false},
      {"jump back alone", [&] { input.Bind("jump", {InputSource::Key, "W", 1}); }, true, false},
  };
  for (const Step& st : steps) {
    st.apply();
    Frame();
    same(input, st.change);
    EXPECT_EQ(input.CommandHeld(kJump), st.jumpHeld) << st.change;
    EXPECT_EQ(input.CommandHeld(kDash), st.dashHeld) << st.change;
  }
  // The other world's input in turn with this one: the same names, each its own commands.
  second.PressKey("Space");
  other.RunFrame(Time::kHeadlessFrameTime);
  // Switching back and forth twice makes the names find their place anew after each change of
  // input; no frame runs in between, so the answers must not change.
  for (int round = 0; round < 2; ++round) {
    same(second, "the other input");
    EXPECT_TRUE(second.CommandHeld(kJump));
    EXPECT_FALSE(second.CommandHeld(kDash)) << "no dash among the other input's defaults";
    same(input, "this input again");
    EXPECT_TRUE(input.CommandHeld(kJump));
  }
}

// The command is one state over all its sources. It is pressed when the first goes down and
// released when the last lets go, so handing over from key to pad in between raises neither.
TEST_F(InputTest, CommandStaysHeldWhileAnyOfItsSourcesIsHeld) {
  input.ClearCommands();
  input.Bind("punch", {InputSource::Key, "P", 1});
  input.Bind("punch", {InputSource::PadButton, "X", 1});
  input.PressKey("P");
  Frame();
  input.SetPadButton(0, "X", true);
  Frame();
  EXPECT_FALSE(input.CommandPressed("punch")) << "a second source is not a second press";
  input.ReleaseKey("P");
  Frame();
  EXPECT_TRUE(input.CommandHeld("punch"));
  EXPECT_FALSE(input.CommandReleased("punch"));
  input.SetPadButton(0, "X", false);
  Frame();
  EXPECT_TRUE(input.CommandReleased("punch"));
}

// Frames without new input keep every command's state; a binding changed meanwhile still counts.
TEST_F(InputTest, CommandsFollowBindingsChangedBetweenQuietFrames) {
  input.SetCommands({{"jump", {{InputSource::Key, "Space", 1}}}});
  input.PressKey("W");
  Frame();
  EXPECT_FALSE(input.CommandHeld("jump"));
  Frame();
  // No input arrives between this and the next frame, so only the changed binding can tell the
  // frame to work the command out again. W went down frames ago, yet the command counts as pressed
  // now, because it goes from not held to held.
  input.SetCommands({{"jump", {{InputSource::Key, "W", 1}}}});
  Frame();
  EXPECT_TRUE(input.CommandHeld("jump")) << "bound anew to the held key";
  EXPECT_TRUE(input.CommandPressed("jump"));
  Frame();
  EXPECT_TRUE(input.CommandHeld("jump")) << "through a frame with no input";
  EXPECT_FALSE(input.CommandPressed("jump"));
  // Taking W away and binding it again further down shows that Bind, like SetCommands, takes
  // effect on a frame without new input.
  input.ClearCommands();
  input.Bind("jump", {InputSource::Key, "Space", 1});
  Frame();
  EXPECT_FALSE(input.CommandHeld("jump"));
  input.Bind("jump", {InputSource::Key, "W", 1});
  Frame();
  EXPECT_TRUE(input.CommandHeld("jump")) << "a binding added for the held key";
  input.ReleaseKey("W");
  Frame();
  EXPECT_TRUE(input.CommandReleased("jump"));
  Frame();
  EXPECT_FALSE(input.CommandReleased("jump")) << "released on one frame only";
}

// Past the dead zone a stick is rescaled to run from 0 to 1: with a zone of 0.25, 0.625 gives
// (0.625 - 0.25) / 0.75 = 0.5. Against the left key that makes -1 + 0.5 = -0.5, while key and full
// stick add up to 2 and are clamped to 1. The on-screen stick has no dead zone, so 0.4 stays 0.4.
TEST_F(InputTest, AxisCommandSumsKeysStickAndScreenWithinMinusOneToOne) {
  struct Case {
    const char* what;
    std::vector<const char*> keys;
    float stick;
    float screen;
    float want;
  };
  const Case cases[] = {
      {"nothing", {}, 0, 0, 0},
      {"left key", {"A"}, 0, 0, -1},
      {"right key", {"D"}, 0, 0, 1},
      {"both keys cancel", {"A", "D"}, 0, 0, 0},
      {"stick inside the dead zone", {}, 0.2f, 0, 0},
      {"stick half way past the dead zone", {}, -0.625f, 0, -0.5f},
      {"stick full", {}, 1, 0, 1},
      {"key and stick clamp", {"D"}, 1, 0, 1},
      {"on-screen stick", {}, 0, 0.4f, 0.4f},
      {"key against stick", {"A"}, 0.625f, 0, -0.5f},
  };
  for (const Case& c : cases) {
    // A new world for each case, so no key or stick carries over from the one before.
    World w;
    Input& in = w.System<Input>();
    in.ClearCommands();
    in.SetCommands({{"moveX",
                     {{InputSource::Key, "A", -1},
                      {InputSource::Key, "D", 1},
                      {InputSource::PadAxis, "LeftX", 1},
                      {InputSource::ScreenAxis, "stick", 1}}}});
    for (const char* k : c.keys) in.PressKey(k);
    in.SetPadAxis(1, "LeftX", c.stick);
    in.SetScreenAxis("stick", c.screen);
    w.RunFrame(Time::kHeadlessFrameTime);
    EXPECT_NEAR(in.CommandAxis("moveX"), c.want, 1e-5f) << c.what;
  }
}

TEST_F(InputTest, PadsMergeAndARemovedPadLetsGo) {
  input.SetPadAxis(1, "LeftX", 0.3f);
  input.SetPadAxis(2, "LeftX", -0.9f);
  input.SetPadButton(2, "B", true);
  Frame();
  // Furthest means by distance from the centre, whatever the sign: -0.9 beats 0.3, and the two are
  // not added. After the dead zone it reads about -0.87.
  EXPECT_LT(input.PadAxis("LeftX"), -0.8f) << "the pad pushed furthest wins";
  EXPECT_TRUE(input.PadButtonHeld("B"));
  input.RemovePad(2);
  Frame();
  EXPECT_FALSE(input.PadButtonHeld("B"));
  // With the second pad gone the first one's value shows again, rescaled past the dead zone, so
  // 0.3 comes out far smaller than it went in.
  EXPECT_NEAR(input.PadAxis("LeftX"), (0.3f - Input::kPadDeadZone) / (1 - Input::kPadDeadZone), 1e-5f);
}

TEST_F(InputTest, BadBindingsAreLoggedAndDropped) {
  LogCapture log;
  // Each bad binding breaks a different check, and the warnings are expected at once, before any
  // frame runs. Only the bad binding is dropped, not the command around it.
  input.SetCommands({{"jump", {{InputSource::Key, "Spacebarr", 1}, {InputSource::Key, "Space", 1}}},
                     {"fire", {{InputSource::PadButton, "Z", 1}}},
                     {"aim", {{InputSource::PadAxis, "Wheel", 1}}},
                     {"tap", {{InputSource::ScreenButton, "", 1}}}});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "input command 'jump': unknown key 'Spacebarr'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "input command 'fire': unknown gamepad button 'Z'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "input command 'aim': unknown gamepad axis 'Wheel'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "input command 'tap': an on-screen binding needs a name"));
  input.PressKey("Space");
  Frame();
  EXPECT_TRUE(input.CommandPressed("jump")) << "the good binding beside a bad one still works";
  // Asking for an unknown command answers false and logs a warning, so this line has to come
  // before the check of the log.
  EXPECT_FALSE(input.CommandHeld("no_such_command"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown input command 'no_such_command'"));
}

// Pointer events must be raised before commands are worked out within a frame. The other way
// round, an on-screen button would reach its command one frame late.
TEST_F(InputTest, OnScreenButtonPressedFromAPointerHandlerCountsThisFrame) {
  input.ClearCommands();
  input.Bind("jump", {InputSource::ScreenButton, "jump", 1});
  input.OnPointer.Add([this](const PointerEvent& e) {
    if (e.phase == PointerPhase::Down) input.SetScreenButton("jump", true);
    if (e.phase == PointerPhase::Up) input.SetScreenButton("jump", false);
  });
  input.PointerDown(1, {1200, 650});
  Frame();
  EXPECT_TRUE(input.CommandPressed("jump"));
  input.PointerUp(1, {1200, 650});
  Frame();
  EXPECT_TRUE(input.CommandReleased("jump"));
}

TEST_F(InputTest, DefaultCommandsCoverTheHeroKeys) {
  struct Case {
    const char* key;
    const char* command;
  };
  const Case cases[] = {{"W", "jump"}, {"S", "down"},  {"P", "punch"}, {"O", "grab"},
                        {"L", "block"}, {"K", "roar"}, {"Q", "smash"}, {"Escape", "pause"}};
  for (const Case& c : cases) {
    // A new world keeps its default commands, which are what is tested here, and starts with no
    // key down from an earlier case.
    World w;
    Input& in = w.System<Input>();
    in.PressKey(c.key);
    w.RunFrame(Time::kHeadlessFrameTime);
    EXPECT_TRUE(in.CommandPressed(c.command)) << c.key << " -> " << c.command;
  }
  input.PressKey("A");
  Frame();
  EXPECT_EQ(input.CommandAxis("moveX"), -1.0f);
}

}  // namespace
}  // namespace tc
