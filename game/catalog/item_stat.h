#pragma once
// The shop's display record of one stat line.
#include <string>
#include <utility>

#include "engine/core/assets.h"
#include "engine/render/sprite.h"

namespace tc {

/// A stat line as the shop shows it; `codeName` is the item's name for a line that grows with
/// the item's level, empty otherwise.
struct ItemStat {
  std::string name;
  std::string codeName;
  AssetRef<Sprite> icon;
  int level = 0;
  int maxLevel = 0;
  float baseStat = 0;
  float statPerLevel = 0;
  std::string statUnit;
  bool showStat = true;

  ItemStat(std::string name_, std::string codeName_, AssetRef<Sprite> icon_, int level_, int maxLevel_,
           float baseStat_, float statPerLevel_, std::string statUnit_, bool showStat_)
      : name(std::move(name_)),
        codeName(std::move(codeName_)),
        icon(std::move(icon_)),
        level(level_),
        maxLevel(maxLevel_),
        baseStat(baseStat_),
        statPerLevel(statPerLevel_),
        statUnit(std::move(statUnit_)),
        showStat(showStat_) {}
};

}  // namespace tc
