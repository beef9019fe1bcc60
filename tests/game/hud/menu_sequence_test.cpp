// Menu fades, self-fading panels and floating messages, all on real time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "game/hud/auto_fader.h"
#include "game/hud/floating_message_sentinel.h"
#include "game/hud/menu_sequence_displayer.h"
#include "game/hud/message_remover.h"

namespace tc::test {
namespace {

// Shared setup for the tests below: one World driven by hand, with no window and no waiting. A
// test builds its objects in `world`, starts something on them and then calls Frames, which moves
// the clock on by a fixed step per frame, so each opacity can be worked out from the frame count.
// The clock is static and outlives a single test, which is why it is set back on both sides of
// one.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  // Some tests stop scaled time. Without this line the zero would stay in the static clock for
  // whatever runs next.
  void TearDown() override { Time::timeScale = 1; }
  // A frame is 1/60 s, as the timings below count it: 27 frames are 0.45 s and 60 are one second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  UIGroup* Group(const char* name) { return world.CreateObject(name)->AddComponent<UIGroup>(); }
  MenuSequenceDisplayer* Displayer(float fadeStep) {
    auto* d = world.CreateObject("Menu")->AddComponent<MenuSequenceDisplayer>();
    d->fadeStep = fadeStep;
    return d;
  }
  /// Records every distinct opacity a group shows, frame by frame, for `frames` frames.
  std::vector<float> Watch(UIGroup* g, int frames) {
    // The opacity before the first frame is the first entry, so a group that does not change gives
    // a list of one.
    std::vector<float> seen{g->alpha};
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      // Only the last entry is compared, so a value that comes back after a different one is
      // listed again. The small tolerance keeps float noise from counting as a step.
      if (std::fabs(g->alpha - seen.back()) > 1e-6f) seen.push_back(g->alpha);
    }
    return seen;
  }
  World world;
};

// One fade from 0 to 1 and what it has to leave behind. `time` and `step` are in seconds, and
// `updates` counts the distinct opacities seen, including the starting one.
struct FadeCase {
  const char* name;
  float time;
  float step;
  float lastApplied;  // fraction of the way from start to end
  int updates;
};

