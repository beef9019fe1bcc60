// Trigger and collision events: enter, stay, exit, kind changes, receivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "engine/core/time.h"
#include "physics_fixture.h"

namespace tc::test {
namespace {

using Lines = std::vector<std::string>;

class ContactsTest : public PhysicsTest {};

/// Overrides no handler of its own: it hears contacts through ContactLog's.
class InheritedLog : public ContactLog {
  TC_COMPONENT(InheritedLog, ContactLog)
};

void Note(const std::string& label, const char* kind, Collider2D& other) {
  ContactLog::Journal().push_back(label + ":" + kind + ":" + other.object().name);
}
/// Each hears one kind of trigger event only, into the shared journal.
class EnterLog : public Component {
  TC_COMPONENT(EnterLog, Component)
  std::string label;
  void TriggerEnter(Collider2D& other) override { Note(label, "enter", other); }
};
class StayLog : public Component {
  TC_COMPONENT(StayLog, Component)
  std::string label;
  void TriggerStay(Collider2D& other) override { Note(label, "stay", other); }
};
class ExitLog : public Component {
  TC_COMPONENT(ExitLog, Component)
  std::string label;
  void TriggerExit(Collider2D& other) override { Note(label, "exit", other); }
};

TEST_F(ContactsTest, StayIsRaisedEveryStepWhileOverlappingAndExitOnSeparation) {
  SceneObject* zone = Make("Zone");
  Box(zone, {2, 2}, true);
  Log(zone, "Zone");
  SceneObject* visitor = Make("Visitor", {-3, 0});
  Rigidbody2D* rb = Body(visitor);
  Box(visitor, {0.5f, 0.5f});
  Log(visitor, "Visitor");
  rb->SetVelocity({5, 0});  // 0.1 units per step through a zone 2 wide

  std::vector<Lines> steps;
  for (int i = 0; i < 70; ++i) steps.push_back(StepJournal());

  int enterStep = -1, exitStep = -1;
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    const Lines& s = steps[static_cast<size_t>(i)];
    if (enterStep < 0 && !s.empty()) {
      enterStep = i;
      EXPECT_EQ(s, (Lines{"Zone:enter:Visitor", "Visitor:enter:Zone"})) << "step " << i;
    } else if (enterStep >= 0 && exitStep < 0 && s != Lines{"Zone:stay:Visitor", "Visitor:stay:Zone"}) {
      exitStep = i;
      EXPECT_EQ(s, (Lines{"Zone:exit:Visitor", "Visitor:exit:Zone"})) << "step " << i;
    } else if (exitStep >= 0) {
      EXPECT_TRUE(s.empty()) << "step " << i << " after the exit heard " << ::testing::PrintToString(s);
    }
  }
  ASSERT_GE(enterStep, 0);
  ASSERT_GT(exitStep, enterStep);
  // The visitor overlaps for 2.5 units of travel at 0.1 a step.
  EXPECT_NEAR(exitStep - enterStep, 25, 2);
}

// Many trigger pairs starting and ending at different steps, made in a shuffled order: each
// step's stays come for exactly the pairs that entered in an earlier step and have not left,
// in the order of their collider ids (lower id first, then the higher).
TEST_F(ContactsTest, StaysComeInColliderIdOrderAsPairsComeAndGo) {
  std::map<std::string, uint32_t> ids;
  const float zoneX[] = {6, -4, 0, 9, -8};
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Z" + std::to_string(i);
    SceneObject* zone = Make(name, {zoneX[i], 0});
    ids[name] = Box(zone, {1.5f, 4}, true)->id();
    Log(zone, name);
  }
  // Visitors at staggered heights and speeds, so they cross the zones at different steps.
  const float startX[] = {-12, 12, -10, 11, -11, 10, -9};
  const float speed[] = {7, -6, 9, -8, 5, -7, 8};
  for (int i = 0; i < 7; ++i) {
    const std::string name = "V" + std::to_string(i);
    SceneObject* v = Make(name, {startX[i], static_cast<float>(i % 3) - 1});
    Body(v)->SetVelocity({speed[i], 0});
    ids[name] = Box(v, {0.5f, 0.5f})->id();
    Log(v, name);
  }
  using Pair = std::pair<uint32_t, uint32_t>;
  std::map<Pair, std::pair<std::string, std::string>> inside;  // by ids: lower's name, higher's
  int stays = 0;
  size_t exits = 0;
  for (int step = 0; step < 200; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    Lines lines = StepJournal();
    std::vector<std::string> heard;
    std::map<Pair, std::pair<std::string, std::string>> entered;
    for (const std::string& l : lines) {
      const size_t a = l.find(':'), b = l.rfind(':');
      const std::string self = l.substr(0, a), kind = l.substr(a + 1, b - a - 1), other = l.substr(b + 1);
      const Pair key = std::minmax(ids[self], ids[other]);
      const auto names = ids[self] < ids[other] ? std::pair{self, other} : std::pair{other, self};
      if (kind == "stay") heard.push_back(l);
      else if (kind == "enter") entered[key] = names;
      else if (kind == "exit") exits += inside.erase(key);
    }
    std::vector<std::string> expected;
    for (const auto& [key, names] : inside) {
      expected.push_back(names.first + ":stay:" + names.second);
      expected.push_back(names.second + ":stay:" + names.first);
    }
    EXPECT_EQ(heard, expected);
    stays += static_cast<int>(heard.size());
    inside.insert(entered.begin(), entered.end());
  }
  EXPECT_GT(stays, 200) << "the visitors spend steps inside the zones";
  EXPECT_GT(exits, 10u) << "pairs end while others go on";
}

