/*
 * Keeps one process-wide table from each kind to its provider and optional lister, and routes
 * lookups to them. No asset is cached here, so each find asks the provider again. Setting a
 * provider or clearing the table raises the generation, which tells holders of asset pointers to
 * look them up again.
 */
#include "engine/core/assets.h"

#include <map>

namespace tc {
namespace {
struct Kind {
  Assets::Provider provider;
  Assets::Lister lister;
};
std::map<std::string, Kind, std::less<>>& KindTable() {
  static std::map<std::string, Kind, std::less<>> kinds;
  return kinds;
}
}  // namespace

void Assets::SetProvider(std::string_view kind, Provider provider, Lister lister) {
  KindTable()[std::string(kind)] = {std::move(provider), std::move(lister)};
  Dropped();
}

Asset* Assets::Find(std::string_view kind, std::string_view name, std::string* error) {
  auto& kinds = KindTable();
  auto it = kinds.find(kind);
  if (it == kinds.end() || !it->second.provider) {
    if (error) *error = "no assets of kind '" + std::string(kind) + "' are loaded";
    return nullptr;
  }
  std::string why;
  Asset* a = it->second.provider(name, &why);
  // A provider that gives no reason gets a general one: kind "clip", name "jump" yields "no clip
  // named 'jump'".
  if (!a && error) *error = why.empty() ? "no " + std::string(kind) + " named '" + std::string(name) + "'" : why;
  return a;
}

std::vector<std::string> Assets::Names(std::string_view kind) {
  auto& kinds = KindTable();
  auto it = kinds.find(kind);
  if (it == kinds.end() || !it->second.lister) return {};
  return it->second.lister();
}

std::vector<std::string> Assets::Kinds() {
  std::vector<std::string> out;
  for (auto& [k, v] : KindTable()) out.push_back(k);
  return out;
}

void Assets::Clear() {
  KindTable().clear();
  Dropped();
}

}  // namespace tc
