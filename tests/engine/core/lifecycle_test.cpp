// Frame order and component lifecycle.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "recorder.h"

namespace tc::test {
// Checks the order in which a world calls its components and systems, by comparing journals of
// what they heard. Recorder components write labelled lines to one shared journal, while two small
// systems write to another. Helper components create, wake or destroy objects from inside
// callbacks, because the order matters most when the world changes during a pass. Both journals
// outlive a test's world, so tests clear them before the part they compare.
TC_REGISTER_COMPONENT(Recorder);

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Recorder::Journal().clear();
  }
  // Like the loader: the fields are set before the component hears Created.
  Recorder* Add(SceneObject* o, const std::string& label) {
    o->world().BeginBatch();
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    // Ending the batch delivers Created and Enabled, so the label must be set by now or the
    // journal lines would lack it.
    o->world().EndBatch();
    return r;
  }
  // The dot is part of the prefix, so asking for A does not also return the lines of a label that
  // merely starts with A.
  static std::vector<std::string> Only(const std::string& label) {
    std::vector<std::string> out;
    for (auto& l : Recorder::Journal())
      if (l.rfind(label + ".", 0) == 0) out.push_back(l);
    return out;
  }
  // Position of the line's first appearance, or -1 if it was not heard; presence is tested as at
  // least 0.
  static long IndexOf(const std::string& line) {
    auto& j = Recorder::Journal();
    auto it = std::find(j.begin(), j.end(), line);
    return it == j.end() ? -1 : static_cast<long>(it - j.begin());
  }
  World world;
};

TEST_F(LifecycleTest, HierarchyHearsCreatedBeforeAnyFirstFrame) {
  world.BeginBatch();
  SceneObject* a = world.CreateObject("A");
  SceneObject* b = world.CreateObject("B", a);
  Add(a, "A");
  Add(b, "B");
  EXPECT_TRUE(Recorder::Journal().empty()) << "Created waits for the whole hierarchy";
  world.EndBatch();
  world.RunFrame(Time::kHeadlessFrameTime);
  // B is a child of A, and both must have heard Created before either takes a first frame.
  EXPECT_LT(IndexOf("A.Created"), IndexOf("A.FirstFrame"));
  EXPECT_LT(IndexOf("B.Created"), IndexOf("A.FirstFrame"));
  EXPECT_LT(IndexOf("A.FirstFrame"), IndexOf("B.FirstFrame")) << "creation order within a phase";
}

TEST_F(LifecycleTest, FirstFrameComesBeforeFirstPhysicsStepAndFrame) {
  Add(world.CreateObject("A"), "A");
  world.RunFrame(Time::kHeadlessFrameTime);
  // 1/60 s is less than one 0.02 s step: the first frame has no physics step.
  EXPECT_EQ(Only("A"), (std::vector<std::string>{"A.Created", "A.Enabled", "A.FirstFrame", "A.Frame"}));
  Recorder::Journal().clear();
  // The two frames add up to 2/60 = 0.033 s, enough for one 0.02 s step; the rest is carried over.
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_EQ(Only("A"), (std::vector<std::string>{"A.PhysicsStep", "A.Frame"}))
      << "a frame's physics steps run before its Frame";
}

// Adds one Recorder to its own object in its first Frame, in a batch so that the label is set
// before Created. The pointer doubles as the mark that this was done.
class Spawner : public Component {
  TC_COMPONENT(Spawner, Component)
  Recorder* child = nullptr;
  void Frame() override {
    if (!child) {
      world().BeginBatch();
      child = object().AddComponent<Recorder>();
      child->label = "New";
      world().EndBatch();
    }
  }
};

// Wakes other objects in its first frame.
class Waker : public Component {
  TC_COMPONENT(Waker, Component)
  std::vector<SceneObject*> wake;
  void FirstFrame() override {
    Recorder::Journal().push_back("W.FirstFrame");
    for (SceneObject* o : wake) o->SetActive(true);
  }
};

