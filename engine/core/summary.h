#pragma once
// Top-level sections of a headless run's summary, contributed by the subsystems present.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace tc {

class World;

/// Registry of summary sections: each provider returns its JSON, or null to leave it out.
class RunSummary {
 public:
  using Provider = std::function<Json(World&)>;
  static bool AddProvider(std::string key, Provider provider);
  /// Adds `key` to the section `section` when that section is present and the provider gives
  /// something other than null (a subsystem reporting inside another's section).
  static bool AddSectionField(std::string section, std::string key, Provider provider);
  /// Fills `out` with every provider's section, in registration-name order.
  static void Collect(World& world, Json& out);
};

}  // namespace tc
