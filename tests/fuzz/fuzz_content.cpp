// Fuzz target: the content loader on one scene, template or data file.
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzz_targets.h"

namespace tc::fuzz {

int Content(const uint8_t* data, size_t size) {
  SetUpOnce();
  Time::Reset();
  Random::Seed(1);
  LoadContext ctx("fuzz.json");
  auto json = tc::Content::ParseJson(Text(data, size), ctx);
  if (!json) return 0;
  if (json->is_object() && json->contains("type")) {
    LoadDataAsset(*json, "fuzz", ctx);
    return 0;
  }
  World world;
  world.headless = true;
  world.SetSceneLoader(LoadScene);
  if (json->is_object() && json->contains("objects")) {
    BuildScene(world, *json, ctx);
  } else {
    world.BeginBatch();
    BuildObject(world, *json, nullptr, ctx);
    ctx.ResolveFixups();
    world.EndBatch();
  }
  // A few frames, so what the components make of their data at their first frames runs too.
  for (int frame = 0; frame < 10; ++frame) world.RunFrame(Time::kHeadlessFrameTime);
  return 0;
}

}  // namespace tc::fuzz

TC_FUZZ_ENTRY(Content)
