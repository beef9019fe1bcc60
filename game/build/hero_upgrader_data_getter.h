#pragma once
// Chooses a part-built hero's four parts and skin: from the player's saved equipment, or from a
// ladder opponent's record.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "game/build/hero_upgrader.h"
#include "game/build/opponent_data.h"

namespace tc {

class HeroUpgraderDataGetter : public Component {
  TC_COMPONENT(HeroUpgraderDataGetter, Component)
  Ref<HeroUpgrader> upgrader;  // the one on this object when empty
  bool getFromSave = true;
  // Names of the save store's equipment slots to read; a slot's name is the `type` of its items.
  std::string headEquipCode = "head";
  std::string bodyEquipCode = "body";
  std::string armsEquipCode = "arms";
  std::string legsEquipCode = "legs";
  std::string atlasEquipCode = "atlas";
  AssetRef<OpponentData> opponentData;

  template <class D>
  static void Describe(D& d) {
    d.Field("upgrader", &HeroUpgraderDataGetter::upgrader);
    d.Field("getFromSave", &HeroUpgraderDataGetter::getFromSave);
    d.Field("headEquipCode", &HeroUpgraderDataGetter::headEquipCode);
    d.Field("bodyEquipCode", &HeroUpgraderDataGetter::bodyEquipCode);
    d.Field("armsEquipCode", &HeroUpgraderDataGetter::armsEquipCode);
    d.Field("legsEquipCode", &HeroUpgraderDataGetter::legsEquipCode);
    d.Field("atlasEquipCode", &HeroUpgraderDataGetter::atlasEquipCode);
    d.Field("opponentData", &HeroUpgraderDataGetter::opponentData);
    d.Method("SetFromSave", &HeroUpgraderDataGetter::SetFromSave);
    d.Method("SetUpgradeData", &HeroUpgraderDataGetter::SetUpgradeData);
  }

  /// Reads the save store from now on, and fills the upgrader.
  void SetFromSave();
  /// Builds from `data` from now on, and fills the upgrader.
  void SetFromData(OpponentData* data);
  /// Fills the upgrader's part names, atlas, parts and (for an opponent) difficulty.
  void SetUpgradeData();

 private:
  HeroUpgrader* Upgrader();
};

}  // namespace tc