// Objects without any contact handler are passed over; one that gains a handler after losing
// its last must be heard again.
TEST_F(ContactsTest, AHandlerAddedAfterTheLastOneWentHearsTheContacts) {
  SceneObject* zone = Make("Zone");
  Box(zone, {4, 4}, true);
  ContactLog* first = Log(zone, "First");
  SceneObject* visitor = Make("Visitor");
  Body(visitor);
  Box(visitor);
  Steps(2);
  EXPECT_EQ(StepJournal(), Lines{"First:stay:Visitor"});
  world.Destroy(first);
  world.RunFrame(Time::kHeadlessFrameTime);
  EXPECT_TRUE(StepJournal().empty()) << "no handler left on the zone";
  Log(zone, "Second");
  const Lines heard = StepJournal();
  EXPECT_TRUE(heard.empty() || heard == Lines{"Second:stay:Visitor"}) << ::testing::PrintToString(heard);
  EXPECT_EQ(StepJournal(), Lines{"Second:stay:Visitor"}) << "the new handler hears the pair's stays";
}

TEST_F(ContactsTest, StayKeepsComingWhileTheVisitorSleeps) {
  SceneObject* zone = Make("Zone");
  Box(zone, {4, 4}, true);
  Log(zone, "Zone");
  SceneObject* visitor = Make("Visitor");
  Rigidbody2D* rb = Body(visitor);
  Box(visitor);
  Steps(1);
  ContactLog::Journal().clear();
  Steps(80);  // well past Box2D's half second to fall asleep
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(Only(ContactLog::Journal(), "Zone:stay").size(), 80u);
  EXPECT_TRUE(Only(ContactLog::Journal(), "Zone:exit").empty());
}

struct ContactFlipCase {
  const char* name;
  bool flipZone;  // which side is the trigger that turns solid and back: the zone or the visitor
};
void PrintTo(const ContactFlipCase& c, std::ostream* os) { *os << c.name; }


class TriggerKindTest : public ContactsTest, public ::testing::WithParamInterface<ContactFlipCase> {};

