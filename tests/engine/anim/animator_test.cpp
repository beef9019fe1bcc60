// The Animator: transitions on parameters, clips posing named children, events calling bound
// methods with their argument, overrides by base clip name, cross-fades, and bad data.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/clip_override_set.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"

namespace tc {
namespace {

/// Receives animation events and records them as "Method(arg)".
class EventRecorder : public Component {
  TC_COMPONENT(EventRecorder, Component)
  std::vector<std::string> calls;
  bool glowing = false;

  template <class D>
  static void Describe(D& d) {
    d.Field("glowing", &EventRecorder::glowing);
    d.Method("Shout", &EventRecorder::Shout);
    d.Method("Stomp", &EventRecorder::Stomp);
    d.Method("Power", &EventRecorder::Power);
    d.Method("Times", &EventRecorder::Times);
    d.Method("Breathe", &EventRecorder::Breathe);
  }
  void Shout(std::string s) { calls.push_back("Shout(" + s + ")"); }
  void Stomp() { calls.push_back("Stomp()"); }
  void Power(float f) { calls.push_back("Power(" + std::to_string(f) + ")"); }
  void Times(int n) { calls.push_back("Times(" + std::to_string(n) + ")"); }
  void Breathe() { calls.push_back("Breathe()"); }
};
TC_REGISTER_COMPONENT(EventRecorder);

template <class T>
T* Asset(const char* name) {
  std::string err;
  T* a = dynamic_cast<T*>(Assets::Find(T::kAssetKind, name, &err));
  EXPECT_NE(a, nullptr) << name << ": " << err;
  return a;
}

constexpr float kFrame = 1.0f / 60;

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    RegisterRenderAssets(TC_TEST_DATA_DIR "/data");
  }
  /// Dino / Body / Head / {Eye, Jaw}, with an Animator and an EventRecorder on Dino.
  Animator* MakeDino(const char* controllerName, const char* overridesName = nullptr) {
    world.BeginBatch();
    dino = world.CreateObject("Dino");
    body = world.CreateObject("Body", dino);
    SceneObject* head = world.CreateObject("Head", body);
    eye = world.CreateObject("Eye", head)->AddComponent<SpriteRenderer>();
    eye->SetSprite(SpriteLibrary::Find("pieces/eye_open"));
    jaw = world.CreateObject("Jaw", head);
    jaw->SetLocalRotation(5);
    recorder = dino->AddComponent<EventRecorder>();
    auto* a = dino->AddComponent<Animator>();
    a->controller = AssetRef<AnimatorController>(Asset<AnimatorController>(controllerName));
    if (overridesName) a->overrideSet = AssetRef<ClipOverrideSet>(Asset<ClipOverrideSet>(overridesName));
    world.EndBatch();
    return a;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
  }

  World world;
  SceneObject* dino = nullptr;
  SceneObject* body = nullptr;
  SceneObject* jaw = nullptr;
  SpriteRenderer* eye = nullptr;
  EventRecorder* recorder = nullptr;
};

TEST_F(AnimatorTest, TransitionsFollowParameters) {
  Animator* a = MakeDino("test/dino");
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  a->SetBool("isMoving", true);
  Run(1);
  EXPECT_EQ(a->CurrentStateName(), "Walk");
  a->SetBool("isMoving", false);
  Run(1);
  EXPECT_EQ(a->CurrentStateName(), "Idle");

  // A trigger leads from any state, is used up by the transition, and the clip's exit time
  // brings the machine back.
  a->SetBool("isMoving", true);
  Run(1);
  a->SetTrigger("roar");
  Run(1);
  EXPECT_EQ(a->CurrentStateName(), "Roar");
  EXPECT_FALSE(a->GetBool("roar")) << "taking the transition uses the trigger up";
  a->SetBool("isMoving", false);
  Run(29);
  EXPECT_EQ(a->CurrentStateName(), "Roar") << "the half-second clip has not ended yet";
  Run(2);
  EXPECT_EQ(a->CurrentStateName(), "Idle");

  a->SetInteger("hp", 0);
  Run(1);
  EXPECT_EQ(a->CurrentStateName(), "Dead");
  a->SetTrigger("roar");
  Run(1);
  EXPECT_EQ(a->CurrentStateName(), "Dead") << "Dead does not restart, and the roar needs hit points";
  EXPECT_TRUE(a->GetBool("roar")) << "a trigger waits until a transition uses it";
}

TEST_F(AnimatorTest, UnknownParametersAreLoggedOnceAndIgnored) {
  Animator* a = MakeDino("test/dino");
  LogCapture log;
  a->SetBool("flying", true);
  a->SetBool("flying", true);
  a->SetFloat("isMoving", 3);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2) << log.Text();
  EXPECT_TRUE(log.Contains("Animator has no parameter 'flying'"));
  EXPECT_TRUE(log.Contains("parameter 'isMoving' is a Bool, not a Float"));
  EXPECT_FALSE(a->GetBool("flying"));
  EXPECT_EQ(a->GetInteger("hp"), 10) << "defaults come from the controller";
}

