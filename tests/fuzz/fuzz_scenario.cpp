// Fuzz target: a scenario file read and checked, and its summary paths looked up.
#include "app/scenario.h"
#include "engine/data/content.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzz_targets.h"

namespace tc::fuzz {

int ScenarioFile(const uint8_t* data, size_t size) {
  SetUpOnce();
  LoadContext ctx("fuzz.json");
  auto json = tc::Content::ParseJson(Text(data, size), ctx);
  if (!json) return 0;
  ScenarioPlan plan;
  std::string report;
  if (!ReadScenario(*json, "fuzz.json", plan, report)) return 0;
  // A summary shaped like a real one, for the paths to walk.
  static const Json summary = Json::parse(R"({"scene": "Demo", "frames": 60, "run": {"distance": 3.5, "kills": {"Grunt": 2}},
    "units": [{"isDead": false, "hp": [1, 2]}], "log": {"errors": 0}})");
  for (const Json* list : {&plan.expectSummary, &plan.expect}) {
    for (auto& [path, want] : list->items()) {
      Json got;
      std::string why;
      JsonAt(summary, path, got, why);
    }
  }
  for (auto& run : plan.expectEachRun)
    for (auto& [path, want] : run.items()) {
      Json got;
      std::string why;
      JsonAt(summary, path, got, why);
    }
  return 0;
}

}  // namespace tc::fuzz

TC_FUZZ_ENTRY(ScenarioFile)
