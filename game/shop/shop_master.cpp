/*
 * Runs the shop scene: purchases, equips and video rewards are written to the save store, and
 * LoadData then carries the stored state to the credits text, entries, rows, detail view and hero
 * preview. Entries and views call in through the shared instance. Each action is also noted in the
 * world's ShopLedger, which ShopSection turns into the shop part of the run summary. Ad handlers
 * are attached in the first frame and removed on the way out through Leave.
 */
#include "game/shop/shop_master.h"

#include "engine/core/log.h"
#include "engine/core/summary.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "game/ads/ads_manager.h"
#include "game/hud/floating_message_sentinel.h"
#include "game/modes/scene_change_sentinel.h"
#include "game/save/data_save_sentinel.h"
#include "game/shop/shop_flash.h"
#include "game/shop/shop_ledger.h"

namespace tc {

TC_REGISTER_COMPONENT(ShopMaster);

Ref<ShopMaster> ShopMaster::instance;

void ShopMaster::Created() {
  // A master already marked for destruction does not count, so a new one can take over before the
  // old one is gone.
  if (instance && instance.Get() != this && !instance->IsMarkedForDestroy()) {
    world().Destroy(&object());
    return;
  }
  instance = this;
}

void ShopMaster::Destroyed() {
  // Only the holder clears the reference; a rejected duplicate, or an old master destroyed after
  // its successor took over, must not empty it.
  if (instance.Get() == this) instance.Reset();
}

void ShopMaster::FirstFrame() {
  ++world().System<ShopLedger>().visits;
  LoadData();
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads) return;
  // With an ad already loaded there is nothing to wait for: loadedHandler_ stays 0, which
  // DetachAds takes as not attached.
  if (ads->rewardedReady) ButtonSetup();
  else loadedHandler_ = ads->RewardedAdLoaded.Add(*this, [this] { ReadyVideoBtn(); });
  rewardedHandler_ = ads->RewardedAdRewarded.Add(*this, [this] { AddMoney(); });
  attached_ = true;
}

void ShopMaster::Frame() {
  if (!world().System<Input>().KeyPressed("Escape")) return;
  // Escape closes the item's details first, as their close button does; then it leaves.
  ShopItemView* view = display.Get();
  if (view && view->object().activeInHierarchy()) view->Close();
  else Back();
}

// Entries are set up before the rows and the detail view, because those only read the entries'
// fields and would otherwise show the old level and price. A store without a "credits" record
// shows 0.
void ShopMaster::LoadData() {
  if (Text* t = creditsText.Get()) {
    int credits = 0;
    if (DataSaveSentinel* store = DataSaveSentinel::instance.Get())
      if (auto it = store->currencyD.find("credits"); it != store->currencyD.end()) credits = it->second->data;
    t->SetText(std::to_string(credits));
  }
  for (const Ref<ShopItem>& item : items)
    if (ShopItem* i = item.Get()) i->Setup();
  for (const Ref<ShopItemViewShort>& row : rows)
    if (ShopItemViewShort* r = row.Get()) r->Refresh();
  if (ShopItemView* view = display.Get()) view->Refresh();
  if (Component* preview = upgrader.Get()) {
    // The preview is held as a plain Component, so its Setup is found by name among its described
    // methods and must take no argument. Otherwise the preview is skipped and the error logged
    // once for this object's path.
    if (const MethodInfo* setup = preview->Type().FindMethod("Setup"); setup && setup->arg == ArgKind::None)
      setup->invoke(preview, MethodArg{});
    else
      Log::ErrorOnce("shop-preview:" + object().Path(),
                     fmt::format("ShopMaster on {}: the hero preview has no Setup()", object().Path()));
  }
}

bool ShopMaster::BuyItem(std::string_view itemName, int itemPrice) {
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  ShopLedger& ledger = world().System<ShopLedger>();
  // The price is taken before the level is raised, so a refused payment changes no level. A
  // missing store counts as a failed purchase as well.
  if (store && store->UseCurrency("credits", itemPrice)) {
    store->AddUpgrade(itemName, 1);
    // Read back after the upgrade so that the ledger holds the level reached, or 0 when no record
    // is found.
    const IntNamedData* level = store->FindUpgrade(itemName);
    ledger.purchases.push_back({std::string(itemName), level ? level->data : 0, itemPrice});
    ledger.creditsSpent += itemPrice;
    LoadData();
    return true;
  }
  ++ledger.failedPurchases;
  if (FloatingMessageSentinel* messages = FloatingMessageSentinel::Instance()) {
    // Without a spawn point the message appears at the master's own position.
    const Vec3 at = messageSpawnPoint ? messageSpawnPoint->position() : object().position();
    messages->DisplayMessage(Vec2{at.x, at.y}, kNotEnoughCredits, Color{1, 0, 0, 1});
  }
  if (AudioSource* sound = soundPlayer.Get()) sound->PlayOneShot(upgradeFailedSound);
  return false;
}

void ShopMaster::LoadItems(std::string type) {
  (void)type;
  LoadData();
}

