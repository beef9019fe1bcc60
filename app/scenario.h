#pragma once
// Headless scenarios: a scene, seed, input and probes, with the values expected at the end.
#include <string>

#include "engine/core/reflect.h"

namespace tc {

/// Runs the scenario file and checks its expectations; false with every failure in `report`.
bool RunScenario(const std::string& file, std::string& report);

/// Finds "a.b[2].c" inside a JSON value; false with `error` set when it is not there.
bool JsonAt(const Json& root, std::string_view path, Json& out, std::string& error);

}  // namespace tc