TEST_F(AnimatorTest, EventsCallMethodsWithTheirArgument) {
  Animator* a = MakeDino("test/dino");
  LogCapture log;
  Log::ForgetOnceKeys();
  Run(1);
  recorder->calls.clear();
  a->SetTrigger("roar");
  Run(1);  // enters Roar
  Run(40);
  const std::vector<std::string> want{"Shout(grr)", "Stomp()", "Power(2.500000)", "Times(4)", "Breathe()"};
  EXPECT_EQ(recorder->calls, want) << "each event once, in time order, then Idle's breath";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "animation event 'NobodyListens' of clip 'test/roar' has no receiver"))
      << log.Text();

  // A looping clip's events fire on every pass.
  recorder->calls.clear();
  Run(150);  // 2.5 s of one-second loops
  EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "Breathe()"), 2);
}

TEST_F(AnimatorTest, ClipsPoseNamedChildrenAndLeaveThemAtRest) {
  Animator* a = MakeDino("test/dino");
  Run(30);  // half way through the bob
  EXPECT_NEAR(body->localPosition().y, 0.2f, 0.01f);
  Run(25);  // past the blink key at 0.9 s
  EXPECT_EQ(eye->GetSprite(), SpriteLibrary::Find("pieces/eye_shut"));
  Run(10);  // the next loop opens it again
  EXPECT_EQ(eye->GetSprite(), SpriteLibrary::Find("pieces/eye_open"));

  a->SetTrigger("roar");
  Run(2);
  EXPECT_FLOAT_EQ(jaw->localRotation(), -30);
  EXPECT_TRUE(recorder->glowing) << "a Field track sets a described field";
  EXPECT_FLOAT_EQ(body->localPosition().y, 0) << "roar does not key the body: it goes back to rest";
  Run(40);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(jaw->localRotation(), 5) << "idle does not key the jaw: it goes back to rest";
  EXPECT_FALSE(recorder->glowing);

  a->SetBool("isMoving", true);
  a->SetFloat("walkSpeed", 2);
  Run(1);
  Run(7);  // 7 frames at double speed: 0.233 s into the half-second walk
  EXPECT_NEAR(body->localRotation(), -10 + 20 * (0.2333f / 0.25f), 0.5f);
  EXPECT_FLOAT_EQ(body->localPosition().x, 1);
}

TEST_F(AnimatorTest, AnOffscreenAnimatorKeepsItsStateAndPosesOnceBackInView) {
  world.BeginBatch();
  Camera* camera = world.CreateObject("Camera")->AddComponent<Camera>();
  camera->orthographicSize = 5;
  world.EndBatch();
  Animator* a = MakeDino("test/dino");
  a->cullOffscreen = true;
  dino->SetPosition({100, 0, 0});
  Run(30);  // half way through the idle bob, far to the right of the view
  EXPECT_FLOAT_EQ(body->localPosition().y, 0) << "nobody sees it: no pose is written";
  a->SetTrigger("roar");
  Run(2);
  EXPECT_EQ(a->CurrentStateName(), "Roar") << "states and transitions go on";
  EXPECT_FLOAT_EQ(jaw->localRotation(), 5);
  camera->object().SetPosition({98, 0, 0});
  Run(1);
  EXPECT_FLOAT_EQ(jaw->localRotation(), -30) << "the first frame near the view writes the pose";
}

TEST_F(AnimatorTest, OverridesReplaceClipsByBaseName) {
  LogCapture log;
  Animator* a = MakeDino("test/dino", "test/alt");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "clip 'test/walk_alt' is not played by controller 'test/dino'"))
      << log.Text();
  EXPECT_EQ(a->CurrentClip()->assetName, "test/idle_alt");
  Run(2);
  EXPECT_FLOAT_EQ(body->localScale().x, 1.5f);

  // Built in code on top of the controller, as a fighter's assembly does.
  ClipOverrideSet set(a->runtimeController());
  ClipOverrideList list(set.OverridesCount());
  EXPECT_EQ(set.OverridesCount(), 3u) << "idle, walk and roar (Dead reuses idle)";
  a->overrides().GetOverrides(list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.Get("test/idle"), Asset<AnimationClip>("test/idle_alt"));
  EXPECT_EQ(list.Get("test/walk"), nullptr);
  list.Set("test/walk", Asset<AnimationClip>("test/walk_alt"));
  list.Set("test/nothing", Asset<AnimationClip>("test/walk"));  // no such base: nothing happens
  EXPECT_EQ(list.size(), 3u);
  set.ApplyOverrides(list);
  a->SetOverrides(set);
  a->SetBool("isMoving", true);
  Run(2);
  EXPECT_EQ(a->CurrentClip()->assetName, "test/walk_alt");
  EXPECT_FLOAT_EQ(body->localPosition().x, 3);
  EXPECT_FLOAT_EQ(body->localRotation(), 0) << "the replacement does not key rotation";
  EXPECT_FALSE(set.Set("test/unknown", nullptr));
}

