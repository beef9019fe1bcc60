// The roar's reach: a wave from the hero's mouth that must hit every kind of enemy standing on
// level ground in front of the hero, near or far within its range (it used to pass over the heads
// of the shorter ones).
#include <tuple>

#include "engine/physics/box_collider2d.h"
#include "game/skills/skill.h"
#include "game/units/unit_base.h"
#include "tests/game/build/build_fixture.h"

namespace tc::test {
namespace {

class RoarReach : public HeroBuildTest, public ::testing::WithParamInterface<std::tuple<const char*, float>> {};

TEST_P(RoarReach, TheWaveHitsAStandingEnemyInFront) {
  const auto [kind, distance] = GetParam();
  auto* ground = world.CreateObject("Ground");
  ground->layer = ProjectSettings::Current().LayerIndex("Ground");
  ground->SetPosition({10, -2, 0});
  ground->AddComponent<BoxCollider2D>()->size = {80, 4};
  Frames(1);
  hero->SetPosition({0, 0.05f, 0});
  auto* tmpl = Assets::Find<ObjectTemplate>(std::string("enemies/") + kind);
  ASSERT_NE(tmpl, nullptr) << kind;
  SceneObject* enemy = Instantiate(*tmpl, {distance, 0.05f, 0});
  // A canister the wave kills is removed at once: hold it by a checked reference.
  Ref<UnitBase> unit = enemy->GetComponent<UnitBase>();
  ASSERT_TRUE(unit);
  Frames(30);  // both stand on the ground
  const float before = unit->hp;
  Skill* roar = On<Skill>("Roar");
  ASSERT_NE(roar, nullptr);
  ASSERT_TRUE(roar->Use());
  Frames(90);
  EXPECT_TRUE(!unit || unit->hp < before) << "a " << kind << " standing " << distance << " units ahead";
}

INSTANTIATE_TEST_SUITE_P(KindsAndDistances, RoarReach,
                         ::testing::Combine(::testing::Values("guard", "soldier", "brute", "canister", "mech", "rival_rex"),
                                            ::testing::Values(3.5f, 5.0f, 7.0f, 9.0f)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param)) + "_at_" +
                                  std::to_string(static_cast<int>(std::get<1>(param.param) * 10));
                         });

}  // namespace
}  // namespace tc::test