void ShopMaster::EquipItem(std::string_view itemSlot, std::string_view itemName) {
  if (DataSaveSentinel* store = DataSaveSentinel::instance.Get()) store->EquipItem(itemSlot, itemName);
  world().System<ShopLedger>().equips.push_back({std::string(itemSlot), std::string(itemName)});
  // Starts a flash that reloads everything once more while it runs; the LoadData after it updates
  // the entries and views at once.
  SuccessEffect();
  LoadData();
}

void ShopMaster::EquipItem(ShopItem& item) {
  DataSaveSentinel* store = DataSaveSentinel::instance.Get();
  // The slot decides what a choice means: if it already holds this item's upgradeName, the details
  // open; if it holds another name and the item is not locked, the item is equipped.
  const StringNamedData* slot = store ? store->FindEquipped(item.itemType) : nullptr;
  // A locked item is shown with its price rather than worn for nothing: buying it from the
  // details equips it. An item without a slot (a plain upgrade) only has details.
  if (item.itemLocked || !slot || slot->data == item.upgradeName) {
    if (ShopItemView* view = display.Get()) {
      // Must come before Refresh, which puts back the state it finds: a view still closed at that
      // point would be closed again.
      view->object().SetActive(true);
      view->displayedItem = &item;
      view->Refresh();
    }
    return;
  }
  EquipItem(item.itemType, item.upgradeName);
}

void ShopMaster::EquipPattern(std::string patternName) {
  if (DataSaveSentinel* store = DataSaveSentinel::instance.Get()) store->EquipItem("pattern", patternName);
  world().System<ShopLedger>().equips.push_back({"pattern", patternName});
  // No direct LoadData here: the reload comes from the flash's callback.
  SuccessEffect();
}

void ShopMaster::SuccessEffect() {
  if (ParticleSystem* effect = upgradeEffect.Get()) effect->Play();
  if (AudioSource* sound = soundPlayer.Get()) sound->PlayOneShot(upgradeSuccessSound);
  // The preview is redrawn while the flash covers it; routines already running go on.
  ++flashes_;
  // Each call starts its own flash, counted up before it starts and down by its last callback, so
  // two overlapping flashes make flashesRunning() read 2.
  StartRoutine(ShopFlash(flasher, maskU, [this] { LoadData(); }, [this] { --flashes_; }));
}

void ShopMaster::ShowVideo() {
  if (UIGroup* button = videoButton.Get()) {
    // Hidden before the ad is requested, so a second press cannot ask for another. The credits do
    // not come from here but from AddMoney, through the rewarded event.
    button->SetAlpha(0);
    button->SetInteractable(false);
  }
  if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowRewarded();
}

void ShopMaster::AddMoney() {
  if (DataSaveSentinel* store = DataSaveSentinel::instance.Get()) store->AddCurrency("credits", kVideoReward);
  ++world().System<ShopLedger>().videosRewarded;
  LoadData();
}

void ShopMaster::ReadyVideoBtn() { ButtonSetup(); }

void ShopMaster::ButtonSetup() {
  if (UIGroup* button = videoButton.Get()) {
    button->SetAlpha(1);
    button->SetInteractable(true);
  }
}

void ShopMaster::DetachAds() {
  // Makes a repeated call harmless: the handlers are removed once and their ids go back to 0. The
  // manager is looked up again because it may be gone by now.
  if (!attached_) return;
  attached_ = false;
  if (AdsManager* ads = AdsManager::instance.Get()) {
    if (loadedHandler_) ads->RewardedAdLoaded.Remove(loadedHandler_);
    if (rewardedHandler_) ads->RewardedAdRewarded.Remove(rewardedHandler_);
  }
  loadedHandler_ = rewardedHandler_ = 0;
}

void ShopMaster::Leave(const std::string& sceneName) {
  if (Animator* decor = decorAnim.Get()) decor->SetTrigger("exit");
  ChangeScene(sceneName);
  DetachAds();
}

void ShopMaster::StartGame() { Leave("Endless"); }
void ShopMaster::Back() { Leave("Entrance"); }

namespace {

Json ShopSection(World& world) {
  const ShopLedger* ledger = world.FindSystem<ShopLedger>();
  // A session that never opened the shop yields null instead of a section full of zeros.
  if (!ledger || ledger->visits == 0) return nullptr;
  Json purchases = Json::array();
  for (const ShopLedger::Purchase& p : ledger->purchases)
    purchases.push_back({{"item", p.item}, {"level", p.level}, {"price", p.price}});
  Json equips = Json::array();
  for (const ShopLedger::Equip& e : ledger->equips) equips.push_back({{"slot", e.slot}, {"item", e.item}});
  // Stays null when there is no store or no "credits" record, which keeps an unknown balance apart
  // from a balance of 0.
  Json balance = nullptr;
  if (DataSaveSentinel* store = DataSaveSentinel::instance.Get())
    if (auto it = store->currencyD.find("credits"); it != store->currencyD.end()) balance = it->second->data;
  return Json{{"visits", ledger->visits},
              {"purchases", purchases},
              {"equips", equips},
              {"creditsSpent", ledger->creditsSpent},
              {"failedPurchases", ledger->failedPurchases},
              {"videosRewarded", ledger->videosRewarded},
              {"balance", balance}};
}

// The constant exists for its initializer, which registers the section during static
// initialization; its value is not read.
[[maybe_unused]] const bool kShopSection = RunSummary::AddProvider("shop", ShopSection);

}  // namespace
}  // namespace tc
