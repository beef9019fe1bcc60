// GlobalValues: the persistent singleton and its side colours; the units section of the summary.
#include "engine/core/summary.h"
#include "game/units/global_values.h"
#include "unit_fixture.h"

namespace tc::test {
namespace {

// Only the first component may own the static instance; the copy's whole object has to go, not
// just its component.
TEST_F(UnitTest, TheFirstGlobalValuesStaysAndALaterCopyRemovesItself) {
  SceneObject* first = world.CreateObject("Globals");
  auto* values = first->AddComponent<GlobalValues>();
  EXPECT_EQ(GlobalValues::instance.Get(), values);
  SceneObject* second = world.CreateObject("Globals (copy)");
  second->AddComponent<GlobalValues>();
  // The copy's object is looked for only after a frame has run, which gives its removal time to
  // take effect.
  Frames(1);
  EXPECT_EQ(GlobalValues::instance.Get(), values);
  EXPECT_EQ(world.FindRoot("Globals (copy)"), nullptr);
  world.CreateObject("Scenery");
  // This loader reports success without creating anything, so a root found after the load must
  // have lived through it.
  world.SetSceneLoader([](World&, const std::string&) { return true; });
  world.LoadSceneNow("Next");
  EXPECT_EQ(world.FindRoot("Globals"), first);  // survives a scene load
  EXPECT_EQ(world.FindRoot("Scenery"), nullptr);
}

TEST_F(UnitTest, SideColoursAreLookedUpByNumberAndAShortListIsReported) {
  auto* values = world.CreateObject("Globals")->AddComponent<GlobalValues>();
  // The side's number is the index into this list: Enemy reads entry 1, red, while Neutral lies
  // past the two entries and gets white plus a logged error.
  values->affinityColors = {Color{0, 0, 1, 1}, Color{1, 0, 0, 1}};
  EXPECT_EQ(values->GetAffinityColor(Affinity::Enemy), (Color{1, 0, 0, 1}));
  LogCapture log;
  EXPECT_EQ(values->GetAffinityColor(Affinity::Neutral), Color::White());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "affinityColors"));
}

TEST_F(UnitTest, TheSummaryListsEveryUnitAliveOrDead) {
  MakeUnit("Brawler", 100)->hp = 40;
  UnitBase* heavy = MakeUnit("Heavy", 150);
  // Killed without taking damage, yet the summary expects hp 0 of 150.
  heavy->Die();
  // The mirrored x must not reach the summary, which expects a scale of 1.5, not -1.5.
  heavy->object().SetLocalScale({-1.5f, 1.5f, 1});  // grown, and facing left
  Json summary = Json::object();
  RunSummary::Collect(world, summary);
  ASSERT_TRUE(summary.contains("units"));
  EXPECT_EQ(summary["units"],
            Json::parse(R"([{"path": "/Brawler", "unitName": "Brawler", "hp": 40.0, "maxHp": 100.0, "isDead": false,
                             "scale": 1.0, "animState": ""},
                            {"path": "/Heavy", "unitName": "Heavy", "hp": 0.0, "maxHp": 150.0, "isDead": true,
                             "scale": 1.5, "animState": ""}])"));
}

}  // namespace
}  // namespace tc::test
