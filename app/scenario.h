#pragma once
// Headless scenarios: a scene, seed, input and probes, with the values expected at the end.
#include <string>

#include "app/options.h"
#include "engine/core/reflect.h"

namespace tc {

/// A scenario file read and checked: the run's options and what the runs must show.
struct ScenarioPlan {
  Options options;
  bool save = false;
  int runs = 1;
  bool repeatable = false;
  bool allowErrors = false;
  Json expect = Json::object();
  Json expectSummary = Json::object();
  Json expectEachRun = Json::array();
};

/// Checks a scenario's keys and values and fills `plan`; false with every problem in `report`,
/// each naming the file and the place.
bool ReadScenario(const Json& scenario, const std::string& file, ScenarioPlan& plan, std::string& report);

/// Runs the scenario file and checks its expectations; false with every failure in `report`.
bool RunScenario(const std::string& file, std::string& report);

/// Finds "a.b[2].c" inside a JSON value; false with `error` set when it is not there.
bool JsonAt(const Json& root, std::string_view path, Json& out, std::string& error);

}  // namespace tc
