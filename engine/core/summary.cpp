/*
 * Builds a JSON result from callbacks registered in two function-local registries, which exist
 * from their first use, whichever static initializer asks first. Keyed providers fill whole
 * sections, then field providers add to the sections that came out.
 */
#include "engine/core/summary.h"

#include <map>
#include <vector>

namespace tc {
namespace {
std::map<std::string, RunSummary::Provider>& Providers() {
  static std::map<std::string, RunSummary::Provider> providers;
  return providers;
}
struct SectionField {
  std::string section;
  std::string key;
  RunSummary::Provider provider;
};
std::vector<SectionField>& SectionFields() {
  static std::vector<SectionField> fields;
  return fields;
}
}  // namespace

bool RunSummary::AddSectionField(std::string section, std::string key, Provider provider) {
  SectionFields().push_back({std::move(section), std::move(key), std::move(provider)});
  return true;
}

bool RunSummary::AddProvider(std::string key, Provider provider) {
  // A second provider under the same key replaces the first.
  Providers()[std::move(key)] = std::move(provider);
  return true;
}

void RunSummary::Collect(World& world, Json& out) {
  for (auto& [key, provider] : Providers()) {
    Json section = provider(world);
    if (!section.is_null()) out[key] = std::move(section);
  }
  // Runs after the loop above, since a field needs its section in place; otherwise its provider is
  // not called.
  for (const SectionField& f : SectionFields()) {
    auto section = out.find(f.section);
    if (section == out.end() || !section->is_object()) continue;
    Json value = f.provider(world);
    if (!value.is_null()) (*section)[f.key] = std::move(value);
  }
}

}  // namespace tc