TEST_F(LifecycleTest, ComponentsWaitingInactiveTakeTheirFirstFrameInCreationOrderOnceLive) {
  // Made in this order, all inactive, so all wait for their first frame.
  const auto sleeper = [&](const std::string& name) {
    SceneObject* o = world.CreateObject(name);
    // The recorder is added while the object is active, then put to sleep before any frame, so
    // just its first frame is still owed.
    Add(o, name);
    o->SetActive(false);
    return o;
  };
  SceneObject* early = sleeper("Early");
  SceneObject* early2 = sleeper("Early2");
  SceneObject* waker = world.CreateObject("W");
  auto* w = waker->AddComponent<Waker>();
  waker->SetActive(false);
  SceneObject* late = sleeper("Late");
  SceneObject* later = sleeper("Later");
  SceneObject* idle = sleeper("Idle");
  // Runs one frame and returns only that frame's FirstFrame lines, so each call below stands for
  // one pass.
  const auto firstFrames = [&] {
    Recorder::Journal().clear();
    world.RunFrame(Time::kHeadlessFrameTime);
    std::vector<std::string> out;
    for (const std::string& line : Recorder::Journal())
      if (line.find(".FirstFrame") != std::string::npos) out.push_back(line);
    return out;
  };
  // Two idle frames in a row show that waiting components are neither called nor forgotten.
  EXPECT_TRUE(firstFrames().empty());
  EXPECT_TRUE(firstFrames().empty());
  // Woken between frames, in any order: creation order.
  idle->SetActive(true);
  // Woken as Idle then Early, but heard as Early then Idle.
  early->SetActive(true);
  EXPECT_EQ(firstFrames(), (std::vector<std::string>{"Early.FirstFrame", "Idle.FirstFrame"}));
  // Woken inside a first frame: those made after the waker go in the same pass, in creation
  // order; one made before it has had its turn there and goes in the next.
  w->wake = {later, early2, late};
  waker->SetActive(true);
  // The wake list is in the order Later, Early2, Late. Late and Later were made after W and still
  // get their turn in this pass; Early2, made before W, is already behind it.
  EXPECT_EQ(firstFrames(), (std::vector<std::string>{"W.FirstFrame", "Late.FirstFrame", "Later.FirstFrame"}));
  EXPECT_EQ(firstFrames(), (std::vector<std::string>{"Early2.FirstFrame"}));
  EXPECT_TRUE(firstFrames().empty());
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameActFromTheNextPass) {
  world.CreateObject("S")->AddComponent<Spawner>();
  world.RunFrame(Time::kHeadlessFrameTime);
  auto firstFrame = Only("New");
  // Created and Enabled arrive at once when the batch ends; the regular phases wait for the next
  // frame.
  EXPECT_EQ(firstFrame, (std::vector<std::string>{"New.Created", "New.Enabled"}))
      << "no FirstFrame, PhysicsStep or Frame in the frame that made it";
  world.RunFrame(Time::kHeadlessFrameTime);
  auto after = Only("New");
  ASSERT_GE(after.size(), 3u);
  // Entries 0 and 1 are Created and Enabled from the frame before, so entry 2 is the first line of
  // the new frame.
  EXPECT_EQ(after[2], "New.FirstFrame");
}