class MenuFadeTest : public HudTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(MenuFadeTest, StopsOneStepShortOfTheEnd) {
  const FadeCase& c = GetParam();
  UIGroup* g = Group("Panel");
  auto* d = Displayer(c.step);
  // The braces fill, in order, the groups, the start and end opacity, a zero, the fade's length
  // and the wait before the next sequence starts.
  d->sequences.push_back({{g}, 0, 1, 0, c.time, 0});
  d->Open();
  // 120 frames are 2 s, four times the longest case, so a late extra step towards 1 would still be
  // caught.
  std::vector<float> seen = Watch(g, 120);
  EXPECT_NEAR(g->alpha, c.lastApplied, 1e-4);
  EXPECT_EQ(static_cast<int>(seen.size()), c.updates);
  EXPECT_NEAR(d->sequences[0].currentAlpha, c.lastApplied, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuFadeTest,
                         ::testing::Values(FadeCase{"TenthSteps", 0.5f, 0.1f, 0.8f, 5},
                                           FadeCase{"FiftiethSteps", 0.5f, 0.02f, 0.96f, 25},
                                           FadeCase{"ShorterThanAStep", 0.05f, 0.1f, 0.0f, 1},
                                           FadeCase{"NoTime", 0.0f, 0.1f, 0.0f, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(HudTest, FadesBetweenAnyTwoOpacitiesAndBackward) {
  UIGroup* g = Group("Panel");
  auto* d = Displayer(0.1f);
  d->sequences.push_back({{g}, 0.2f, 0.7f, 0, 0.5f, 0});
  d->Open();
  EXPECT_FLOAT_EQ(g->alpha, 0.2f) << "the first step is applied at once";
  Frames(60);
  // The fade covers 0.5 of opacity in five steps and the last stands at 4/5 of the way: 0.2 + 0.4
  // = 0.6. Closing runs the same distance down from 0.7 and ends at 0.3.
  EXPECT_NEAR(g->alpha, 0.2f + 0.8f * 0.5f, 1e-4);
  d->Close();
  EXPECT_FLOAT_EQ(g->alpha, 0.7f) << "the closing starts from the end opacity";
  Frames(60);
  EXPECT_NEAR(g->alpha, 0.7f - 0.8f * 0.5f, 1e-4) << "and stops one step short of the start";
}

TEST_F(HudTest, FadesRunOnRealTime) {
  UIGroup* g = Group("Panel");
  auto* d = Displayer(0.1f);
  d->sequences.push_back({{g}, 0, 1, 0, 0.5f, 0});
  // With the scale at zero, scaled time does not move at all, so a fade that waited on it would
  // still be at 0 after the 60 frames.
  Time::timeScale = 0;
  d->Open();
  Frames(60);
  EXPECT_NEAR(g->alpha, 0.8f, 1e-4);
}

TEST_F(HudTest, SequencesStartStaggeredInListOrder) {
  UIGroup* a = Group("A");
  UIGroup* b = Group("B");
  UIGroup* c = Group("C");
  auto* d = Displayer(0.1f);
  // Only the first sequence has a wait, 0.5 s, so the second starts at 0.5 s. The second has none,
  // so the third starts together with it.
  d->sequences.push_back({{a}, 0, 1, 0, 0.5f, 0.5f});
  d->sequences.push_back({{b}, 0, 1, 0, 0.5f, 0});
  d->sequences.push_back({{c}, 0, 1, 0, 0.5f, 0});
  // The groups are moved away from the start opacity first, so the zero read after Open can only
  // come from Open itself.
  a->alpha = b->alpha = c->alpha = 0.5f;
  d->Open();
  EXPECT_FLOAT_EQ(b->alpha, 0) << "Open puts every group at its start";
  Frames(27);  // 0.45 s
  EXPECT_GT(a->alpha, 0);
  EXPECT_FLOAT_EQ(b->alpha, 0) << "the second fade waits for the first's startNext";
  // 45 frames in all. The second fade is then 0.25 s old, past its first 0.1 s step but not yet
  // finished.
  Frames(18);  // 0.75 s
  EXPECT_GT(b->alpha, 0);
  EXPECT_FLOAT_EQ(b->alpha, c->alpha) << "a zero wait starts the next fade in the same frame";
}

TEST_F(HudTest, OpeningAgainSnapsBackAndReplays) {
  UIGroup* g = Group("Panel");
  auto* d = Displayer(0.1f);
  d->sequences.push_back({{g}, 0, 1, 0, 0.5f, 0});
  d->Open();
  Frames(60);
  // The group stands at 0.8 here, where the first fade stopped. The replay has to begin again at
  // 0, and not carry on from 0.8.
  d->Open();
  EXPECT_FLOAT_EQ(g->alpha, 0);
  Frames(60);
  EXPECT_NEAR(g->alpha, 0.8f, 1e-4);
}

TEST_F(HudTest, ClosingRightAfterOpeningJumpsToTheEndOpacity) {
  UIGroup* g = Group("Panel");
  auto* d = Displayer(0.1f);
  d->sequences.push_back({{g}, 0, 1, 0, 0.5f, 0});
  d->Open();
  // No frame runs between the two calls, so the group has only had its opening step, at 0. Close
  // applies its own first step at once, and that step is the end opacity, however far the opening
  // came.
  d->Close();
  EXPECT_FLOAT_EQ(g->alpha, 1);
}

TEST_F(HudTest, AFadeStepOfZeroIsReportedAndTheDefaultUsed) {
  // The capture has to exist before Open, which is where the fade begins, for the error to land in
  // it.
  LogCapture log;
  UIGroup* g = Group("Panel");
  auto* d = Displayer(0);
  d->sequences.push_back({{g}, 0, 1, 0, 0.1f, 0});
  d->Open();
  Frames(30);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "fade step of 0"));
  // The result fits a default step of 0.02 s: a 0.1 s fade then has five steps and stops at 4/5.
  // The 30 frames are 0.5 s, well beyond its end.
  EXPECT_NEAR(g->alpha, 0.8f, 1e-4);
}

TEST_F(HudTest, AutoFaderWaitsThenFadesToNothingAndKeepsThePanel) {
  UIGroup* g = Group("Panel");
  // The component is added inside a batch so that its group and times are filled in before it
  // starts at EndBatch. Added on its own, it could begin with the default values.
  world.BeginBatch();
  auto* f = g->object().AddComponent<AutoFader>();
  f->grp = g;
  f->waitTime = 0.5f;
  f->dissapearTime = 0.5f;
  world.EndBatch();
  Time::timeScale = 0;
  // 25 frames are about 0.42 s, still inside the 0.5 s wait. The next 20 reach 0.75 s, halfway
  // through the fade, and the last 60 go well past its end at 1 s. All of it passes with scaled
  // time stopped.
  Frames(25);
  EXPECT_FLOAT_EQ(g->alpha, 1) << "still waiting";
  Frames(20);
  EXPECT_LT(g->alpha, 1);
  EXPECT_GT(g->alpha, 0);
  Frames(60);
  // This fade does arrive at its end, unlike the menu sequences, which stop one step short.
  EXPECT_FLOAT_EQ(g->alpha, 0);
  EXPECT_TRUE(g->object().activeSelf());
}

/// A message template built in code: a text with a remover.
ObjectTemplate MessageTemplate(float alphaRate) {
  ObjectTemplate t;
  t.assetName = "message";
  t.root = Json{{"name", "Message"},
                {"components",
                 {{{"type", "RectTransform"}},
                  {{"type", "Text"}, {"text", "?"}},
                  {{"type", "MessageRemover"}, {"moveUpRate", 100}, {"alphaRate", alphaRate}}}}};
  return t;
}

TEST_F(HudTest, AMessageRisesWhileItFadesAndRemovesItself) {
  // The sentinel's ref is built from the address of this local, so it has to stay alive for as
  // long as messages are made from it.
  ObjectTemplate tmpl = MessageTemplate(1);
  world.BeginBatch();
  SceneObject* canvas = world.CreateObject("Canvas");
  auto* s = world.CreateObject("Messages")->AddComponent<FloatingMessageSentinel>();
  s->messageCanvas = canvas;
  s->textDisplay = AssetRef<ObjectTemplate>(&tmpl);
  world.EndBatch();
  Frames(1);
  ASSERT_EQ(FloatingMessageSentinel::Instance(), s);
  s->DisplayMessage({3, 4}, "+50", Color{1, 0.8f, 0, 1});
  // An ASSERT rather than an EXPECT, because the next line takes the first child and must not run
  // on an empty list.
  ASSERT_EQ(canvas->children().size(), 1u);
  SceneObject* m = canvas->children()[0];
  auto* text = m->GetComponent<Text>();
  EXPECT_EQ(text->text, "+50");
  EXPECT_FLOAT_EQ(text->color.r, 1);
  // About one step runs per frame, and each takes 0.01 off the opacity and adds 1 to the height:
  // 50 frames bring 1 down to 0.5 and lift y from 4 to 54. The tolerances allow for a step or two
  // either way. At 110 frames the opacity has run out.
  Frames(50);
  EXPECT_NEAR(text->color.a, 0.5f, 0.03f);
  EXPECT_NEAR(m->GetComponent<RectTransform>()->anchoredPosition.y, 4 + 50, 3);
  Frames(60);
  EXPECT_TRUE(canvas->children().empty()) << "gone after about 100 steps";
}

TEST_F(HudTest, AnInvisibleMessageIsRemovedOnItsFirstStepWithoutMoving) {
  ObjectTemplate tmpl = MessageTemplate(1);
  world.BeginBatch();
  SceneObject* canvas = world.CreateObject("Canvas");
  auto* s = world.CreateObject("Messages")->AddComponent<FloatingMessageSentinel>();
  s->messageCanvas = canvas;
  s->textDisplay = AssetRef<ObjectTemplate>(&tmpl);
  world.EndBatch();
  Frames(1);
  // The colour passed in starts with an opacity of 0, so there is nothing left to fade and two
  // frames are enough for the message to go.
  s->DisplayMessage({0, 0}, "hidden", Color{1, 1, 1, 0});
  SceneObject* m = canvas->children().at(0);
  Frames(2);
  EXPECT_TRUE(canvas->children().empty());
  (void)m;
}

TEST_F(HudTest, ALaterSentinelTakesOverOnlyWhenTheFirstIsGone) {
  auto* first = world.CreateObject("First")->AddComponent<FloatingMessageSentinel>();
  Frames(1);
  // The second sentinel finds the place taken and removes its whole object, which is why FindRoot
  // no longer finds it a frame later.
  world.CreateObject("Second")->AddComponent<FloatingMessageSentinel>();
  Frames(1);
  EXPECT_EQ(FloatingMessageSentinel::Instance(), first);
  EXPECT_EQ(world.FindRoot("Second"), nullptr);
  // Destroying the holder empties the place rather than leaving a dangling pointer, and that is
  // what lets the third one take it.
  world.Destroy(&first->object());
  Frames(1);
  EXPECT_EQ(FloatingMessageSentinel::Instance(), nullptr);
  auto* third = world.CreateObject("Third")->AddComponent<FloatingMessageSentinel>();
  Frames(1);
  EXPECT_EQ(FloatingMessageSentinel::Instance(), third);
}

}  // namespace
}  // namespace tc::test
