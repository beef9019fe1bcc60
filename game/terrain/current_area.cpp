/*
 * Answers which area is in play and finds that area's sprites and music. The setting lives in one
 * state object shared by the whole program, and Get works the answer out afresh on each call, so a
 * changed source or setting shows at the next call. Names are translated through the enum's table
 * in both directions.
 */
#include "game/terrain/current_area.h"

#include <string>

#include "engine/core/launch_options.h"
#include "engine/core/log.h"
#include "game/terrain/area_look.h"

namespace tc {

TC_REGISTER_DATA_ASSET(AreaLooks);

namespace {

constexpr const char* kLooksAsset = "terrain/area_looks";

struct AreaState {
  Area area = Area::Swamp;
  bool set = false;  // told directly; otherwise the command line's area counts
  std::function<Area()> source;
};

AreaState& State() {
  static AreaState s;
  return s;
}

// On an unknown name `out` keeps its old value; the null pointer only selects the table for Area.
bool ParseArea(std::string_view name, Area& out) {
  int value = 0;
  if (!TcEnumTable(static_cast<Area*>(nullptr)).ValueOf(name, value)) return false;
  out = static_cast<Area>(value);
  return true;
}

}  // namespace

Area CurrentArea::Get() {
  AreaState& s = State();
  if (s.source) return s.source();
  // With neither a direct setting nor a command line area, s.area still holds Swamp, which makes
  // it the default.
  if (s.set || LaunchOptions::area.empty()) return s.area;
  Area fromCommandLine = Area::Swamp;
  if (!ParseArea(LaunchOptions::area, fromCommandLine)) {
    Log::WarningOnce("area-unknown:" + LaunchOptions::area,
                     "Unknown area '" + LaunchOptions::area + "' (Swamp, Mountain or City); playing in the Swamp");
    return Area::Swamp;
  }
  return fromCommandLine;
}

void CurrentArea::Set(Area area) {
  State().area = area;
  State().set = true;
}

bool CurrentArea::SetByName(std::string_view name) {
  Area a = Area::Swamp;
  if (!ParseArea(name, a)) return false;
  Set(a);
  return true;
}

void CurrentArea::ClearSet() {
  State().set = false;
  // Get returns this field when the command line names no area, so clearing the flag alone would
  // leave the old area in play.
  State().area = Area::Swamp;
}

void CurrentArea::SetSource(std::function<Area()> source) { State().source = std::move(source); }

const AreaLook* CurrentArea::Look(Area area) {
  std::string error;
  auto* looks = Assets::Find<AreaLooks>(kLooksAsset, &error);
  if (!looks) {
    Log::ErrorOnce("area-looks-missing", "Area looks not found: " + error);
    return nullptr;
  }
  // The first entry for an area wins, and the pointer leads into the asset's own list, so it must
  // not outlive that list.
  for (const AreaLook& l : looks->looks)
    if (l.area == area) return &l;
  Log::ErrorOnce(std::string("area-look-missing:") + Name(area),
                 std::string("Area looks have no entry for ") + Name(area));
  return nullptr;
}

const char* CurrentArea::Name(Area area) {
  const std::string* n = TcEnumTable(static_cast<Area*>(nullptr)).NameOf(static_cast<int>(area));
  return n ? n->c_str() : "?";
}

}  // namespace tc
