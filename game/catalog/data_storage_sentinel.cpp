/*
 * Keeps a single catalogue alive across scenes and answers look-ups by name. Item look-ups share
 * one linear search that logs nothing itself, so each caller reports a miss in its own words and
 * returns its own fallback. Sprites are found by a path built from the atlas, dino and part names.
 */
#include "game/catalog/data_storage_sentinel.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace tc {

TC_REGISTER_COMPONENT(DataStorageSentinel);

Ref<DataStorageSentinel> DataStorageSentinel::instance;

void DataStorageSentinel::Created() {
  // A later copy returns before touching instance, so the first one stays in place.
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  KeepAcrossScenes(&object());
}

void DataStorageSentinel::Destroyed() {
  // A rejected copy is destroyed too; without this test it would clear the reference to the live
  // catalogue.
  if (instance.Get() == this) instance.Reset();
}

UpgradeData* DataStorageSentinel::Find(std::string_view upgradeName) const {
  // Empty references in the list are skipped.
  for (const AssetRef<UpgradeData>& u : upgrades)
    if (u && u->upgradeName == upgradeName) return u.Get();
  return nullptr;
}

UpgradeData* DataStorageSentinel::GetUpgrade(std::string_view upgradeName) const {
  UpgradeData* u = Find(upgradeName);
  if (!u) Log::Error("Upgrade not found (upgrade name): '{}'", upgradeName);
  return u;
}

std::string DataStorageSentinel::GetSpriteName(std::string_view upgradeName) const {
  UpgradeData* u = Find(upgradeName);
  if (!u) {
    Log::Error("Upgrade not found (sprite name): '{}'", upgradeName);
    return {};
  }
  return u->spriteName;
}

int DataStorageSentinel::GetPrice(std::string_view upgradeName, int itemLevel) const {
  UpgradeData* u = Find(upgradeName);
  if (!u) {
    Log::Error("Upgrade not found (price): '{}'", upgradeName);
    return -1;
  }
  return u->PriceAt(itemLevel);
}

Sprite* DataStorageSentinel::GetSprite(std::string_view atlasName, std::string_view dinoName,
                                       std::string_view partName) const {
  if (std::find(atlases.begin(), atlases.end(), atlasName) == atlases.end()) {
    Log::Error("Atlas {} not found", atlasName);
    return nullptr;
  }
  // Atlas "a", dino "b" and part "c" give "a/b_c".
  std::string full = std::string(atlasName) + "/" + std::string(dinoName) + "_" + std::string(partName);
  // Receives Find's message, which is dropped so that a missing sprite stays quiet here.
  std::string ignored;
  return Assets::Find<Sprite>(full, &ignored);
}

}  // namespace tc
