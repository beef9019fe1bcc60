/*
 * Holds the player's progress in memory as lists of named records plus a few fixed values, and
 * mirrors it to the settings store. Creation copies the configured lists, overlays the saved
 * values and then builds name indexes that point into those lists. Mutators change a record in
 * memory and call SaveData, which writes the whole state, flushes and reads it back. When a flush
 * fails, savePending stays set and Frame repeats the flush until one succeeds. Campaign completion
 * bypasses the records and lives in the settings store under its own keys.
 */
#include "game/save/data_save_sentinel.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"

namespace tc {

TC_REGISTER_COMPONENT(DataSaveSentinel);
TC_REGISTER_DATA_ASSET(SaveStoreLists);

Ref<DataSaveSentinel> DataSaveSentinel::instance;

namespace {

// Progress never wraps around: a sum beyond the range of a stored int stops at its edge.
int SaturatingAdd(int a, int b) {
  int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// Truncates toward zero; values beyond the int range stop at its edge and NaN counts as 0.
int TruncateToInt(float value) {
  // NaN compares false with both limits, so it has to be caught before them. The limits come
  // before the cast because casting a value outside the int range is undefined; -2.9 passes both
  // and becomes -2.
  if (std::isnan(value)) return 0;
  double t = std::trunc(static_cast<double>(value));
  if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(t);
}

template <class Entry>
Entry* FirstNamed(std::vector<Entry>& list, std::string_view name, const char* what) {
  for (Entry& e : list)
    if (e.name == name) return &e;
  Log::WarningOnce(std::string("save-store-missing:") + what + ":" + std::string(name),
                   fmt::format("Save store has no {} named '{}'", what, name));
  return nullptr;
}

}  // namespace

SettingsStore& DataSaveSentinel::Store() const { return Services::Settings(); }

void DataSaveSentinel::Created() {
  // A second copy leaves before loading anything, so the first keeps `instance`; the check in
  // Destroyed stops the copy's removal from clearing it.
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  KeepAcrossScenes(&object());
  if (lists) {
    currencies = lists->currencies;
    equippedItems = lists->equippedItems;
    upgrades = lists->upgrades;
    highs = lists->highs;
  } else if (!lists.name().empty()) {
    Log::Error("Save store: the lists '{}' are missing; keeping the lists configured on {}", lists.name(),
               object().Path());
  }
  // The order matters: LoadData uses the configured values as defaults, so the lists must be
  // copied first, and the indexes hold addresses of list elements, which a later copy into the
  // vectors could invalidate.
  LoadData();
  DictionarySetup();
}

void DataSaveSentinel::Destroyed() {
  if (savePending && Store().Flush()) savePending = false;
  if (savePending) Log::Error("Save store: the last changes could not be saved before closing");
  if (instance.Get() == this) instance.Reset();
}

void DataSaveSentinel::Frame() {
  if (!savePending) return;
  saveRetryTimer += Time::realFrameTime;
  if (saveRetryTimer < kSaveRetrySeconds) return;
  saveRetryTimer = 0;
  // A flush is enough here, since SaveData has already handed the values to the settings store.
  if (Store().Flush()) {
    savePending = false;
    Log::Info("Save store: saved the changes that an earlier save could not write");
  }
}

void DataSaveSentinel::LoadData() {
  SettingsStore& s = Store();
  gamesPlayed = s.GetInt(kGamesKey, 0);
  rated = s.GetInt(kRatedKey, 0);
  playerLevel = s.GetInt(kPlayerLevelKey, 0);
  tutorialPlayed = s.GetInt(kTutorialKey, 0) == 1;
  // Passing the present value as the default lets an entry without a saved key keep its configured
  // number: one configured with 100 stays at 100.
  for (IntNamedData& e : currencies) e.data = s.GetInt(e.name, e.data);
  for (StringNamedData& e : equippedItems) e.data = s.GetString(e.name, e.data);
  for (IntNamedData& e : highs) e.data = s.GetInt(e.name, e.data);
  for (IntNamedData& e : upgrades) e.data = s.GetInt(e.name, e.data);
}

void DataSaveSentinel::DictionarySetup() {
  currencyD.clear();
  equippedD.clear();
  upgradesD.clear();
  highsD.clear();
  // All four lists share the settings store's one key space, and so do the fixed keys.
  std::map<std::string, std::string, std::less<>> owner = {
      {kGamesKey, "the fixed values"},
      {kRatedKey, "the fixed values"},
      {kPlayerLevelKey, "the fixed values"},
      {kTutorialKey, "the fixed values"}};
  auto index = [&](auto& list, auto& map, const char* listName) {
    for (auto& e : list) {
      // The first user of a name is recorded as its owner, so a currency named "games" is reported
      // against the fixed values yet still enters currencyD, because the maps are separate per
      // list.
      auto [it, fresh] = owner.emplace(e.name, listName);
      if (!fresh) {
        Log::Error("Save store: the name '{}' in {} is already used by {}; the entries share one saved value",
                   e.name, listName, it->second);
      }
      map.emplace(e.name, &e);  // the first entry of a name stays the indexed one
    }
  };
  index(currencies, currencyD, "currencies");
  index(equippedItems, equippedD, "equippedItems");
  index(upgrades, upgradesD, "upgrades");
  index(highs, highsD, "highs");
}

void DataSaveSentinel::SaveData() {
  SettingsStore& s = Store();
  s.SetInt(kGamesKey, gamesPlayed);
  s.SetInt(kRatedKey, rated);
  s.SetInt(kPlayerLevelKey, playerLevel);
  s.SetInt(kTutorialKey, tutorialPlayed ? 1 : 0);
  for (const IntNamedData& e : currencies) s.SetInt(e.name, e.data);
  for (const StringNamedData& e : equippedItems) s.SetString(e.name, e.data);
  for (const IntNamedData& e : highs) s.SetInt(e.name, e.data);
  for (const IntNamedData& e : upgrades) s.SetInt(e.name, e.data);
  // The store keeps what it could not write and carries it with the next flush, so a failed
  // save is only reported here; the next save tries the whole state again.
  if (s.Flush()) {
    if (savePending) Log::Info("Save store: saved the changes that an earlier save could not write");
    savePending = false;
  } else {
    if (!savePending) Log::Error("Save store: could not save; keeping the changes and trying again at the next save");
    savePending = true;
  }
  // Reading back brings entries that share a key into agreement: for two whole-number entries the
  // last one written wins, and highs are written before upgrades.
  LoadData();
}

IntNamedData* DataSaveSentinel::FindCurrency(std::string_view currencyName) {
  return FirstNamed(currencies, currencyName, "currency");
}
StringNamedData* DataSaveSentinel::FindEquipped(std::string_view equipSlot) {
  return FirstNamed(equippedItems, equipSlot, "equip slot");
}
IntNamedData* DataSaveSentinel::FindUpgrade(std::string_view upgradeName) {
  return FirstNamed(upgrades, upgradeName, "upgrade");
}
IntNamedData* DataSaveSentinel::FindHigh(std::string_view highName) {
  return FirstNamed(highs, highName, "best value");
}

void DataSaveSentinel::AddCurrency(std::string_view currencyName, int amount) {
  if (IntNamedData* e = FindCurrency(currencyName)) e->data = SaturatingAdd(e->data, amount);
  SaveData();
}

bool DataSaveSentinel::UseCurrency(std::string_view currencyName, int amount) {
  if (amount < 0) {
    // Spending a negative amount would pay the player; no price is negative.
    Log::Warning("Save store: refused to use a negative amount {} of '{}'", amount, currencyName);
    return false;
  }
  IntNamedData* e = FindCurrency(currencyName);
  if (!e || e->data < amount) return false;
  // With the amount at least 0 and no more than the balance, the subtraction can't overflow or go
  // below zero: 100 minus 100 leaves 0 and succeeds.
  e->data -= amount;
  SaveData();
  return true;
}

void DataSaveSentinel::EquipItem(std::string_view equipSlot, std::string_view itemName) {
  if (StringNamedData* e = FindEquipped(equipSlot)) e->data = std::string(itemName);
  SaveData();
}

// A level of 4 with limit 5 raised by 3 becomes 7, after which further calls leave the level
// alone. ShopItem treats level -1 as locked, so raising by 1 from there unlocks the item at level
// 0.
void DataSaveSentinel::AddUpgrade(std::string_view upgradeName, int upgradeAmount) {
  // Only the level before the step is compared, so a large step may pass the limit.
  if (IntNamedData* e = FindUpgrade(upgradeName); e && e->data < e->dataLimit)
    e->data = SaturatingAdd(e->data, upgradeAmount);
  SaveData();
}

bool DataSaveSentinel::SetHigh(std::string_view highName, float newHigh) {
  IntNamedData* e = FindHigh(highName);
  // Written as a negated greater-than so that NaN is refused too. With 12 stored, 15.8 is kept as
  // 15, while 12 is refused without a save.
  if (!e || !(newHigh > static_cast<float>(e->data))) return false;
  e->data = TruncateToInt(newHigh);
  SaveData();
  return true;
}

void DataSaveSentinel::AddHigh(std::string_view highName, float addedHigh) {
  if (IntNamedData* e = FindHigh(highName)) e->data = SaturatingAdd(e->data, TruncateToInt(addedHigh));
  SaveData();
}

bool DataSaveSentinel::AddGame() {
  gamesPlayed = SaturatingAdd(gamesPlayed, 1);
  // Tested after the increment: moving from 4 to 5 games with rated at 0 sets rated to 1 and
  // returns true, and the sixth game returns false because rated is already 1.
  bool firstRating = gamesPlayed >= kGamesBeforeRating && rated == 0;
  if (firstRating) rated = 1;
  SaveData();
  return firstRating;
}

void DataSaveSentinel::PlayTutorial() {
  tutorialPlayed = true;
  SaveData();
}

void DataSaveSentinel::LevelUp() {
  playerLevel = SaturatingAdd(playerLevel, 1);
  SaveData();
}

void DataSaveSentinel::SetMission(std::string_view missionName, int missionLevel) {
  (void)missionName;
  (void)missionLevel;
  SaveData();
}

void DataSaveSentinel::WipeData() {
  Store().DeleteAll();
  LoadData();
}

std::string DataSaveSentinel::CampaignKey(int area, int missionId) {
  static constexpr const char* kAreaKeys[] = {"swamp", "mountain", "city"};
  // Area 0 with mission 3 gives "campaign.swamp.3". The range check guards the array index, and
  // callers take the empty key to mean an unknown area.
  if (area < 0 || area > 2) return {};
  return std::string("campaign.") + kAreaKeys[area] + "." + std::to_string(missionId);
}

void DataSaveSentinel::CompleteCampaign(int area, int missionId) {
  const std::string key = CampaignKey(area, missionId);
  if (key.empty()) {
    Log::Warning("Save store: no campaign area {}; stage {} is not saved", area, missionId);
    return;
  }
  Store().SetInt(key, 1);
  SaveData();
}

bool DataSaveSentinel::GetCampaignCompletion(int area, int missionId) const {
  const std::string key = CampaignKey(area, missionId);
  return !key.empty() && Store().GetInt(key, 0) == 1;
}

}  // namespace tc
