// Fuzz target: an input file read by the input script and fired into an empty world.
#include "app/input_script.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzz_targets.h"

namespace tc::fuzz {

int InputFile(const uint8_t* data, size_t size) {
  SetUpOnce();
  Time::Reset();
  LoadContext ctx("fuzz.json");
  auto json = tc::Content::ParseJson(Text(data, size), ctx);
  if (!json) return 0;
  InputScript script;
  std::string error;
  if (!script.LoadJson(*json, "fuzz.json", error)) return 0;
  World world;
  world.headless = true;
  for (long frame = 0; frame < 120 && !script.done(); ++frame) {
    script.Apply(world, static_cast<double>(frame) * Time::kHeadlessFrameTime, frame);
    world.RunFrame(Time::kHeadlessFrameTime);
  }
  return 0;
}

}  // namespace tc::fuzz

TC_FUZZ_ENTRY(InputFile)
