// The Animator: transitions on parameters, clips posing named children, events calling bound
// methods with their argument, overrides by base clip name, cross-fades, and bad data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <set>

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
    // Clip events find their method by the name given here, and the signatures cover a string, a
    // float, an int and no argument. There is no NobodyListens entry, which is why that event of
    // test/roar ends in the error the events test expects.
    d.Method("Shout", &EventRecorder::Shout);
    d.Method("Stomp", &EventRecorder::Stomp);
    d.Method("Power", &EventRecorder::Power);
    d.Method("Times", &EventRecorder::Times);
    d.Method("Breathe", &EventRecorder::Breathe);
  }
  void Shout(std::string s) { calls.push_back("Shout(" + s + ")"); }
  void Stomp() { calls.push_back("Stomp()"); }
  // std::to_string prints six decimals, so 2.5 is recorded as "Power(2.500000)", the text the
  // events test compares with.
  void Power(float f) { calls.push_back("Power(" + std::to_string(f) + ")"); }
  void Times(int n) { calls.push_back("Times(" + std::to_string(n) + ")"); }
  void Breathe() { calls.push_back("Breathe()"); }
};
TC_REGISTER_COMPONENT(EventRecorder);

// Finds an asset by its type's kind and casts it. A missing asset or one of another type gives
// null and marks the running test as failed, but the test goes on, so a caller that dereferences
// the result has to check it first.
template <class T>
T* Asset(const char* name) {
  std::string err;
  T* a = dynamic_cast<T*>(Assets::Find(T::kAssetKind, name, &err));
  EXPECT_NE(a, nullptr) << name << ": " << err;
  return a;
}

// At this step Run(30) is half a second of game time, which is how the frame counts below
// translate to clip times.
constexpr float kFrame = 1.0f / 60;

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is static state, so each test resets it rather than carrying on from the time the
    // previous one reached.
    Time::Reset();
    RegisterRenderAssets(TC_TEST_DATA_DIR "/data");
  }
  /// Dino / Body / Head / {Eye, Jaw}, with an Animator and an EventRecorder on Dino.
  Animator* MakeDino(const char* controllerName, const char* overridesName = nullptr) {
    // The controller and the override set are assigned before the batch ends, because tests read
    // the current state and clip right after this returns, before any frame has run.
    world.BeginBatch();
    dino = world.CreateObject("Dino");
    body = world.CreateObject("Body", dino);
    SceneObject* head = world.CreateObject("Head", body);
    eye = world.CreateObject("Eye", head)->AddComponent<SpriteRenderer>();
    eye->SetSprite(SpriteLibrary::Find("pieces/eye_open"));
    jaw = world.CreateObject("Jaw", head);
    // A rest angle other than 0 lets the tests tell a jaw put back to rest from one that was
    // merely zeroed.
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

  // gtest builds a new fixture for each test, so each starts with its own world. The pointers
  // below stay null until MakeDino fills them.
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
  // Counted from the frame that entered Roar, 29 frames are 29/60 = 0.483 s, short of the half
  // second; two more make 31/60 = 0.517 s and pass the end. isMoving was cleared so that Idle,
  // once reached, does not lead on to Walk.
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
  // The two identical calls give one warning and the type mismatch gives the other.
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
  // Drops whatever was recorded during start-up, so the comparison covers only what follows the
  // trigger.
  recorder->calls.clear();
  a->SetTrigger("roar");
  Run(1);  // enters Roar
  // 40 frames are 0.667 s: the half-second roar and then about 0.17 s of Idle, enough for its
  // first Breathe and too short for a second one.
  Run(40);
  const std::vector<std::string> want{"Shout(grr)", "Stomp()", "Power(2.500000)", "Times(4)", "Breathe()"};
  EXPECT_EQ(recorder->calls, want) << "each event once, in time order, then Idle's breath";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "animation event 'NobodyListens' of clip 'test/roar' has no receiver"))
      << log.Text();

  // A looping clip's events fire on every pass.
  recorder->calls.clear();
  Run(150);  // 2.5 s of one-second loops
  // Idle was about 0.17 s into its loop with that pass's Breathe already fired. Another 2.5 s
  // takes it to about 2.67 s, which passes the loop's start at 1 s and at 2 s: two calls, not
  // three.
  EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "Breathe()"), 2);
}

