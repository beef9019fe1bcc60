/*
 * Fills a HeroUpgrader with atlas, sprite names and part list, taken from the saved equipment or
 * from an opponent record. SetFromSave and SetFromData record the source and then run
 * SetUpgradeData, which can be called again to refill from the same source. Nothing is dressed
 * here; the upgrader's Setup must run afterwards.
 */
#include "game/build/hero_upgrader_data_getter.h"

#include "engine/core/log.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/data_save_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(HeroUpgraderDataGetter);

namespace {

// A missing store and a missing slot both give an empty string, which callers treat as nothing
// equipped.
std::string EquippedIn(std::string_view slot) {
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  if (!store) return {};
  auto it = store->equippedD.find(slot);
  return it == store->equippedD.end() ? std::string() : it->second->data;
}

}  // namespace

HeroUpgrader* HeroUpgraderDataGetter::Upgrader() {
  // Looked up on first use and kept; a failed lookup is tried again on the next call.
  if (!upgrader) upgrader = GetComponent<HeroUpgrader>();
  return upgrader.Get();
}

void HeroUpgraderDataGetter::SetFromSave() {
  getFromSave = true;
  SetUpgradeData();
}

void HeroUpgraderDataGetter::SetFromData(OpponentData* data) {
  getFromSave = false;
  opponentData = AssetRef<OpponentData>(data);
  SetUpgradeData();
}

void HeroUpgraderDataGetter::SetUpgradeData() {
  HeroUpgrader* up = Upgrader();
  if (!up) {
    Log::Warning("HeroUpgraderDataGetter on {}: no HeroUpgrader to fill", object().Path());
    return;
  }
  DataStorageSentinel* catalogue = DataStorageSentinel::instance.Get();
  if (!catalogue) {
    Log::Error("HeroUpgraderDataGetter on {}: no catalogue; the hero keeps its parts", object().Path());
    return;
  }
  // The skin is the player's in both cases: an opponent wears the player's equipped atlas.
  up->atlasName = EquippedIn(atlasEquipCode);
  up->upgrades.clear();
  // Index i means the same part here as in the codes and parts arrays below.
  std::string* names[] = {&up->headName, &up->bodyName, &up->armsName, &up->legsName};
  if (getFromSave) {
    const std::string* codes[] = {&headEquipCode, &bodyEquipCode, &armsEquipCode, &legsEquipCode};
    for (size_t i = 0; i < 4; ++i) {
      const std::string item = EquippedIn(*codes[i]);
      *names[i] = item.empty() ? std::string() : catalogue->GetSpriteName(item);
      // An empty slot still adds a null entry, which the upgrader skips, so the list keeps four
      // places.
      up->upgrades.emplace_back(item.empty() ? nullptr : catalogue->GetUpgrade(item));
    }
    return;
  }
  OpponentData* data = opponentData.Get();
  if (!data) {
    Log::Warning("HeroUpgraderDataGetter on {}: no opponent record; the hero keeps its parts", object().Path());
    return;
  }
  const AssetRef<UpgradeData>* parts[] = {&data->headPart, &data->bodyPart, &data->armsPart, &data->legsPart};
  for (size_t i = 0; i < 4; ++i) {
    const UpgradeData* part = parts[i]->Get();
    *names[i] = part ? part->spriteName : std::string();
    // The sprite name comes from the record's part, but the stat lines come from the catalogue's
    // entry of the same upgrade name.
    up->upgrades.emplace_back(part ? catalogue->GetUpgrade(part->upgradeName) : nullptr);
  }
  up->aiLevel = data->aiLevel;
}

}  // namespace tc
