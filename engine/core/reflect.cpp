/*
 * Keeps the process-wide map from type names to registry entries, which Add fills and the lookups
 * read.
 */
#include "engine/core/reflect.h"

#include <map>

namespace tc {
namespace {
// Built on first use, so static initialisers in other .cpp files can register before this file's
// own statics are set up.
std::map<std::string, Registry::Entry, std::less<>>& Entries() {
  static std::map<std::string, Registry::Entry, std::less<>> entries;
  return entries;
}
}  // namespace

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Bool: return "bool";
  }
  return "?";
}

// Adding a name again replaces its entry in place.
void Registry::Add(const std::string& name, Entry e) { Entries()[name] = std::move(e); }

const Registry::Entry* Registry::Find(std::string_view name) {
  auto& m = Entries();
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

const TypeInfo* Registry::FindType(std::string_view name) {
  auto* e = Find(name);
  return e ? e->type : nullptr;
}

// Names come out sorted, as the map is ordered by name.
std::vector<std::string> Registry::Names(std::string_view kind) {
  std::vector<std::string> out;
  for (auto& [n, e] : Entries())
    if (e.kind == kind) out.push_back(n);
  return out;
}

}  // namespace tc
