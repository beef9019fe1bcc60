// Every template of the game's content builds the same copy from its prepared form as from its
// JSON (its first time and later, when its plain fields are copied): the same objects,
// components, values and references, placed in the run's own scene.
#include <gtest/gtest.h>

#include <string>

#include "app/options.h"
#include "app/run.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "tests/engine/data/object_dump.h"

namespace {

TEST(TemplateBuild, EveryContentTemplateBuildsTheSameFromItsPreparedFormAsFromItsJson) {
  tc::SetUpContent(TC_CONTENT_DIR);
  tc::MemorySettingsStore store;
  tc::Services::SetSettings(&store);
  tc::Random::Seed(1);
  tc::Time::Reset();
  // Screens made for other scenes complain here of objects this scene lacks; both builds alike.
  tc::LogCapture quiet;
  {
    tc::World world;
    world.headless = true;
    tc::Options o;
    o.scene = "Endless";
    tc::PrepareWorld(world, o);
    ASSERT_TRUE(world.LoadSceneNow("Endless"));
    const std::vector<std::string> names = tc::Assets::Names("template");
    ASSERT_FALSE(names.empty());
    int holders = 0;
    // The same random numbers for each copy: some components draw theirs when created.
    auto build = [&](const std::string& name) {
      tc::SceneObject* holder = world.CreateObject("TemplateHolder" + std::to_string(++holders));
      holder->SetPosition({0, -200, 0});
      tc::Random::Seed(7);
      tc::SceneObject* copy = tc::Instantiate(*tc::Assets::Find<tc::ObjectTemplate>(name), {0, -200, 0}, 0, holder);
      return copy ? tc::test::DumpTree(*copy, *holder) : std::string("nothing built");
    };
    const size_t plannedBefore = tc::Content::PlannedBuilds();
    for (const std::string& name : names) {
      tc::Content::SetBuildPlans(false);
      const std::string fromJson = build(name);
      tc::Content::SetBuildPlans(true);
      const std::string firstBuild = build(name);
      const std::string fromPlan = build(name);
      const std::string fromKept = build(name);  // plain fields copied from the previous build's
      EXPECT_EQ(firstBuild, fromJson) << name;
      EXPECT_EQ(fromPlan, fromJson) << name;
      EXPECT_EQ(fromKept, fromJson) << name;
    }
    EXPECT_GE(tc::Content::PlannedBuilds(), plannedBefore + names.size()) << "every template has a prepared form";
  }
  tc::Services::SetSettings(nullptr);
}

}  // namespace
