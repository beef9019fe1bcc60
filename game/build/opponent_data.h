#pragma once
// One opponent of an arena ladder: the four parts it is built from and its brain's difficulty.
#include <string>

#include "engine/core/assets.h"
#include "engine/data/data_asset.h"
#include "game/brains/ai_level.h"
#include "game/catalog/upgrade_data.h"

namespace tc {

class OpponentData : public DataAsset {
  TC_DATA_ASSET(OpponentData, DataAsset)
  AssetRef<UpgradeData> headPart;
  AssetRef<UpgradeData> bodyPart;
  AssetRef<UpgradeData> armsPart;
  AssetRef<UpgradeData> legsPart;
  AILevel aiLevel = AILevel::Easy;
  /// Shown on the opponent's name plate in place of the template's unit name; empty keeps it.
  std::string opponentName;

  template <class D>
  static void Describe(D& d) {
    d.Field("headPart", &OpponentData::headPart);
    d.Field("bodyPart", &OpponentData::bodyPart);
    d.Field("armsPart", &OpponentData::armsPart);
    d.Field("legsPart", &OpponentData::legsPart);
    d.Field("aiLevel", &OpponentData::aiLevel);
    d.Field("opponentName", &OpponentData::opponentName);
  }
};

}  // namespace tc