TEST_F(AnimatorTest, ClipsPoseNamedChildrenAndLeaveThemAtRest) {
  Animator* a = MakeDino("test/dino");
  Run(30);  // half way through the bob
  EXPECT_NEAR(body->localPosition().y, 0.2f, 0.01f);
  // The frames add up across these calls: 30 + 25 = 55 frames are 0.917 s, just past the key, and
  // 10 more make 1.083 s, inside the second loop.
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
  // The walk turns the body from -10 to 10 degrees in its first 0.25 s, so -10 + 20 * 0.933 is
  // about 8.67. One frame at double speed is worth 2.67 degrees, so the 0.5 tolerance still
  // catches a miscount by a single frame.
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
  // The camera moves and the dino stays, so the animator has to notice a change of view that did
  // not come from its own object. At 98 the camera is 2 units from the dino.
  camera->object().SetPosition({98, 0, 0});
  Run(1);
  EXPECT_FLOAT_EQ(jaw->localRotation(), -30) << "the first frame near the view writes the pose";
}

TEST_F(AnimatorTest, OverridesReplaceClipsByBaseName) {
  // The capture has to exist before MakeDino, since the error about the unusable override is
  // logged while the dino is being set up.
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
  // The list starts from the overrides the animator has now, so idle_alt is carried into the new
  // set together with the walk added below. A base clip without a replacement reads as null.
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
  // The 2 reserves room and adds no pairs, so the two pushed below are indices 0 and 1. Both have
  // the same base clip.
  ClipOverrideList list(2);
  list.pairs.push_back({AssetRef<AnimationClip>(idle), AssetRef<AnimationClip>(walk)});
  list.pairs.push_back({AssetRef<AnimationClip>(idle), AssetRef<AnimationClip>(alt)});
  EXPECT_EQ(list.Get("test/idle"), walk);
  list.Set("test/idle", alt);
  EXPECT_EQ(list.pairs[0].clip.Get(), alt);
  EXPECT_EQ(list.pairs[1].clip.Get(), alt);
  // The second pair held alt from the start, so only clearing the first one shows that Set stops
  // at the first match. It also shows that Get returns that null and does not fall through to the
  // second pair.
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
  // The frame that starts the fade is followed by 14 of its 30 frames, so x has gone from 3 to 3 -
  // 2 * 14/30, about 2.07. A frame moves it by 0.067. The 20 frames after that pass the end of the
  // fade.
  EXPECT_NEAR(body->localPosition().x, 3 + (1 - 3) * (14.0f / 30), 0.1f);
  Run(20);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(a->CurrentStateName(), "B");
  EXPECT_FLOAT_EQ(body->localPosition().x, 1);
  // Exit time 0.5 of a looping clip: the condition alone is not enough before that point.
  while (a->NormalizedTime() - std::floor(a->NormalizedTime()) > 0.1f) Run(1);
  // The wait above ends in the first tenth of a pass, so the flag is set while the exit point is
  // still ahead, and B has to hold for the next three frames.
  a->SetBool("late", true);
  Run(3);
  EXPECT_EQ(a->CurrentStateName(), "B");
  // The limit of 20 frames turns a transition that fails to come into a failed expectation instead
  // of an endless loop.
  for (int i = 0; i < 20 && a->CurrentStateName() == "B"; ++i) Run(1);
  EXPECT_EQ(a->CurrentStateName(), "A");
  EXPECT_GE(a->StateTime(), 0);
}

