#include "game/shop/sub_shop_servant.h"

#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/arena/battle_sentinel.h"
#include "game/hud/floating_message_sentinel.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/save/data_save_sentinel.h"
#include "game/shop/shop_flash.h"

namespace tc {

TC_REGISTER_COMPONENT(SubShopServant);

bool SubShopServant::Requested() const {
  const BattleSentinel* battle = BattleSentinel::instance.Get();
  return battle && battle->goToUpgradeMenu && (battle->character1Chosen ? 1 : 2) == fighter;
}

void SubShopServant::Created() {
  const bool open = Requested();
  for (const Ref<SceneObject>& o : screen)
    if (SceneObject* s = o.Get()) s->SetActive(open);
  if (!open) {
    // Asleep: no first frame, no keys. Its operations still answer if something calls them.
    SetEnabled(false);
    return;
  }
  for (const Ref<SceneObject>& o : runnerShop)
    if (SceneObject* s = o.Get()) s->SetActive(false);
  if (ShopMaster* master = runnerMaster.Get()) master->SetEnabled(false);
}

void SubShopServant::FirstFrame() {
  LoadData();
  Redraw();
}

void SubShopServant::Frame() {
  if (!world().System<Input>().KeyPressed("Escape")) return;
  ShopItemView* view = display.Get();
  if (view && view->object().activeInHierarchy()) view->Close();
  else Back();
}

void SubShopServant::Redraw() {
  if (HeroUpgraderDataGetter* g = getter.Get()) g->SetFromSave();
  if (HeroUpgrader* u = upgrader.Get()) u->Setup();
}

void SubShopServant::LoadData() {
  for (const Ref<ShopItem>& item : items)
    if (ShopItem* i = item.Get()) i->Setup();
  if (ShopItemView* view = display.Get()) view->Refresh();
  if (Text* t = creditsText.Get()) {
    int credits = 0;
    if (const DataSaveSentinel* store = DataSaveSentinel::instance.Get())
      if (auto it = store->currencyD.find("credits"); it != store->currencyD.end()) credits = it->second->data;
    t->SetText(std::to_string(credits));
  }
}

bool SubShopServant::BuyItem(std::string_view itemName, int itemPrice) {
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  if (store && store->UseCurrency("credits", itemPrice)) {
    store->AddUpgrade(itemName, 1);
    LoadData();
    return true;
  }
  if (FloatingMessageSentinel* messages = FloatingMessageSentinel::Instance()) {
    const Vec3 at = messageSpawnPoint ? messageSpawnPoint->position() : object().position();
    messages->DisplayMessage(Vec2{at.x, at.y}, ShopMaster::kNotEnoughCredits, Color{1, 0, 0, 1});
  }
  if (AudioSource* sound = soundPlayer.Get()) sound->PlayOneShot(upgradeFailedSound);
  return false;
}

std::string SubShopServant::LockedHint(const UpgradeData* part) const {
  for (size_t i = 0; i < ladderParts.size(); ++i)
    if (part && ladderParts[i].Get() == part) return "Win ladder stage " + std::to_string(2 * i + 2);
  return "Won on the ladder";
}

void SubShopServant::LoadItems(std::string type) {
  (void)type;
  LoadData();
}

void SubShopServant::EquipItem(std::string_view itemSlot, std::string_view itemName) {
  // The fighter is redrawn at the flash's peak from what is saved then; a second choice before
  // it would be saved but shown by nobody, so it is dropped.
  if (isUpgrading_) return;
  if (DataSaveSentinel* store = DataSaveSentinel::instance.Get()) store->EquipItem(itemSlot, itemName);
  SuccessEffect();
  LoadData();
}

void SubShopServant::EquipItem(ShopItem& item) {
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  const StringNamedData* slot = store ? store->FindEquipped(item.itemType) : nullptr;
  // As in the runner's shop, a locked part is shown with its price rather than worn for nothing.
  if (item.itemLocked || !slot || slot->data == item.upgradeName) {
    if (ShopItemView* view = display.Get()) view->Setup(item);
    Log::Info("ShowDetails");
    return;
  }
  Log::Info("ItemEquip " + item.itemType + ", " + item.upgradeName);
  EquipItem(item.itemType, item.upgradeName);
}

void SubShopServant::EquipPattern(std::string patternName) {
  if (DataSaveSentinel* store = DataSaveSentinel::instance.Get()) store->EquipItem("pattern", patternName);
  SuccessEffect();
}

void SubShopServant::Back() {
  if (Animator* decor = decorAnim.Get()) decor->SetTrigger("exit");
  ChangeScene("Entrance");
}

void SubShopServant::SuccessEffect() {
  if (ParticleSystem* effect = upgradeEffect.Get()) effect->Play();
  if (AudioSource* sound = soundPlayer.Get()) sound->PlayOneShot(upgradeSuccessSound);
  // One flash at a time: a new one takes over the rising flag, and clears it at its own peak.
  StopRoutine(flash_);
  isUpgrading_ = true;
  // The fighter is redrawn while the flash covers it.
  flash_ = StartRoutine(ShopFlash(flasher, maskU, [this] {
    Redraw();
    isUpgrading_ = false;
  }));
}

}  // namespace tc
