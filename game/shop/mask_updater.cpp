/*
 * Shapes sprite masks after the hero's equipped items. For each of four parts, Setup takes the
 * slot's item from the save store, asks the catalogue for that item's sprite set, and looks up a
 * sprite by atlas, set and the mask object's name.
 */
#include "game/shop/mask_updater.h"

#include "engine/core/scene_object.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/save/data_save_sentinel.h"

namespace tc {

TC_REGISTER_COMPONENT(MaskUpdater);

namespace {

std::string Equipped(const DataSaveSentinel* store, const std::string& slot) {
  if (!store) return {};
  // Uses the index rather than FindEquipped, which would log a warning for a missing slot; here
  // that just yields an empty name.
  auto it = store->equippedD.find(slot);
  return it == store->equippedD.end() ? std::string() : it->second->data;
}

}  // namespace

void MaskUpdater::Setup() {
  const DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  const DataStorageSentinel* catalogue = DataStorageSentinel::instance.Get();
  const std::string atlas = Equipped(store, atlasCode);
  const std::pair<const std::vector<Ref<SpriteMask>>*, const std::string*> parts[] = {
      {&headSpriteMasks, &headCode}, {&bodySpriteMasks, &bodyCode}, {&armsSpriteMasks, &armsCode},
      {&legsSpriteMasks, &legsCode}};
  for (const auto& [masks, code] : parts) {
    // An empty slot is a bare part (nothing equipped), not an unknown item: no shape, no error.
    const std::string item = Equipped(store, *code);
    const std::string set = catalogue && !item.empty() ? catalogue->GetSpriteName(item) : std::string();
    for (const Ref<SpriteMask>& ref : *masks) {
      // A mask that is gone is skipped; without a catalogue or set the rest are enabled with no
      // sprite, which replaces the shape of an earlier Setup.
      SpriteMask* mask = ref.Get();
      if (!mask) continue;
      mask->SetEnabled(true);
      mask->sprite = AssetRef<Sprite>(catalogue && !set.empty() ? catalogue->GetSprite(atlas, set, mask->object().name)
                                                                 : nullptr);
    }
  }
}

void MaskUpdater::Deactivate() {
  for (const auto* masks : {&headSpriteMasks, &bodySpriteMasks, &armsSpriteMasks, &legsSpriteMasks})
    for (const Ref<SpriteMask>& ref : *masks)
      if (SpriteMask* mask = ref.Get()) mask->SetEnabled(false);
}

}  // namespace tc
