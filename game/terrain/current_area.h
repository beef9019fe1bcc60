#pragma once
// Which area the game is in, and how it looks: the one place the scenery components ask.
#include <functional>
#include <string_view>

#include "game/terrain/area.h"

namespace tc {

struct AreaLook;

/// The current area and the looks of every area: the installed source's answer (the campaign),
/// else the area set directly, else the command line's area, else Swamp.
class CurrentArea {
 public:
  /// The area now in play.
  static Area Get();
  /// Sets the area directly (menus, tests); ignored while a source is installed.
  static void Set(Area area);
  /// Sets the area by its name ("Swamp", "Mountain", "City"); false for an unknown name.
  static bool SetByName(std::string_view name);
  /// Lets another system answer `Get` (the campaign); an empty function removes it.
  static void SetSource(std::function<Area()> source);
  /// Forgets a direct setting, so the command line's area counts again.
  static void ClearSet();
  /// The look of `area` from content/data/terrain/area_looks.json, or null (logged once).
  static const AreaLook* Look(Area area);
  /// The area's name as data writes it.
  static const char* Name(Area area);
};

}  // namespace tc