TEST_P(TriggerKindTest, TriggerTurnedSolidAndBackMidContact) {
  const bool flipZone = GetParam().flipZone;
  SceneObject* zone = Make("Zone");
  BoxCollider2D* zoneBox = Box(zone, {4, 4}, flipZone);
  Log(zone, "Zone");
  SceneObject* visitor = Make("Visitor", {0.3f, 0});
  Body(visitor);
  BoxCollider2D* visitorBox = Box(visitor, {1, 1}, !flipZone);
  Log(visitor, "Visitor");
  BoxCollider2D* flipping = flipZone ? zoneBox : visitorBox;

  EXPECT_EQ(StepJournal(), (Lines{"Zone:enter:Visitor", "Visitor:enter:Zone"}));
  EXPECT_EQ(StepJournal(), (Lines{"Zone:stay:Visitor", "Visitor:stay:Zone"}));

  // Solid: the zone trigger is left and a collision begins, at once and once.
  flipping->SetTrigger(false);
  EXPECT_EQ(StepJournal(), (Lines{"Zone:exit:Visitor", "Visitor:exit:Zone", "Zone:collide:Visitor",
                                  "Visitor:collide:Zone"}));
  EXPECT_EQ(StepJournal(), Lines{}) << "a collision begins once";

  // Back to a trigger while still overlapping: a new entry, then stays.
  flipping->SetTrigger(true);
  EXPECT_EQ(StepJournal(), (Lines{"Zone:enter:Visitor", "Visitor:enter:Zone"}));
  EXPECT_EQ(StepJournal(), (Lines{"Zone:stay:Visitor", "Visitor:stay:Zone"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, TriggerKindTest,
                         ::testing::Values(ContactFlipCase{"Zone", true}, ContactFlipCase{"Visitor", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ContactsTest, RebuildWithoutKindChangeRaisesNothingNew) {
  // Growth rebuilds the fixtures every step; the contacts carry on.
  SceneObject* ground = Make("Ground", {0, -1});
  Box(ground, {20, 1});
  Log(ground, "Ground");
  SceneObject* hero = Make("Hero", {0, 0.1f});
  Body(hero, RigidbodyType2D::Dynamic, 1);
  Box(hero, {1, 1});
  Log(hero, "Hero");
  SceneObject* zone = Make("Zone", {0, 0});
  Box(zone, {6, 6}, true);
  Log(zone, "Zone");
  Steps(30);
  ASSERT_EQ(Only(ContactLog::Journal(), "Hero:collide").size(), 1u);
  ASSERT_EQ(Only(ContactLog::Journal(), "Zone:enter").size(), 1u);
  ContactLog::Journal().clear();
  for (int i = 0; i < 20; ++i) {
    float s = 1.0f + 0.01f * static_cast<float>(i);
    hero->SetLocalScale({s, s, 1});
    Steps(1);
  }
  EXPECT_TRUE(Only(ContactLog::Journal(), "Hero:collide").empty());
  EXPECT_TRUE(Only(ContactLog::Journal(), "Zone:enter").empty());
  EXPECT_TRUE(Only(ContactLog::Journal(), "Zone:exit").empty());
  EXPECT_EQ(Only(ContactLog::Journal(), "Zone:stay").size(), 20u);
}

TEST_F(ContactsTest, SwitchingBodyTypeInsideATriggerKeepsTheContact) {
  SceneObject* zone = Make("Zone");
  Box(zone, {4, 4}, true);
  Log(zone, "Zone");
  SceneObject* visitor = Make("Visitor");
  Rigidbody2D* rb = Body(visitor);
  Box(visitor);
  EXPECT_EQ(StepJournal(), Lines{"Zone:enter:Visitor"});
  // Kinematic against a static trigger is our own test, dynamic is Box2D's: the hand-over
  // between them must not show.
  for (RigidbodyType2D type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
    rb->SetBodyType(type);
    EXPECT_EQ(StepJournal(), Lines{"Zone:stay:Visitor"});
    EXPECT_EQ(StepJournal(), Lines{"Zone:stay:Visitor"});
  }
  // Two static bodies never touch.
  rb->SetBodyType(RigidbodyType2D::Static);
  EXPECT_EQ(StepJournal(), Lines{"Zone:exit:Visitor"});
}

TEST_F(ContactsTest, DisablingAColliderEndsItsContactsAndEnablingStartsThem) {
  SceneObject* zone = Make("Zone");
  Box(zone, {4, 4}, true);
  Log(zone, "Zone");
  SceneObject* visitor = Make("Visitor");
  Body(visitor);
  BoxCollider2D* box = Box(visitor);
  Steps(2);
  ContactLog::Journal().clear();

  box->SetEnabled(false);
  EXPECT_EQ(StepJournal(), Lines{"Zone:exit:Visitor"});
  EXPECT_EQ(StepJournal(), Lines{});
  EXPECT_TRUE(NamesAt({0.3f, 0.3f}, 0.05f) == Lines{"Zone"}) << "a disabled collider is not found";
  box->SetEnabled(true);
  EXPECT_EQ(StepJournal(), Lines{"Zone:enter:Visitor"});
}

TEST_F(ContactsTest, DeactivatedObjectLeavesTriggersAndStopsMoving) {
  SceneObject* zone = Make("Zone");
  Box(zone, {4, 4}, true);
  Log(zone, "Zone");
  SceneObject* visitor = Make("Visitor");
  Rigidbody2D* rb = Body(visitor, RigidbodyType2D::Dynamic, 1);
  Box(visitor);
  Log(visitor, "Visitor");
  Steps(2);
  ContactLog::Journal().clear();

  visitor->SetActive(false);
  Vec3 at = visitor->position();
  EXPECT_EQ(StepJournal(), Lines{"Zone:exit:Visitor"}) << "the inactive side hears nothing";
  Steps(10);
  EXPECT_EQ(visitor->position(), at) << "a disabled body does not fall";
  EXPECT_TRUE(ContactLog::Journal().empty());

  visitor->SetPosition({0.5f, 0});  // moved while inactive
  visitor->SetActive(true);
  EXPECT_EQ(StepJournal(), (Lines{"Zone:enter:Visitor", "Visitor:enter:Zone"}));
  EXPECT_NEAR(rb->position().x, 0.5f, 1e-5f) << "the body starts from where the object was put";
}

TEST_F(ContactsTest, ChildColliderReportsToItsObjectAndItsBodyObject) {
  SceneObject* ground = Make("Ground", {0, -1});
  Box(ground, {20, 1});
  Log(ground, "Ground");
  SceneObject* unit = Make("Unit", {0, 1});
  Body(unit, RigidbodyType2D::Dynamic, 1);
  Log(unit, "Unit");
  SceneObject* feet = Make("Feet", {0, -0.25f}, unit);
  Box(feet, {0.5f, 0.5f});
  Log(feet, "Feet");
  Steps(60);
  Lines j = ContactLog::Journal();
  EXPECT_EQ(Only(j, "Feet:collide"), Lines{"Feet:collide:Ground"});
  EXPECT_EQ(Only(j, "Unit:collide"), Lines{"Unit:collide:Ground"});
  EXPECT_EQ(Only(j, "Ground:collide"), Lines{"Ground:collide:Feet"}) << "the other side hears the collider";
}

TEST_F(ContactsTest, CollisionCarriesPointNormalAndRelativeVelocity) {
  SceneObject* ground = Make("Ground", {0, -0.5f});
  Box(ground, {20, 1});
  ContactLog* groundLog = Log(ground, "Ground");
  SceneObject* ball = Make("Ball", {0, 2});
  Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic, 1);
  CircleCollider2D* circle = Circle(ball, 0.5f);
  ContactLog* ballLog = Log(ball, "Ball");
  Steps(60);
  ASSERT_EQ(ballLog->collisions, 1);
  ASSERT_EQ(groundLog->collisions, 1);
  const Collision2D& c = ballLog->lastCollision;
  EXPECT_EQ(c.otherCollider, circle);
  EXPECT_EQ(c.rigidbody, nullptr) << "the ground is static";
  ASSERT_GE(c.contactCount, 1);
  EXPECT_NEAR(c.points[0].y, 0, 0.05f);
  EXPECT_NEAR(c.normal.x, 0, 1e-4f);
  EXPECT_NEAR(c.normal.y, 1, 1e-4f) << "points from the ground towards the ball";
  EXPECT_GT(c.relativeVelocity.y, 1.0f) << "the ground rises towards the falling ball";
  const Collision2D& g = groundLog->lastCollision;
  EXPECT_EQ(g.rigidbody, rb);
  EXPECT_NEAR(g.normal.y, -1, 1e-4f);
  EXPECT_NEAR(g.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
}

TEST_F(ContactsTest, LayersThatDoNotCollideMeetNothing) {
  auto& settings = ProjectSettings::Current();
  settings.layers = {"Default", "Ghost", "Ground"};
  settings.SetCollides(1, 2, false);
  SceneObject* ground = Make("Ground", {0, -1});
  ground->layer = 2;
  Box(ground, {20, 1});
  SceneObject* ghost = Make("Ghost", {0, 0});
  ghost->layer = 1;
  Body(ghost, RigidbodyType2D::Dynamic, 1);
  Box(ghost);
  Log(ghost, "Ghost");
  Steps(30);
  EXPECT_LT(ghost->position().y, -1.5f) << "fell through";
  EXPECT_TRUE(ContactLog::Journal().empty());

  // A change of layer rebuilds the fixture with the new filter.
  ghost->SetPosition({0, 1});
  ghost->layer = 0;
  Steps(60);
  EXPECT_NEAR(ghost->position().y, 0, 0.05f) << "stands on the ground";
  EXPECT_EQ(Only(ContactLog::Journal(), "Ghost:collide"), Lines{"Ghost:collide:Ground"});
}

TEST_F(ContactsTest, EventsGoOnlyToEnabledComponents) {
  SceneObject* zone = Make("Zone");
  Box(zone, {4, 4}, true);
  ContactLog* log = Log(zone, "Zone");
  SceneObject* visitor = Make("Visitor");
  Body(visitor);
  Box(visitor);
  log->SetEnabled(false);
  Steps(3);
  EXPECT_TRUE(ContactLog::Journal().empty());
  log->SetEnabled(true);
  EXPECT_EQ(StepJournal(), Lines{"Zone:stay:Visitor"}) << "the contact went on meanwhile";
}

// Contacts skip components whose class has no handler; a handler inherited from a base counts.
TEST_F(ContactsTest, HandlersInheritedFromABaseClassAreCalled) {
  SceneObject* zone = Make("Zone");
  Box(zone, {2, 2}, true);
  Add<Rigidbody2D>(zone, [](Rigidbody2D& rb) { rb.gravityScale = 0; });  // a component with no handler before it
  Add<InheritedLog>(zone, [](InheritedLog& l) { l.label = "Heir"; });
  SceneObject* visitor = Make("Visitor");
  Body(visitor);
  Box(visitor, {0.5f, 0.5f});
  EXPECT_EQ(StepJournal(), Lines{"Heir:enter:Visitor"});
  EXPECT_EQ(StepJournal(), Lines{"Heir:stay:Visitor"});
}

// Each kind of event reaches exactly the components that handle it, in component order, on the
// collider's object and then its body's, while handlers of one kind or another come and go in
// the middle of the contact (also from inside a callback).
TEST_F(ContactsTest, EachKindReachesItsHandlersInComponentOrderAsHandlersComeAndGo) {
  SceneObject* zone = Make("Zone");
  Box(zone, {4, 4}, true);
  Add<EnterLog>(zone, [](EnterLog& l) { l.label = "E1"; });
  ContactLog* all = Log(zone, "All");
  StayLog* s1 = Add<StayLog>(zone, [](StayLog& l) { l.label = "S1"; });
  Add<StayLog>(zone, [](StayLog& l) { l.label = "S2"; });
  Add<ExitLog>(zone, [](ExitLog& l) { l.label = "X1"; });
  SceneObject* visitor = Make("Visitor", {0, 0.5f});
  Body(visitor);
  Log(visitor, "VBody");
  SceneObject* feet = Make("Feet", {}, visitor);
  Box(feet, {0.5f, 0.5f});
  StayLog* vfeet = Add<StayLog>(feet, [](StayLog& l) { l.label = "VFeet"; });

  EXPECT_EQ(StepJournal(), (Lines{"E1:enter:Feet", "All:enter:Feet", "VBody:enter:Zone"}));
  EXPECT_EQ(StepJournal(), (Lines{"All:stay:Feet", "S1:stay:Feet", "S2:stay:Feet", "VFeet:stay:Zone", "VBody:stay:Zone"}));

  // One of two stay handlers goes, and the collider's own object loses its only one: the
  // other stays on, and the body's object still hears for the child collider.
  world.Destroy(s1);
  world.Destroy(vfeet);
  EXPECT_EQ(StepJournal(), (Lines{"All:stay:Feet", "S2:stay:Feet", "VBody:stay:Zone"}));
  EXPECT_EQ(StepJournal(), (Lines{"All:stay:Feet", "S2:stay:Feet", "VBody:stay:Zone"}));

  // Handlers added between steps hear the next stay, after the older ones.
  Add<StayLog>(zone, [](StayLog& l) { l.label = "S3"; });
  Add<StayLog>(feet, [](StayLog& l) { l.label = "VFeet2"; });
  EXPECT_EQ(StepJournal(),
            (Lines{"All:stay:Feet", "S2:stay:Feet", "S3:stay:Feet", "VFeet2:stay:Zone", "VBody:stay:Zone"}));

  // Added inside a stay: on the object being walked it waits for the next step; on the other
  // side, still to come in this one, it is heard at once.
  bool added = false;
  all->hook = [&](const std::string& kind, Collider2D&) {
    if (kind != "stay" || added) return;
    added = true;
    Add<StayLog>(zone, [](StayLog& l) { l.label = "Late"; });
    Add<StayLog>(feet, [](StayLog& l) { l.label = "VLate"; });
  };
  EXPECT_EQ(StepJournal(), (Lines{"All:stay:Feet", "S2:stay:Feet", "S3:stay:Feet", "VFeet2:stay:Zone",
                                  "VLate:stay:Zone", "VBody:stay:Zone"}));
  EXPECT_EQ(StepJournal(), (Lines{"All:stay:Feet", "S2:stay:Feet", "S3:stay:Feet", "Late:stay:Feet",
                                  "VFeet2:stay:Zone", "VLate:stay:Zone", "VBody:stay:Zone"}));

  visitor->SetPosition({20, 0});
  EXPECT_EQ(StepJournal(), (Lines{"All:exit:Feet", "X1:exit:Feet", "VBody:exit:Zone"}));
  EXPECT_TRUE(StepJournal().empty());
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// Kinematic triggers sweeping through static and kinematic colliders: our own overlap search
// finds their partners in the query index when few bodies move on their layers, and in Box2D's
// tree of everything when many do (a crowd far away, touching nothing). Both hear the same.
TEST_F(ContactsTest, KinematicTriggerPartnersAreTheSameFromTheQueryIndexAndFromBox2DsTree) {
  auto run = [&](bool crowdFarAway) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> unit(0, 1);
    int n = 0;
    auto name = [&](const char* kind) { return std::string(kind) + std::to_string(n++); };
    for (int i = 0; i < 10; ++i) {
      SceneObject* o = Make(name("Static"), {unit(rng) * 20, unit(rng) * 6});
      o->SetRotation(unit(rng) * 90);
      Box(o, {0.5f + unit(rng) * 2, 0.5f + unit(rng)}, i % 2 == 0);
      Log(o, o->name);
    }
    for (int i = 0; i < 9; ++i) {
      SceneObject* o = Make(name("Kinematic"), {unit(rng) * 20, unit(rng) * 6});
      Rigidbody2D* rb = Body(o, RigidbodyType2D::Kinematic);
      if (i < 6) rb->SetVelocity({unit(rng) * 16 - 8, unit(rng) * 4 - 2});
      if (i % 2) Box(o, {0.3f + unit(rng), 0.3f + unit(rng)}, i % 3 != 0);
      else Circle(o, 0.2f + unit(rng) * 0.5f, i % 3 != 0);
      Log(o, o->name);
    }
    if (crowdFarAway)
      for (int i = 0; i < 40; ++i) {
        SceneObject* o = Make(name("Far"), {1000.0f + 3.0f * static_cast<float>(i), 0});
        Body(o);
        Box(o);
      }
    ContactLog::Journal().clear();
    Steps(150);
    Lines heard = ContactLog::Journal();
    const std::vector<SceneObject*> roots = world.roots();
    for (SceneObject* o : roots) world.Destroy(o);
    Steps(1);
    return heard;
  };
  const Lines fromIndex = run(false);
  const Lines fromTree = run(true);
  EXPECT_GT(Only(fromIndex, "Kinematic").size(), 20u);
  EXPECT_EQ(fromIndex, fromTree);
}

}  // namespace
}  // namespace tc::test
