#pragma once
// How an area looks and sounds: its scenery sprites and its two music loops.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/data/data_asset.h"
#include "engine/render/sprite.h"
#include "game/terrain/area.h"

namespace tc {

/// The scenery of one area; `danger` may be empty (the City has none).
struct AreaLook {
  TC_RECORD(AreaLook)
  Area area = Area::Swamp;
  AssetRef<Sprite> background;
  AssetRef<Sprite> ground;
  AssetRef<Sprite> danger;
  AssetRef<AudioClip> mainMusic;
  AssetRef<AudioClip> battleMusic;

  template <class D>
  static void Describe(D& d) {
    d.Field("area", &AreaLook::area);
    d.Field("background", &AreaLook::background);
    d.Field("ground", &AreaLook::ground);
    d.Field("danger", &AreaLook::danger);
    d.Field("mainMusic", &AreaLook::mainMusic);
    d.Field("battleMusic", &AreaLook::battleMusic);
  }
};

/// Every area's look, kept as one data asset (content/data/terrain/area_looks.json).
class AreaLooks : public DataAsset {
  TC_DATA_ASSET(AreaLooks, DataAsset)
  std::vector<AreaLook> looks;

  template <class D>
  static void Describe(D& d) {
    d.Field("looks", &AreaLooks::looks);
  }
};

}  // namespace tc