TEST_F(AnimatorTest, BadControllersAreReportedWithFileAndPlace) {
  LogCapture log;
  auto* c = Asset<AnimatorController>("test/broken");
  ASSERT_NE(c, nullptr) << "a broken controller still loads what it can";
  // Places are paths into the JSON with indices counted from 0, so /states/1 is the second state.
  for (const char* want : {"broken.json: /states/1/clip: missing clip 'test/nowhere'",
                           "broken.json: /transitions/0/to: no state 'C'",
                           "/transitions/1: a transition needs conditions or an exit time",
                           "/transitions/2/conditions/0: mode If does not suit Float parameter 'speed'",
                           "/transitions/3/conditions/0: no parameter 'missing'"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, want)) << want << "\n" << log.Text();
  // The one transition that survives loading is what takes the machine from B back to A in a
  // single frame below, although B has no clip to play.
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
  // 1e+300 and 1e+39 fit a double but not a float, whose largest value is about 3.4e38, so the
  // range has to be checked before the number is narrowed.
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
  // With the animator gone no state is left to pose the jaw, so its return from -30 to 5 has to
  // come from the removal itself.
  world.Destroy(a);
  Run(1);
  EXPECT_FLOAT_EQ(jaw->localRotation(), 5);
}


// ---- the frame's shortcuts against the full work ---------------------------------------

/// A few dinos, one under a moving parent, two that can leave the camera's view and one whose
/// clips key transforms only: built twice, played by the same random hand, once with the
/// animator's shortcuts and once without.
struct Herd {
  World world;
  Camera* camera = nullptr;
  SceneObject* pen = nullptr;
  std::vector<SceneObject*> dinos;
  std::vector<Animator*> animators;
  std::vector<EventRecorder*> recorders;

