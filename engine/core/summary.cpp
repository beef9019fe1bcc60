#include "engine/core/summary.h"

#include <map>

namespace tc {
namespace {
std::map<std::string, RunSummary::Provider>& Providers() {
  static std::map<std::string, RunSummary::Provider> providers;
  return providers;
}
}  // namespace

bool RunSummary::AddProvider(std::string key, Provider provider) {
  Providers()[std::move(key)] = std::move(provider);
  return true;
}

void RunSummary::Collect(World& world, Json& out) {
  for (auto& [key, provider] : Providers()) {
    Json section = provider(world);
    if (!section.is_null()) out[key] = std::move(section);
  }
}

}  // namespace tc
