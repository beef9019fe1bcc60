// The unit roster's kept collider lists against a plain walk of each unit's object tree.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "game/units/unit_roster.h"
#include "tests/game/units/unit_fixture.h"

namespace tc::test {
namespace {

struct Listed {
  Collider2D* collider;
  UnitBase* owner;
  bool operator==(const Listed&) const = default;
};

// Every collider at or below `o` with the nearest unit at or above its object, marks ignored.
void Walk(const SceneObject& o, UnitBase* above, std::vector<Listed>& out) {
  UnitBase* owner = above;
  for (const auto& c : o.components())
    if (auto* u = dynamic_cast<UnitBase*>(c.get())) {
      owner = u;
      break;
    }
  for (const auto& c : o.components())
    if (auto* col = dynamic_cast<Collider2D*>(c.get())) out.push_back({col, owner});
  for (const SceneObject* ch : o.children()) Walk(*ch, owner, out);
}

class UnitRosterTest : public UnitTest {
 protected:
  std::vector<Listed> Kept(const UnitBase& u) {
    std::vector<Listed> out;
    for (const UnitRoster::TreeCollider& t : world.System<UnitRoster>().CollidersOf(u)) out.push_back({t.collider, t.owner});
    return out;
  }
  static std::vector<Listed> Plain(const UnitBase& u) {
    std::vector<Listed> out;
    Walk(u.object(), nullptr, out);
    return out;
  }
};

// A hero with a body, a rider unit nested under it, and units and bullets elsewhere: after each
// change, in the hero's tree or outside it, both units' kept lists are the plain walk's.
TEST_F(UnitRosterTest, CollidersOfFollowsTheUnitsOwnTreeAndOnlyIt) {
  UnitBase* hero = MakeUnit("Hero", 10);
  SceneObject* body = world.CreateObject("Body", &hero->object());
  body->AddComponent<BoxCollider2D>();
  SceneObject* rider = world.CreateObject("Rider", body);
  rider->AddComponent<UnitBase>();
  rider->AddComponent<CircleCollider2D>();
  UnitBase* other = MakeUnit("Other", 10, 0, 20);
  other->object().AddComponent<BoxCollider2D>();
  Frames(1);
  SceneObject* loose = world.CreateObject("Loose");
  loose->AddComponent<CircleCollider2D>();

  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  SceneObject* limb = nullptr;
  const std::vector<Case> cases = {
      {"a bullet spawned elsewhere", [&] { world.CreateObject("Bullet")->AddComponent<CircleCollider2D>(); }},
      {"another unit spawned", [&] { MakeUnit("New", 5, 0, 40)->object().AddComponent<BoxCollider2D>(); }},
      {"a collider on the hero's body", [&] { body->AddComponent<CircleCollider2D>(); }},
      {"a limb made under the rider", [&] { limb = world.CreateObject("Limb", rider); }},
      {"a collider on the limb", [&] { limb->AddComponent<BoxCollider2D>(); }},
      {"the rider's unit marked (still listed)", [&] { world.Destroy(rider->GetComponent<UnitBase>()); }},
      {"the rider's unit freed", [&] { Frames(1); }},
      {"a collider moved in", [&] { loose->SetParent(body); }},
      {"the limb moved out", [&] { limb->SetParent(&other->object()); }},
      {"the other unit's tree changed", [&] { limb->AddComponent<CircleCollider2D>(); }},
      {"a body collider freed", [&] { world.Destroy(body->GetComponent<BoxCollider2D>()); Frames(1); }},
      {"the body disabled", [&] { body->SetActive(false); }},
  };
  for (const Case& c : cases) {
    (void)Kept(*hero), (void)Kept(*other);  // both lists kept before the change
    c.apply();
    EXPECT_EQ(Kept(*hero), Plain(*hero)) << c.change;
    EXPECT_EQ(Kept(*other), Plain(*other)) << c.change;
  }
}

}  // namespace
}  // namespace tc::test