  // Looks up sprites and controllers, so the assets have to be registered before a herd is built.
  Herd() {
    world.BeginBatch();
    camera = world.CreateObject("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5;
    pen = world.CreateObject("Pen");
    for (int i = 0; i < 5; ++i) {
      // Dino 3 hangs under the pen and, like dino 2, is culled off screen. Moving the pen can take
      // it in or out of view without changing its own local position.
      SceneObject* dino = world.CreateObject("Dino" + std::to_string(i), i == 3 ? pen : nullptr);
      SceneObject* body = world.CreateObject("Body", dino);
      SceneObject* head = world.CreateObject("Head", body);
      world.CreateObject("Eye", head)->AddComponent<SpriteRenderer>()->SetSprite(SpriteLibrary::Find("pieces/eye_open"));
      world.CreateObject("Jaw", head)->SetLocalRotation(5);
      recorders.push_back(dino->AddComponent<EventRecorder>());
      auto* a = dino->AddComponent<Animator>();
      // The test follows the rig through animators[4], so that index and this choice have to
      // change together.
      const char* machine = i == 1 ? "test/dino" : i == 4 ? "test/rig" : "test/mixed";
      a->controller = AssetRef<AnimatorController>(Asset<AnimatorController>(machine));
      a->cullOffscreen = i == 2 || i == 3;
      dinos.push_back(dino);
      animators.push_back(a);
    }
    world.EndBatch();
  }

  /// Every value an animator can write or read, floats bit for bit, with transform versions
  /// (what the physics layer watches for moves).
  std::string Snapshot() const {
    std::string out;
    char buf[160];
    // Hex bit patterns tell -0.0 from 0 and keep differences that decimal rounding would hide.
    // memcpy reads the bits without breaking the aliasing rules.
    auto bits = [](float f) {
      uint32_t u;
      std::memcpy(&u, &f, sizeof u);
      return u;
    };
    // A lambda cannot call itself by name, so it receives itself as `self` in order to recurse
    // into the children.
    auto walk = [&](auto& self, const SceneObject& o) -> void {
      const Vec3 p = o.localPosition(), sc = o.localScale();
      // The version makes two herds differ even when their values agree. snprintf cuts off what
      // does not fit, so longer paths or more fields need a larger buffer, or the end of the line
      // drops out of the comparison.
      std::snprintf(buf, sizeof buf, "%s p%x,%x r%x s%x,%x a%d v%llu", o.Path().c_str(), bits(p.x), bits(p.y),
                    bits(o.localRotation()), bits(sc.x), bits(sc.y), o.activeSelf() ? 1 : 0,
                    static_cast<unsigned long long>(o.transformVersion()));
      out += buf;
      if (auto* sr = o.GetComponent<SpriteRenderer>()) {
        const Color c = sr->color;
        std::snprintf(buf, sizeof buf, " %s c%x,%x,%x,%x", sr->GetSprite() ? sr->GetSprite()->name.c_str() : "-",
                      bits(c.r), bits(c.g), bits(c.b), bits(c.a));
        out += buf;
      }
      out += "\n";
      for (const SceneObject* ch : o.children()) self(self, *ch);
    };
    for (const SceneObject* d : dinos) walk(walk, *d);
    for (size_t i = 0; i < animators.size(); ++i) {
      const Animator* a = animators[i];
      std::snprintf(buf, sizeof buf, "%s t%x fade%d roar%d glow%d calls%zu\n", a->CurrentStateName().c_str(),
                    bits(a->StateTime()), a->IsInTransition() ? 1 : 0, a->GetBool("roar") ? 1 : 0,
                    recorders[i]->glowing ? 1 : 0, recorders[i]->calls.size());
      out += buf;
      for (const std::string& call : recorders[i]->calls) out += call + " ";
      out += "\n";
    }
    return out;
  }
};

/// One random move of the game or of someone else's code, made alike on both herds.
struct Nudge {
  // The case in Apply, 0 to 19.
  int kind;
  // Index into the herd's dinos, animators and recorders, 0 to 4.
  int who;
  // From 0 up to but not including 1, except that kinds 1 and 7 take an entry of `speeds`.
  float f;
  // A coin of 0 or 1, replaced for kind 2 by hit points, for kind 6 by 0 or 3 and for kind 17 by 0
  // to 2.
  int i;
};

// Draws nothing at random itself, so the same nudge does the same to both herds.
void Apply(Herd& h, const Nudge& n) {
  Animator* a = h.animators[static_cast<size_t>(n.who)];
  SceneObject* dino = h.dinos[static_cast<size_t>(n.who)];
  SceneObject* body = dino->FindChild("Body");
  switch (n.kind) {
    case 0: a->SetBool("isMoving", n.i != 0); break;
    // Set through an id, where the neighbouring cases go by name, so both ways are played. The id
    // is looked up each time because the dinos run different machines.
    case 1: a->SetFloatAt(a->ParameterId("speed", AnimParamType::Float), n.f); break;
    case 2: a->SetInteger("hp", n.i); break;
    case 3: a->SetTrigger("roar"); break;
    case 4: a->ResetTrigger("roar"); break;
    case 5: a->SetBoolAt(a->ParameterId("late", AnimParamType::Bool), n.i != 0); break;
    case 6: a->SetInteger("mood", n.i); break;
    case 7: a->SetFloat("walkSpeed", n.f); break;
    // Others' code moving what the clips key: the pose must be put back as a full write would.
    case 8: body->SetLocalPosition({n.f, n.f * 0.5f, 0}); break;
    case 9: body->SetLocalRotation(n.f * 40); break;
    case 10: body->FindChild("Head")->SetLocalScale({1 + n.f, 1, 1}); break;
    case 11: body->Find("Head/Jaw")->SetActive(n.i != 0); break;
    case 12: body->Find("Head/Eye")->GetComponent<SpriteRenderer>()->color = {n.f, 1, 1, 0.5f}; break;
    case 13: h.recorders[static_cast<size_t>(n.who)]->glowing = n.i != 0; break;
    // The view and the parents move; states are jumped to; the hierarchy is bound again.
    case 14: dino->SetLocalPosition({n.f * 30, 0, 0}); break;
    case 15: h.pen->SetLocalPosition({n.f * 30, n.f, 0}); break;
    case 16: h.camera->object().SetLocalPosition({n.f * 20, 0, 0}); break;
    case 17: a->Play(n.i == 0 ? "Idle" : n.i == 1 ? "Walk" : "Roar"); break;
    case 18: a->Rebind(); break;
    // Kind 19: about one draw in ten stops the animator, and it stands still until a later nudge
    // of this kind sets the speed to 1 again.
    default: a->SetSpeed(n.f < 0.1f ? 0 : 1); break;
  }
}

TEST(AnimatorShortcuts, GiveWhatTheFullWorkGivesUnderRandomPlay) {
  Time::Reset();
  RegisterRenderAssets(TC_TEST_DATA_DIR "/data");
  LogCapture log;  // the dino controller lacks some parameters: warned about, then ignored
  Herd plain, fast;
  // The fixed seed makes a failing frame repeatable with the same standard library; the
  // distributions may give other values under another one.
  std::mt19937 rng(20261225);
  // 0 and -0.0f compare equal but differ in their bits, so both are in the list.
  const float speeds[] = {0, -0.0f, 0.4f, 1, 2, 3};
  const int hps[] = {0, 3, 6, 10};
  std::uniform_int_distribution<int> kinds(0, 19), who(0, 4), coin(0, 1), small(0, 3);
  std::uniform_real_distribution<float> unit(0, 1);
  std::uniform_int_distribution<int> howMany(0, 3);
  // The switch is static and shared by all animators in the process. The destructor turns it on
  // again however the test is left, so later tests do not run without shortcuts.
  struct Restore {
    ~Restore() { Animator::shortcutsEnabled = true; }
  } restore;
  std::set<std::string> seen, rigSeen;
  int fades = 0, rigFades = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    // Quiet stretches let the memos build up; busy ones keep them changing.
    const int nudges = (frame / 200) % 2 == 0 ? howMany(rng) : howMany(rng) / 3;
    // In frames 0 to 199 there are 0 to 3 nudges each. In frames 200 to 399 there is at most one,
    // since 3 / 3 is 1 and smaller draws divide to 0. The two stretches then alternate.
    for (int k = 0; k < nudges; ++k) {
      // Braces evaluate their elements from left to right, which fixes the order of the draws.
      Nudge n{kinds(rng), who(rng), unit(rng), coin(rng)};
      // The index runs from 0 to 3 + 1 * 2 = 5. Entries 2 and 3 come up twice as often as the
      // others, since two pairs of draws lead to each.
      if (n.kind == 1 || n.kind == 7) n.f = speeds[small(rng) + coin(rng) * 2];
      if (n.kind == 2) n.i = hps[small(rng)];
      if (n.kind == 6) n.i = coin(rng) * 3;
      // The draws 0, 1, 2 and 3 become 0, 1, 2 and 0, so Idle is picked half the time. If the
      // nudge is turned into kind 0 below, a 1 or a 2 both mean moving.
      if (n.kind == 17) n.i = small(rng) % 3;
      // Rare: these knock every animator off its stride.
      if ((n.kind == 17 || n.kind == 18) && unit(rng) > 0.1f) n.kind = 0;
      Apply(plain, n);
      Apply(fast, n);
    }
    // The switch affects both herds, so it has to be set right before each world's frame; left
    // alone, the test would compare a herd with its like.
    Animator::shortcutsEnabled = false;
    plain.world.RunFrame(kFrame);
    Animator::shortcutsEnabled = true;
    fast.world.RunFrame(kFrame);
    const std::string want = plain.Snapshot(), got = fast.Snapshot();
    // Stops at the first frame that differs, because the frames after it would mostly repeat the
    // same difference.
    ASSERT_EQ(got, want) << "frame " << frame;
    for (const Animator* a : fast.animators) {
      seen.insert(a->CurrentStateName());
      fades += a->IsInTransition();
    }
    rigSeen.insert(fast.animators[4]->CurrentStateName());
    rigFades += fast.animators[4]->IsInTransition();
  }
  // The play went everywhere the machines allow.
  for (const char* state : {"Idle", "Walk", "Roar", "Dead", "Sway"}) EXPECT_TRUE(seen.count(state)) << state;
  // Guards against a run that agrees only because little happened. The count grows by one per
  // animator and frame spent fading, so 50 means animator frames, not 50 separate fades.
  EXPECT_GT(fades, 50);
  for (const char* state : {"Idle", "Walk", "Roar"}) EXPECT_TRUE(rigSeen.count(state)) << "the rig: " << state;
  EXPECT_GT(rigFades, 10);
}

}  // namespace
}  // namespace tc
