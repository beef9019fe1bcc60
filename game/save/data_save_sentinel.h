#pragma once
// The one store of the player's progress: credits, upgrade levels, equipped items, best values
// and four fixed counters, written through to the settings store on every change.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "game/save/named_data.h"
#include "game/save/save_store_lists.h"

namespace tc {

class SettingsStore;

/// Persistent singleton over the settings store. Reads everything at creation, so every other
/// component may read it from its own first frame; each mutating operation saves at once.
class DataSaveSentinel : public Component {
  TC_COMPONENT(DataSaveSentinel, Component)
  /// The configured lists; when set, they replace the four lists below at creation.
  AssetRef<SaveStoreLists> lists;
  std::vector<IntNamedData> currencies;
  std::vector<StringNamedData> equippedItems;
  std::vector<IntNamedData> upgrades;
  std::vector<IntNamedData> highs;
  int gamesPlayed = 0;
  int rated = 0;
  int playerLevel = 0;
  bool tutorialPlayed = false;
  /// A save that has not reached the disk yet; the next save (or shutdown) tries again.
  bool savePending = false;
  float saveRetryTimer = 0;  ///< real seconds since the last try of a pending save

  // Indexes of the lists by name. They point at the very records of the lists, which never
  // grow or shrink after creation.
  std::map<std::string, IntNamedData*, std::less<>> currencyD;
  std::map<std::string, StringNamedData*, std::less<>> equippedD;
  std::map<std::string, IntNamedData*, std::less<>> upgradesD;
  std::map<std::string, IntNamedData*, std::less<>> highsD;

  /// The live store.
  static Ref<DataSaveSentinel> instance;

  template <class D>
  static void Describe(D& d) {
    d.Field("lists", &DataSaveSentinel::lists);
    d.Field("currencies", &DataSaveSentinel::currencies);
    d.Field("equippedItems", &DataSaveSentinel::equippedItems);
    d.Field("upgrades", &DataSaveSentinel::upgrades);
    d.Field("highs", &DataSaveSentinel::highs);
    d.Field("gamesPlayed", &DataSaveSentinel::gamesPlayed);
    d.Field("rated", &DataSaveSentinel::rated);
    d.Field("playerLevel", &DataSaveSentinel::playerLevel);
    d.Field("tutorialPlayed", &DataSaveSentinel::tutorialPlayed);
    d.Field("savePending", &DataSaveSentinel::savePending);
    d.Method("SaveData", &DataSaveSentinel::SaveData);
    d.Method("WipeData", &DataSaveSentinel::WipeData);
    d.Method("PlayTutorial", &DataSaveSentinel::PlayTutorial);
    d.Method("LevelUp", &DataSaveSentinel::LevelUp);
  }

  /// Takes `instance` (or removes a later copy), survives scene loads, loads every value.
  void Created() override;
  /// A save still pending when the store goes away gets one last try.
  void Destroyed() override;
  /// While a save is pending, tries it again every kSaveRetrySeconds of real time: a save that
  /// met another program's lock failed at once rather than stall the frame.
  void Frame() override;
  static constexpr float kSaveRetrySeconds = 2.0f;

  /// Reads every key into its field; each named entry's current value is its default.
  void LoadData();
  /// Fills the four indexes from the lists; a repeated name is reported and the first kept.
  void DictionarySetup();
  /// Writes every value in one flush, then reads everything back.
  void SaveData();

  void AddCurrency(std::string_view currencyName, int amount);
  /// Takes `amount` when the balance covers it; true when taken.
  bool UseCurrency(std::string_view currencyName, int amount);
  void EquipItem(std::string_view equipSlot, std::string_view itemName);
  /// Raises the level by `upgradeAmount` while it is below its limit; saves in every case.
  void AddUpgrade(std::string_view upgradeName, int upgradeAmount);
  /// Keeps `newHigh` (truncated toward zero) when strictly greater; true when it was.
  bool SetHigh(std::string_view highName, float newHigh);
  void AddHigh(std::string_view highName, float addedHigh);
  /// Counts a game; true only on the call that first marks the game as ready to be rated.
  bool AddGame();
  void PlayTutorial();
  void LevelUp();
  void SetMission(std::string_view missionName, int missionLevel);
  /// Deletes every key; the named entries keep their values in memory until the next save.
  void WipeData();

  /// A campaign stage's completion, kept between launches under "campaign.AREA.STAGE" (AREA is
  /// "swamp", "mountain" or "city"); saves at once. An unknown area is refused with a warning.
  void CompleteCampaign(int area, int missionId);
  bool GetCampaignCompletion(int area, int missionId) const;
  /// The settings-store key of a stage's completion; empty for an unknown area.
  static std::string CampaignKey(int area, int missionId);

  /// The first entry of that name, or null (with a warning) when there is none.
  IntNamedData* FindCurrency(std::string_view currencyName);
  StringNamedData* FindEquipped(std::string_view equipSlot);
  IntNamedData* FindUpgrade(std::string_view upgradeName);
  IntNamedData* FindHigh(std::string_view highName);

  /// Settings-store keys of the four fixed values.
  static constexpr const char* kGamesKey = "games";
  static constexpr const char* kRatedKey = "rated";
  static constexpr const char* kPlayerLevelKey = "playerLevel";
  static constexpr const char* kTutorialKey = "tutorial";
  /// Games after which the player is asked to rate the game.
  static constexpr int kGamesBeforeRating = 5;

 private:
  SettingsStore& Store() const;
};

}  // namespace tc