TEST_F(AnimatorTest, OverrideListReadsAndWritesTheFirstMatchingPair) {
  auto* idle = Asset<AnimationClip>("test/idle");
  auto* walk = Asset<AnimationClip>("test/walk");
  auto* alt = Asset<AnimationClip>("test/idle_alt");
  ClipOverrideList list(2);
  list.pairs.push_back({AssetRef<AnimationClip>(idle), AssetRef<AnimationClip>(walk)});
  list.pairs.push_back({AssetRef<AnimationClip>(idle), AssetRef<AnimationClip>(alt)});
  EXPECT_EQ(list.Get("test/idle"), walk);
  list.Set("test/idle", alt);
  EXPECT_EQ(list.pairs[0].clip.Get(), alt);
  EXPECT_EQ(list.pairs[1].clip.Get(), alt);
  list.Set("test/idle", nullptr);
  EXPECT_EQ(list.Get("test/idle"), nullptr);
  EXPECT_EQ(list.pairs[1].clip.Get(), alt) << "only the first pair changes";
}

TEST_F(AnimatorTest, CrossFadeBlendsAndExitTimeWaitsForItsPoint) {
  Animator* a = MakeDino("test/fade");
  Run(1);
  EXPECT_FLOAT_EQ(body->localPosition().x, 3);
  a->SetBool("go", true);
  Run(1);
  EXPECT_TRUE(a->IsInTransition());
  Run(14);  // a quarter second of the half-second fade
  EXPECT_NEAR(body->localPosition().x, 3 + (1 - 3) * (14.0f / 30), 0.1f);
  Run(20);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(a->CurrentStateName(), "B");
  EXPECT_FLOAT_EQ(body->localPosition().x, 1);
  // Exit time 0.5 of a looping clip: the condition alone is not enough before that point.
  while (a->NormalizedTime() - std::floor(a->NormalizedTime()) > 0.1f) Run(1);
  a->SetBool("late", true);
  Run(3);
  EXPECT_EQ(a->CurrentStateName(), "B");
  for (int i = 0; i < 20 && a->CurrentStateName() == "B"; ++i) Run(1);
  EXPECT_EQ(a->CurrentStateName(), "A");
  EXPECT_GE(a->StateTime(), 0);
}

TEST_F(AnimatorTest, BadControllersAreReportedWithFileAndPlace) {
  LogCapture log;
  auto* c = Asset<AnimatorController>("test/broken");
  ASSERT_NE(c, nullptr) << "a broken controller still loads what it can";
  for (const char* want : {"broken.json: /states/1/clip: missing clip 'test/nowhere'",
                           "broken.json: /transitions/0/to: no state 'C'",
                           "/transitions/1: a transition needs conditions or an exit time",
                           "/transitions/2/conditions/0: mode If does not suit Float parameter 'speed'",
                           "/transitions/3/conditions/0: no parameter 'missing'"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, want)) << want << "\n" << log.Text();
  EXPECT_EQ(c->transitions.size(), 1u);
  Animator* a = MakeDino("test/broken");
  a->Play("B");
  EXPECT_EQ(a->CurrentClip(), nullptr) << "a state without its clip plays nothing";
  Run(1);
  EXPECT_EQ(a->CurrentStateName(), "A");
  a->Play("Nowhere");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Animator has no state 'Nowhere'"));
}

TEST_F(AnimatorTest, KeysPastAFloatAreReportedNotMadeInfinite) {
  LogCapture log;
  auto* clip = Asset<AnimationClip>("test/out_of_range");
  ASSERT_NE(clip, nullptr);
  for (const char* want : {"out_of_range.json: /tracks/0/keys/1: number out of range: 1e+300",
                           "out_of_range.json: /tracks/0/keys/2: key time out of range: 1e+39",
                           "out_of_range.json: /tracks/1/keys/0: number out of range: -1e+39"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, want)) << want << "\n" << log.Text();
}

TEST_F(AnimatorTest, DestroyingTheAnimatorPutsPropertiesBack) {
  Animator* a = MakeDino("test/dino");
  a->SetTrigger("roar");
  Run(2);
  EXPECT_FLOAT_EQ(jaw->localRotation(), -30);
  world.Destroy(a);
  Run(1);
  EXPECT_FLOAT_EQ(jaw->localRotation(), 5);
}

}  // namespace
}  // namespace tc