TEST_F(LifecycleTest, DisabledComponentsGetNoCallbacksAndNoFirstFrameUntilEnabled) {
  Recorder* r = Add(world.CreateObject("A"), "A");
  r->SetEnabled(false);
  // Three frames are 0.05 s, long enough for two physics steps, so zero steps means they were
  // withheld and not merely not due.
  for (int i = 0; i < 3; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_EQ(r->frames, 0);
  EXPECT_EQ(r->steps, 0);
  EXPECT_EQ(IndexOf("A.FirstFrame"), -1);
  r->SetEnabled(true);
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_GE(IndexOf("A.FirstFrame"), 0);
  EXPECT_EQ(r->frames, 1);
}

TEST_F(LifecycleTest, InactiveObjectHearsCreatedAtFirstActivation) {
  SceneObject* o = world.CreateObject("A");
  // The object sleeps before the component is added; in the other order Created would be heard
  // straight away.
  o->SetActive(false);
  Add(o, "A");
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_TRUE(Only("A").empty());
  o->SetActive(true);
  // Activation delivers both calls immediately, with no frame in between.
  EXPECT_EQ(Only("A"), (std::vector<std::string>{"A.Created", "A.Enabled"}));
  o->SetActive(false);
  EXPECT_EQ(Only("A").back(), "A.Disabled");
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
  SceneObject* parent = world.CreateObject("P");
  SceneObject* child = world.CreateObject("C", parent);
  Recorder* pr = Add(parent, "P");
  Add(child, "C");
  Ref<Recorder> ref(pr);
  Ref<SceneObject> childRef(child);
  world.RunFrame(Time::kHeadlessFrameTime);
  world.Destroy(parent);
  EXPECT_TRUE(ref) << "still answers until the end of the frame";
  EXPECT_EQ(world.FindRoot("P"), nullptr) << "but is no longer found";
  // The frame runs and then frees what was queued; only after that do the weak references read
  // empty.
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_GE(IndexOf("C.Destroyed"), 0);
  // Destroyed is the last call a component hears.
  EXPECT_EQ(Only("P").back(), "P.Destroyed");
}

// Destroys the next object from its own Destroyed, which adds to the destruction queue while that
// queue is being worked off.
class ChainDestroyer : public Component {
  TC_COMPONENT(ChainDestroyer, Component)
  Ref<SceneObject> next;
  void Destroyed() override {
    if (next) world().Destroy(next.Get());
  }
};

TEST_F(LifecycleTest, DestructionQueuedByDestroyedRunsInTheSameFlush) {
  SceneObject* a = world.CreateObject("A");
  SceneObject* b = world.CreateObject("B");
  a->AddComponent<ChainDestroyer>()->next = b;
  world.Destroy(a);
  world.RunFrame(Time::kHeadlessFrameTime);
  // Only A was destroyed by the test; B must be gone after the same single frame, not one frame
  // later.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

// Destroys another object from its Destroyed and frees it there and then, inside the flush that
// is freeing this one.
class NestedFlusher : public Component {
  TC_COMPONENT(NestedFlusher, Component)
  Ref<SceneObject> other;
  void Destroyed() override {
    Recorder::Journal().push_back("N.Destroyed");
    if (other) world().Destroy(other.Get());
    // The inner flush has to free the object queued just above before returning; the weak
    // reference then reads empty and the line written says freed.
    world().FlushDestroyed();
    Recorder::Journal().push_back(other ? "N.other kept" : "N.other freed");
  }
};

TEST_F(LifecycleTest, AFlushInsideAFlushFreesItsOwnAndLeavesTheOuterOnesList) {
  // Each round frees a batch; the flush's lists are kept from one round to the next.
  for (int round = 0; round < 3; ++round) {
    // Three rounds in the same world show that lists kept from an earlier flush bring nothing
    // stale into the next.
    SCOPED_TRACE(round);
    Recorder::Journal().clear();
    SceneObject* b = world.CreateObject("B");
    SceneObject* a = world.CreateObject("A");
    SceneObject* x = world.CreateObject("X");
    SceneObject* c = world.CreateObject("C");
    Add(b, "B");
    a->AddComponent<NestedFlusher>()->other = x;
    Add(x, "X");
    // The child's recorder is added before its parent's, yet C is expected to be heard first: an
    // object goes before its children.
    Add(world.CreateObject("Child", c), "Child");
    Add(c, "C");
    // Lets every object have its first frame, so the round compares destruction only; the journal
    // is cleared again afterwards.
    world.RunFrame(Time::kHeadlessFrameTime);
    Recorder::Journal().clear();
    // X is left out on purpose, since A's component destroys it during the flush. A stands between
    // B and C, so the outer list has work both behind and ahead of it when the inner flush runs.
    for (SceneObject* o : {b, a, c}) world.Destroy(o);
    world.RunFrame(Time::kHeadlessFrameTime);
    EXPECT_EQ(world.ObjectCount(), 0u);
    // X's two lines sit between the two N lines, because the inner flush finishes first. C and its
    // child follow, which shows the outer list survived.
    const std::vector<std::string> want = {"B.Disabled", "B.Destroyed",     "N.Destroyed",
                                           "X.Disabled", "X.Destroyed",     "N.other freed",
                                           "C.Disabled", "C.Destroyed",     "Child.Disabled",
                                           "Child.Destroyed"};
    std::vector<std::string> heard;  // X, still alive, lives through the frame first
    for (const std::string& l : Recorder::Journal())
      if (l.ends_with("Destroyed") || l.ends_with("Disabled") || l.starts_with("N.")) heard.push_back(l);
    EXPECT_EQ(heard, want);
  }
}

// Writes the phases it hears; the first one it hears in a frame makes `Late`, which sorts first.
std::vector<std::string>& SystemJournal() {
  static std::vector<std::string> journal;
  return journal;
}
// Only records the phases it hears. Its order of -1 puts it ahead of Maker although it is made
// later, so wherever it takes part it must be heard first.
class LateSystem : public WorldSystem {
 public:
  explicit LateSystem(World&) {}
  void BeginFrame() override { SystemJournal().push_back("Late.BeginFrame"); }
  void Step(float) override { SystemJournal().push_back("Late.Step"); }
  void Render() override { SystemJournal().push_back("Late.Render"); }
  void EndFrame() override { SystemJournal().push_back("Late.EndFrame"); }
  int Order() const override { return -1; }
};
// Records each phase and, in the phase named by makeIn, has the world make Late. With makeIn empty
// it makes nothing.
class MakerSystem : public WorldSystem {
 public:
  explicit MakerSystem(World& w) : world_(w) {}
  void BeginFrame() override { Hear("BeginFrame"); }
  void Step(float) override { Hear("Step"); }
  void Render() override { Hear("Render"); }
  void EndFrame() override { Hear("EndFrame"); }
  std::string makeIn;  // the phase that makes Late
 private:
  void Hear(const std::string& phase) {
    SystemJournal().push_back("Maker." + phase);
    // Asking for a system makes it if the world has none and returns the existing one after that,
    // so repeating this every frame is harmless.
    if (phase == makeIn) world_.System<LateSystem>();
  }
  World& world_;
};

TEST(SystemPhases, ASystemMadeDuringAPhaseJoinsFromTheNextPhase) {
  struct Case {
    const char* makeIn;
    std::vector<std::string> first;  // the frame it is made in
  };
  // Frames of 0.02 s take one physics step each.
  const std::vector<Case> cases = {
      {"BeginFrame",
       {"Maker.BeginFrame", "Late.Step", "Maker.Step", "Late.Render", "Maker.Render", "Late.EndFrame",
        "Maker.EndFrame"}},
      {"Step", {"Maker.BeginFrame", "Maker.Step", "Late.Render", "Maker.Render", "Late.EndFrame", "Maker.EndFrame"}},
      {"Render", {"Maker.BeginFrame", "Maker.Step", "Maker.Render", "Late.EndFrame", "Maker.EndFrame"}},
      {"EndFrame", {"Maker.BeginFrame", "Maker.Step", "Maker.Render", "Maker.EndFrame"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.makeIn);
    Time::Reset();
    World world;
    world.takesFrameTime = true;
    world.System<MakerSystem>();
    // Runs one frame before makeIn is set, so Maker is already settled in and Late alone is new in
    // the frame compared.
    world.RunFrame(Time::kFixedDeltaTime);  // no Late yet
    SystemJournal().clear();
    world.System<MakerSystem>().makeIn = c.makeIn;
    world.RunFrame(Time::kFixedDeltaTime);
    // Late sorts first but must not be called in the phase that makes it: made in Step, its first
    // line is Render.
    EXPECT_EQ(SystemJournal(), c.first);
    SystemJournal().clear();
    world.RunFrame(Time::kFixedDeltaTime);
    // From the next frame on Late is in all four phases and goes first in each, whichever phase
    // made it.
    const std::vector<std::string> next = {"Late.BeginFrame", "Maker.BeginFrame", "Late.Step",     "Maker.Step",
                                           "Late.Render",     "Maker.Render",     "Late.EndFrame", "Maker.EndFrame"};
    EXPECT_EQ(SystemJournal(), next);
  }
}

TEST_F(LifecycleTest, ReparentingKeepsOrResetsTheWorldPose) {
  SceneObject* p = world.CreateObject("P");
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalRotation(90);
  // The negative x scale mirrors the parent, which reverses the sense in which a child's local
  // angle turns.
  p->SetLocalScale({-2, 2, 1});
  SceneObject* c = world.CreateObject("C");
  c->SetLocalPosition({3, 4, 0});
  c->SetLocalRotation(30);
  // Keeping the world pose means solving for a new local one: (3, 4) less (10, 0) is (-7, 4),
  // turned back by 90 degrees (4, 7), and divided by the scale (-2, 3.5).
  c->SetParent(p, true);
  EXPECT_NEAR(c->position().x, 3, 1e-4);
  EXPECT_NEAR(c->position().y, 4, 1e-4);
  EXPECT_NEAR(c->rotation(), 30, 1e-3);
  SceneObject* d = world.CreateObject("D");
  d->SetLocalPosition({1, 0, 0});
  // With false the local values are kept as they are and the world pose moves with the new parent.
  d->SetParent(p, false);
  EXPECT_EQ(d->localPosition(), (Vec3{1, 0, 0}));
  // Local (1, 0) scaled by -2 and turned 90 degrees lands at (10, -2).
  EXPECT_NEAR(d->position().x, 10, 1e-4);
  EXPECT_NEAR(d->position().y, -2, 1e-4);
}

}  // namespace
}  // namespace tc::test
