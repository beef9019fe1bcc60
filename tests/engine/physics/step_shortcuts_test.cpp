// The kinematic trigger search against Box2D's own tree: our search reads the query index while
// few bodies move on the layers asked, and Box2D's tree of everything when many do (a crowd far
// away, touching nothing); the same world stepped both ways must hear the same contacts and end
// in the same poses, step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace tc::test {
namespace {

// Enough moving bodies on every layer that the query index stands aside for Box2D's tree.
void AddFarCrowd(Builder& make) {
  for (int i = 0; i < 40; ++i) {
    SceneObject* o = make.Make("Far" + std::to_string(i), {1000.0f + 3.0f * static_cast<float>(i), 0});
    make.Add<Rigidbody2D>(o, [](Rigidbody2D& rb) { rb.gravityScale = 0; });
    make.Add<BoxCollider2D>(o);
  }
}

std::string Bits(Vec2 p) {
  uint32_t x, y;
  std::memcpy(&x, &p.x, sizeof x);
  std::memcpy(&y, &p.y, sizeof y);
  return std::to_string(x) + "," + std::to_string(y);
}

// Kinematic triggers and solids (one wider than the static columns answer for) swept, teleported
// and turned among static zones and walls on several layers (one pair of layers never meets),
// kinematic and dynamic bodies; statics nudged within their fat boxes and moved further, turned,
// disabled, re-enabled and switched between trigger and solid. Returns each step's contacts and the moving bodies' poses.
std::vector<std::string> RunScript(uint32_t seed, bool viaBox2DTree) {
  Time::Reset();
  ProjectSettings::Current() = ProjectSettings{};
  ProjectSettings::Current().collisionMasks[3] &= static_cast<uint16_t>(~(1u << 1));
  ProjectSettings::Current().collisionMasks[1] &= static_cast<uint16_t>(~(1u << 3));
  ContactLog::Journal().clear();
  World world;
  world.headless = false;
  Builder make{world};
  if (viaBox2DTree) AddFarCrowd(make);
  std::mt19937 rng(seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto chance = [&](float p) { return uniform(0, 1) < p; };

  auto shape = [&](SceneObject* o, bool trigger) {
    if (chance(0.5f)) {
      make.Add<BoxCollider2D>(o, [&](BoxCollider2D& b) {
        b.size = {uniform(0.3f, 2.0f), uniform(0.3f, 2.0f)};
        b.isTrigger = trigger;
      });
    } else {
      make.Add<CircleCollider2D>(o, [&](CircleCollider2D& c) {
        c.radius = uniform(0.2f, 0.9f);
        c.isTrigger = trigger;
      });
    }
    make.Add<ContactLog>(o, [&](ContactLog& l) { l.label = o->name; });
  };
  std::vector<SceneObject*> statics, kinematics, dynamics;
  for (int i = 0; i < 14; ++i) {
    SceneObject* o = make.Make("S" + std::to_string(i), {uniform(-7, 7), uniform(-3, 3)});
    o->layer = static_cast<int>(rng() % 4);
    if (chance(0.3f)) o->SetLocalRotation(uniform(-90, 90));
    shape(o, chance(0.5f));
    statics.push_back(o);
  }
  for (int i = 0; i < 5; ++i) {
    SceneObject* o = make.Make("K" + std::to_string(i), {uniform(-7, 7), uniform(-3, 3)});
    o->layer = static_cast<int>(rng() % 4);
    make.Add<Rigidbody2D>(o, [](Rigidbody2D& rb) { rb.bodyType = RigidbodyType2D::Kinematic; });
    shape(o, i < 4);
    kinematics.push_back(o);
  }
  for (int i = 0; i < 3; ++i) {
    SceneObject* o = make.Make("D" + std::to_string(i), {uniform(-7, 7), uniform(-3, 3)});
    o->layer = static_cast<int>(rng() % 4);
    make.Add<Rigidbody2D>(o, [](Rigidbody2D& rb) { rb.gravityScale = 0; });
    shape(o, chance(0.5f));
    dynamics.push_back(o);
  }
  {
    // Too wide for the static columns: its partners come from the static tree's walk.
    SceneObject* o = make.Make("Wide", {uniform(-2, 2), uniform(-3, 3)});
    o->layer = 2;
    make.Add<Rigidbody2D>(o, [](Rigidbody2D& rb) { rb.bodyType = RigidbodyType2D::Kinematic; });
    make.Add<BoxCollider2D>(o, [](BoxCollider2D& b) {
      b.size = {12, 0.6f};
      b.isTrigger = true;
    });
    make.Add<ContactLog>(o, [&](ContactLog& l) { l.label = o->name; });
    kinematics.push_back(o);
  }

  std::vector<std::string> out;
  for (int step = 0; step < 240; ++step) {
    for (SceneObject* k : kinematics) {
      Vec2 p = k->position().xy();
      if (chance(0.03f)) p = {uniform(-7, 7), uniform(-3, 3)};  // a jump
      else p += Vec2{uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f)};
      k->SetPosition({std::fmax(-8.0f, std::fmin(8.0f, p.x)), std::fmax(-4.0f, std::fmin(4.0f, p.y))});
      if (chance(0.1f)) k->SetLocalRotation(k->localRotation() + uniform(-30, 30));
    }
    if (chance(0.15f)) {
      SceneObject* s = statics[rng() % statics.size()];
      // Mostly a nudge that stays inside the fat box Box2D keeps, sometimes a move out of it.
      const float reach = chance(0.7f) ? 0.03f : 1.5f;
      s->SetPosition(s->position().xy() + Vec2{uniform(-reach, reach), uniform(-reach, reach)});
    }
    if (chance(0.05f)) statics[rng() % statics.size()]->SetLocalRotation(uniform(-90, 90));
    if (chance(0.05f)) {
      SceneObject* s = statics[rng() % statics.size()];
      s->SetActive(!s->activeSelf());
    }
    if (chance(0.04f)) {
      Collider2D* c = statics[rng() % statics.size()]->GetComponent<Collider2D>();
      c->SetTrigger(!c->isTrigger);
    }
    if (chance(0.03f)) dynamics[rng() % dynamics.size()]->GetComponent<Rigidbody2D>()->SetVelocity({uniform(-3, 3), uniform(-3, 3)});
    ContactLog::Journal().clear();
    world.RunFrame(Time::kFixedDeltaTime);
    std::string line = std::to_string(step) + ":";
    for (const std::string& j : ContactLog::Journal()) line += " " + j;
    for (SceneObject* o : kinematics) line += " " + Bits(o->GetComponent<Rigidbody2D>()->position());
    for (SceneObject* o : dynamics) line += " " + Bits(o->position().xy());
    out.push_back(line);
  }
  ContactLog::Journal().clear();
  ProjectSettings::Current() = ProjectSettings{};
  return out;
}

// A partner whose shape lies within Box2D's contact tolerance of the trigger's, its own box just
// clear of the trigger's: Box2D's tree holds fat boxes, finds it, and its overlap test counts it.
// Just beyond the tolerance neither way counts it.
TEST(StepShortcutsTest, APartnerJustOutsideTheTriggersBoxCountsAsBox2DCountsIt) {
  struct Case {
    const char* name;
    float gap;  // between the shapes' skins
    bool partnerTrigger;
    bool heard;
  };
  const Case cases[] = {
      {"solid inside the tolerance", 5e-7f, false, true},
      {"trigger inside the tolerance", 5e-7f, true, true},
      {"solid beyond it", 5e-5f, false, false},
  };
  for (const Case& c : cases) {
    auto run = [&](bool viaBox2DTree) {
      Time::Reset();
      ProjectSettings::Current() = ProjectSettings{};
      ContactLog::Journal().clear();
      World world;
      world.headless = false;
      Builder make{world};
      if (viaBox2DTree) AddFarCrowd(make);
      // Unit boxes, each with Box2D's polygon skin of 0.01 around it.
      auto box = [&](const std::string& name, float x, bool trigger) {
        SceneObject* o = make.Make(name, {x, 0});
        make.Add<Rigidbody2D>(o, [](Rigidbody2D& rb) { rb.bodyType = RigidbodyType2D::Kinematic; });
        make.Add<BoxCollider2D>(o, [&](BoxCollider2D& b) { b.isTrigger = trigger; });
        make.Add<ContactLog>(o, [&](ContactLog& l) { l.label = name; });
      };
      box("Trigger", 0, true);
      box("Partner", 1.02f + c.gap, c.partnerTrigger);
      for (int i = 0; i < 3; ++i) world.RunFrame(Time::kFixedDeltaTime);
      std::vector<std::string> heard = ContactLog::Journal();
      ContactLog::Journal().clear();
      return heard;
    };
    const std::vector<std::string> viaIndex = run(false);
    const std::vector<std::string> viaTree = run(true);
    EXPECT_EQ(viaIndex, viaTree) << c.name;
    const bool entered = std::find(viaTree.begin(), viaTree.end(), "Trigger:enter:Partner") != viaTree.end();
    EXPECT_EQ(entered, c.heard) << c.name;
  }
}

TEST(StepShortcutsTest, KinematicTriggerSearchHearsWhatBox2DsOwnTreeWould) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    const std::vector<std::string> viaIndex = RunScript(seed, false);
    const std::vector<std::string> viaTree = RunScript(seed, true);
    ASSERT_EQ(viaIndex.size(), viaTree.size());
    for (size_t i = 0; i < viaIndex.size(); ++i) ASSERT_EQ(viaIndex[i], viaTree[i]) << "seed " << seed;
    // The script is only a test if kinematic triggers meet static ones along the way.
    const std::regex meet(" K[0-9]+:enter:S[0-9]+");
    size_t kinematicWithStatic = 0;
    for (const std::string& line : viaIndex)
      kinematicWithStatic += static_cast<size_t>(std::distance(std::sregex_iterator(line.begin(), line.end(), meet), std::sregex_iterator()));
    EXPECT_GT(kinematicWithStatic, 5u) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tc::test
