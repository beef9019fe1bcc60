// The shop: entries worked out from the save store, buying and its refusal, the detail view and
// the upgrade rows with every state they show, equipping, the flash that redraws the preview,
// the rewarded video's payment, the tab strip, and progress that outlives the program.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/platform/ad_network_local.h"
#include "engine/platform/input.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/sqlite_settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "game/ads/ads_manager.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/hud/floating_message_sentinel.h"
#include "game/save/data_save_sentinel.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_item_status.h"
#include "game/shop/shop_item_view.h"
#include "game/shop/shop_item_view_short.h"
#include "game/shop/shop_ledger.h"
#include "game/shop/shop_master.h"
#include "game/shop/tab_switcher.h"
#include "tests/game/shop/shop_test_support.h"

namespace tc {

/// Stands in for the hero preview: counts the redraws the shop asks for.
class PreviewRecorder : public Component {
  TC_COMPONENT(PreviewRecorder, Component)
  int setups = 0;
  template <class D>
  static void Describe(D& d) {
    // ShopMaster cannot know this test type, so the redraw reaches it through the name given here.
    // It has to stay "Setup" for the count to rise.
    d.Method("Setup", &PreviewRecorder::Setup);
  }
  void Setup() { ++setups; }
};
TC_REGISTER_COMPONENT(PreviewRecorder);

namespace test {
namespace {

// The prices the tests expect follow from level + 1 as the index into prices: rex_head at level 0
// costs prices[1], 300, and at level 1 prices[2], 600, while a locked dilo_head at -1 costs
// prices[0], 1500. With an empty list the base and increment count instead: mainhp at level 0
// costs 300 + 100 x 1 = 400.
std::unique_ptr<UpgradeData> Item(std::string name, std::string slot, std::vector<int> prices, int base, int increment,
                                  std::vector<UpgradeStatAmount> stats = {}) {
  auto u = std::make_unique<UpgradeData>();
  // Uses name before the next line moves it away. The texts further down read u->upgradeName for
  // the same reason.
  u->assetName = "catalog/" + name;
  u->upgradeName = std::move(name);
  u->type = std::move(slot);
  u->itemName = "Name of " + u->upgradeName;
  u->itemAbility = "Ability of " + u->upgradeName;
  u->desc = "About " + u->upgradeName;
  u->upgradeMaxLevel = 2;
  u->upgradePrices = std::move(prices);
  u->upgradeBasePrice = base;
  u->upgradeIncrement = increment;
  u->stats = std::move(stats);
  return u;
}

// A perLevel of 0 makes a line that does not grow, and such a line keeps the level given here. A
// growing line shows the level in the save store, so for it this level has no effect on the entry.
UpgradeStatAmount Line(std::string name, float base, float perLevel, std::string unit, int level = 0, int maxLevel = 2,
                       bool show = true) {
  UpgradeStatAmount a;
  a.name = std::move(name);
  a.baseAmount = base;
  a.upgradeAmount = perLevel;
  a.statUnit = std::move(unit);
  a.level = level;
  a.maxLevel = maxLevel;
  a.showStat = show;
  return a;
}

/// A shop scene built in code: the save store, the catalogue, messages, three entries (the
/// equipped head, a locked head, the hit-point upgrade), the detail view, one upgrade row per
/// entry, a flasher and a preview that counts its redraws.
class ShopTest : public ::testing::Test {
 protected:
  // Prepares the catalogue items but no world, so that a test can choose its balance in Build. The
  // order of the items fixes the index used for entries and rows alike: 0 is rex_head, 1 is
  // dilo_head, 2 is mainhp.
  void SetUp() override {
    Time::Reset();
    Services::SetSettings(&memory);
    items.push_back(Item("rex_head", "head", {300, 300, 600}, 600, 400,
                         {Line("Health", 100, 10, "hp"), Line("Roar", 0, 0, "", 0, 0, false)}));
    items.push_back(Item("dilo_head", "head", {1500, 800}, 800, 500, {Line("Speed", 0.5f, 0.2f, "m/s")}));
    items.push_back(Item("mainhp", "", {}, 300, 100, {Line("Health", 0, 50, "")}));
    failSound.assetName = "shop_fail";
    successSound.assetName = "shop_success";
  }
  // The world goes first, while the settings store and the ad network its components may use are
  // still installed.
  void TearDown() override {
    world.reset();
    Services::SetSettings(nullptr);
    AdNetwork::Install(nullptr);
  }

  // Makes a fresh world with the whole shop wired up and runs its first frame. Without a store the
  // fixture's memory store is used; a store passed in must outlive the world. Entries and rows are
  // appended to, so a test that builds twice clears both vectors in between.
  void Build(int credits, SettingsStore* store = nullptr) {
    if (store) Services::SetSettings(store);
    world = std::make_unique<World>();
    World& w = *world;
    // Notes the requested scene and reports success without loading it, so the world and its
    // objects stay in place for checks after the shop has been left.
    w.SetSceneLoader([this](World&, const std::string& name) {
      loadedScenes.push_back(name);
      return true;
    });
    // All references between the objects are set inside the batch, as the shop needs them by the
    // time its first frame runs.
    w.BeginBatch();
    save = w.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    save->currencies = {{"credits", credits, 0}};
    save->equippedItems = {{"head", "rex_head"}, {"pattern", "plain"}};
    // The middle number is the level, where -1 means locked and 0 means bought but not upgraded;
    // the last is the highest level the store allows.
    save->upgrades = {{"rex_head", 0, 2}, {"dilo_head", -1, 2}, {"mainhp", 0, 10}};
    catalogue = w.CreateObject("Catalogue")->AddComponent<DataStorageSentinel>();
    for (auto& u : items) catalogue->upgrades.emplace_back(u.get());
    canvas = w.CreateObject("Canvas");
    AddMessages(w, canvas, messageTemplate);

    SceneObject* shop = w.CreateObject("Shop");
    master = shop->AddComponent<ShopMaster>();
    sound = shop->AddComponent<AudioSource>();
    master->soundPlayer = sound;
    master->upgradeFailedSound = AssetRef<AudioClip>(&failSound);
    master->upgradeSuccessSound = AssetRef<AudioClip>(&successSound);
    master->creditsText = w.CreateObject("Credits", shop)->AddComponent<Text>();
    preview = w.CreateObject("Preview", shop)->AddComponent<PreviewRecorder>();
    master->upgrader = preview;
    flasher = w.CreateObject("Flash", shop)->AddComponent<SpriteRenderer>();
    flasher->color = Color{1, 1, 0.8f, 0};
    master->flasher = flasher;
    master->messageSpawnPoint = w.CreateObject("MessagePoint", shop);
    master->messageSpawnPoint->SetPosition({3, 4, 0});
    video = w.CreateObject("Video", shop)->AddComponent<UIGroup>();
    video->alpha = 0;
    video->interactable = false;
    master->videoButton = video;

    for (auto& u : items) {
      SceneObject* e = w.CreateObject("Entry " + u->upgradeName, shop);
      auto* item = e->AddComponent<ShopItem>();
      item->itemData = AssetRef<UpgradeData>(u.get());
      item->statusText = w.CreateObject("Status", e)->AddComponent<Text>();
      item->itemPlate = e->AddComponent<Image>();
      entries.push_back(item);
      master->items.emplace_back(item);
    }

    SceneObject* v = w.CreateObject("Detail", shop);
    view = v->AddComponent<ShopItemView>();
    view->itemNameText = w.CreateObject("Name", v)->AddComponent<Text>();
    // Three rows, though an item here has at most two lines, so there is a spare one that has to
    // stay hidden.
    for (int i = 0; i < 3; ++i) {
      SceneObject* row = w.CreateObject("Stat" + std::to_string(i), v);
      auto* status = row->AddComponent<ShopItemStatus>();
      status->statAmount = row->AddComponent<Text>();
      view->stats.emplace_back(status);
    }
    view->unlockText = w.CreateObject("UnlockText", v)->AddComponent<Text>();
    view->buyButton = w.CreateObject("Buy", v)->AddComponent<Button>();
    view->priceText = w.CreateObject("Price", v)->AddComponent<Text>();
    view->creditIcon = w.CreateObject("CreditIcon", v);
    view->equipButton = w.CreateObject("Equip", v)->AddComponent<Button>();
    view->equipText = w.CreateObject("EquipText", v)->AddComponent<Text>();
    // Closed from the start, so an active view later on shows that an entry opened it.
    v->SetActive(false);
    master->display = view;

    // A second loop, because a row points at its entry and the entries come from the loop above.
    for (ShopItem* item : entries) {
      SceneObject* r = w.CreateObject("Row " + item->itemData->upgradeName, shop);
      auto* row = r->AddComponent<ShopItemViewShort>();
      row->item = item;
      row->levelText = w.CreateObject("Level", r)->AddComponent<Text>();
      row->priceText = w.CreateObject("Price", r)->AddComponent<Text>();
      row->creditIcon = w.CreateObject("CreditIcon", r);
      row->buyButton = w.CreateObject("Buy", r)->AddComponent<Button>();
      auto* status = w.CreateObject("Stat", r)->AddComponent<ShopItemStatus>();
      status->statAmount = status->object().AddComponent<Text>();
      row->stats.emplace_back(status);
      rows.push_back(row);
      master->rows.emplace_back(row);
    }
    w.EndBatch();
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(Time::kHeadlessFrameTime);
  }
  // Takes 60 frames to the second. The 0.5 rounds to the nearest frame, since the cast alone would
  // cut a product just under a whole number down by one.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  int Credits() const { return save->currencyD.at("credits")->data; }
  int Level(const char* name) const { return save->upgradesD.at(name)->data; }
  std::string Slot(const char* name) const { return save->equippedD.at(name)->data; }
  ShopItem& Entry(int i) { return *entries[static_cast<size_t>(i)]; }
  std::vector<std::string> Messages() const { return MessageTexts(*canvas); }
  int Plays(const std::string& clip) const { return PlayCount(*world, clip); }

  // The default store. It belongs to the fixture and not to a world, so it is still there after
  // world.reset().
  MemorySettingsStore memory;
  std::vector<std::string> loadedScenes;
  // Owns the items; the catalogue and the entries hold plain references to them, so these must
  // outlive the world.
  std::vector<std::unique_ptr<UpgradeData>> items;
  ObjectTemplate messageTemplate;
  AudioClip failSound, successSound;
  std::unique_ptr<World> world;
  DataSaveSentinel* save = nullptr;
  DataStorageSentinel* catalogue = nullptr;
  SceneObject* canvas = nullptr;
  ShopMaster* master = nullptr;
  AudioSource* sound = nullptr;
  PreviewRecorder* preview = nullptr;
  SpriteRenderer* flasher = nullptr;
  UIGroup* video = nullptr;
  std::vector<ShopItem*> entries;
  ShopItemView* view = nullptr;
  std::vector<ShopItemViewShort*> rows;
};

TEST_F(ShopTest, TooFewCreditsChangeNothingInTheStoreAndShowTheMessage) {
  Build(1499);  // the locked head's unlock costs 1500
  // Taken after Build, so that writes made while the shop was set up do not count.
  const int flushes = memory.flushCount;
  Entry(1).Select();
  ASSERT_TRUE(view->object().activeSelf()) << "a locked entry opens its details";
  view->BuyItem();
  EXPECT_EQ(Credits(), 1499);
  EXPECT_EQ(Level("dilo_head"), -1);
  EXPECT_EQ(Slot("head"), "rex_head");
  EXPECT_EQ(memory.flushCount, flushes) << "nothing is written";
  EXPECT_EQ(Messages(), std::vector<std::string>{"Not enough credits"});
  ASSERT_FALSE(canvas->children().empty());
  Text* message = canvas->children().front()->GetComponent<Text>();
  EXPECT_EQ(message->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(Plays("shop_fail"), 1);
  EXPECT_EQ(Plays("shop_success"), 0);
  EXPECT_EQ(world->System<ShopLedger>().failedPurchases, 1);
  EXPECT_TRUE(world->System<ShopLedger>().purchases.empty());
  EXPECT_EQ(view->unlockText->text, "Unlock") << "the view still shows the unchanged item";
}

TEST_F(ShopTest, ABalanceEqualToThePriceBuysAndLeavesNothing) {
  // Exactly the unlock price, prices[0] of dilo_head, so a check that asked for more than the
  // price would fail here.
  Build(1500);
  Entry(1).Select();
  view->BuyItem();
  EXPECT_EQ(Credits(), 0);
  EXPECT_EQ(Level("dilo_head"), 0);
  EXPECT_EQ(Slot("head"), "dilo_head") << "an unlock from the details equips at once";
  EXPECT_FALSE(view->object().activeSelf()) << "and closes the details";
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(master->creditsText->text, "0");
  const ShopLedger& ledger = world->System<ShopLedger>();
  ASSERT_EQ(ledger.purchases.size(), 1u);
  EXPECT_EQ(ledger.purchases[0].item, "dilo_head");
  EXPECT_EQ(ledger.creditsSpent, 1500);
  ASSERT_EQ(ledger.equips.size(), 1u);
  EXPECT_EQ(ledger.equips[0].item, "dilo_head");
}

TEST_F(ShopTest, EntriesShowTheirStateAndTheirNextPrice) {
  Build(0);
  struct Case {
    const char* what;
    int entry;
    const char* status;
    bool locked, equipped, max;
    int price;
    Color plate;
  };
  // Made without a world, just to read the default plate colours; the expected values then follow
  // the component when its colours change.
  ShopItem probe;
  const Case cases[] = {
      {"equipped, bought", 0, "Equipped", false, true, false, 300, probe.equippedColor},
      {"locked: priced at its level 0", 1, "Unlock", true, false, false, 1500, probe.lockedColor},
      {"bought, no slot: nothing to equip", 2, "", false, false, false, 400, probe.unlockedColor},
  };
  for (const Case& c : cases) {
    ShopItem& e = Entry(c.entry);
    EXPECT_EQ(e.statusText->text, c.status) << c.what;
    EXPECT_EQ(e.itemLocked, c.locked) << c.what;
    EXPECT_EQ(e.isEquipped, c.equipped) << c.what;
    EXPECT_EQ(e.isMaxLevel, c.max) << c.what;
    EXPECT_EQ(e.itemPrice, c.price) << c.what;
    EXPECT_EQ(e.itemPlate->color, c.plate) << c.what;
  }
  // Equipped wins over locked.
  save->EquipItem("head", "dilo_head");
  // EquipItem changes the save store and not the entry, which works out its state again in Setup.
  // The item is still at level -1 here, so it is locked and equipped at once.
  Entry(1).Setup();
  EXPECT_EQ(Entry(1).statusText->text, "Equipped");
  // A line that does not grow keeps the catalogue's level and no item name.
  ASSERT_EQ(Entry(0).stats.size(), 2u);
  EXPECT_EQ(Entry(0).stats[0].codeName, "rex_head");
  EXPECT_EQ(Entry(0).stats[1].codeName, "");
  save->AddUpgrade("rex_head", 1);
  Entry(0).Setup();
  EXPECT_EQ(Entry(0).stats[0].level, 1);
  EXPECT_EQ(Entry(0).stats[1].level, 0);
  // Index 7 lies past the two lines and must still give a number.
  EXPECT_FLOAT_EQ(Entry(0).GetStat(7), 1);
  EXPECT_FLOAT_EQ(Entry(0).GetMaxStat(0), 2);
}

TEST_F(ShopTest, StatLinesReadTheirValueAndTheNextLevelsGain) {
  // The value is base + perLevel x level, with a locked item counted as level 0: 100 + 10 x 2 =
  // 120, 0.5 + 0.2 x 3 = 1.1, and level -1 reads 100. The gain in brackets appears from level 0 up
  // to the level below the top, so neither level 5 of 5 nor a locked item has one.
  struct Case {
    float base, perLevel;
    int level, maxLevel;
    const char* unit;
    const char* text;
  } cases[] = {
      {100, 10, 2, 5, "hp", "120 hp (+10)"}, {100, 10, 5, 5, "hp", "150 hp"}, {100, 10, -1, 5, "hp", "100 hp"},
      {0.5f, 0.2f, 3, 5, "m/s", "1.1 m/s (+0.2)"}, {0, 0.25f, 0, 5, "/s", "0 /s (+0.25)"},
      {0, 0, 0, 0, "", ""},  // a special move has no number to show
  };
  for (const Case& c : cases) {
    ItemStat s("Line", "x", {}, c.level, c.maxLevel, c.base, c.perLevel, c.unit, true);
    EXPECT_EQ(ShopItemStatus::AmountText(s), c.text) << c.base << " + " << c.perLevel << " x " << c.level;
  }
}

TEST_F(ShopTest, TheDetailViewShowsWhatCanBeDoneWithTheItem) {
  Build(0);
  struct Case {
    const char* what;
    int entry;
    bool buyFirst;  // the second head is bought before this case
    bool equipShown, equipPressable;
    const char* equipText;
    const char* unlockText;
    bool buyShown;
  } cases[] = {
      {"locked", 1, false, false, false, "", "Unlock", true},
      {"bought", 1, true, true, true, "Equip", "Upgrade", false},
      {"equipped", 0, false, true, false, "Equipped", "Upgrade", false},
  };
  for (const Case& c : cases) {
    // The purchase stays in the save store for the cases after it, so the locked case has to run
    // before this one.
    if (c.buyFirst) {
      save->AddUpgrade("dilo_head", 1);
      // AddUpgrade goes to the save store without passing through the shop, so the shop has to
      // read it again before the entry shows the new level.
      master->LoadData();
    }
    // Cleared so that a text left by the case before cannot satisfy this one.
    view->equipText->text.clear();
    view->Setup(Entry(c.entry));
    EXPECT_EQ(view->equipButton->object().activeSelf(), c.equipShown) << c.what;
    if (c.equipShown) {
      EXPECT_EQ(view->equipButton->interactable, c.equipPressable) << c.what;
      EXPECT_EQ(view->equipText->text, c.equipText) << c.what;
    }
    EXPECT_EQ(view->unlockText->text, c.unlockText) << c.what;
    // The view offers its buy button for the unlock alone; the levels after that are bought from
    // the upgrade rows.
    EXPECT_EQ(view->buyButton->object().activeSelf(), c.buyShown) << c.what;
    EXPECT_EQ(view->priceText->text, std::to_string(Entry(c.entry).itemPrice)) << c.what;
    // Pressable although the balance is 0: too few credits are refused when buying and do not
    // disable the button.
    EXPECT_TRUE(view->buyButton->interactable) << c.what;
    EXPECT_TRUE(view->creditIcon->activeSelf()) << c.what;
  }
  // Rows pair with lines by index: the hidden second line of the rex head leaves its row hidden.
  view->Setup(Entry(0));
  EXPECT_TRUE(view->stats[0]->object().activeSelf());
  EXPECT_EQ(view->stats[0]->statAmount->text, "100 hp (+10)");
  EXPECT_FALSE(view->stats[1]->object().activeSelf());
  EXPECT_FALSE(view->stats[2]->object().activeSelf());
}

TEST_F(ShopTest, UpgradingToTheTopReadsMaxLevelAndCannotBeBoughtFurther) {
  Build(10000);
  ShopItemViewShort& row = *rows[0];
  EXPECT_EQ(row.levelText->text, "Lv: 0/2");
  EXPECT_EQ(row.priceText->text, "300");
  // No frame runs between the purchase and the checks, so the row must refresh its texts within
  // the call.
  row.BuyItem();
  EXPECT_EQ(row.levelText->text, "Lv: 1/2");
  EXPECT_EQ(row.priceText->text, "600");
  row.BuyItem();
  EXPECT_EQ(Level("rex_head"), 2);
  EXPECT_EQ(Credits(), 10000 - 300 - 600);
  EXPECT_EQ(row.levelText->text, "Lv: 2/2");
  EXPECT_EQ(row.priceText->text, "Max Level");
  EXPECT_FALSE(row.creditIcon->activeSelf());
  EXPECT_FALSE(row.buyButton->interactable);
  EXPECT_TRUE(Entry(0).isMaxLevel);
  EXPECT_EQ(Entry(0).itemPrice, 600) << "the top level keeps the price of the last level bought";
  // The view works out its texts when it is set up, so it is filled again here to show the top
  // level.
  view->Setup(Entry(0));
  EXPECT_EQ(view->priceText->text, "Max Level");
  EXPECT_FALSE(view->creditIcon->activeSelf());
  EXPECT_FALSE(view->buyButton->interactable);
  EXPECT_EQ(Plays("shop_success"), 2) << "each level bought in a row plays the success feedback";
}

TEST_F(ShopTest, ALockedRowReadsLockedAndRowsFollowAnUnlockElsewhere) {
  Build(5000);
  EXPECT_EQ(rows[1]->levelText->text, "Locked");
  EXPECT_EQ(rows[1]->priceText->text, "1500");
  EXPECT_FALSE(rows[1]->buyButton->interactable) << "a locked part is unlocked from its entry";
  Entry(1).Select();
  view->BuyItem();
  // The purchase went through the detail view, so the shop has to refresh the rows as well. The
  // level rose from -1 to 0 and the price moved from prices[0], 1500, to prices[1], 800.
  EXPECT_EQ(rows[1]->levelText->text, "Lv: 0/2");
  EXPECT_EQ(rows[1]->priceText->text, "800");
  EXPECT_TRUE(rows[1]->buyButton->interactable);
}

TEST_F(ShopTest, ChoosingEntriesEquipsBoughtItemsAndShowsDetailsOfTheRest) {
  Build(5000);
  save->AddUpgrade("dilo_head", 1);  // bought earlier
  master->LoadData();
  // What Select does depends on the entry's state: a bought item that is not worn is put on with
  // no details shown, while a locked or already worn one opens the details.
  Entry(1).Select();
  EXPECT_EQ(Slot("head"), "dilo_head");
  EXPECT_FALSE(view->object().activeSelf());
  EXPECT_EQ(Entry(1).statusText->text, "Equipped");
  EXPECT_EQ(Entry(0).statusText->text, "Equip");
  // Choosing the equipped item again shows it.
  Entry(1).Select();
  EXPECT_TRUE(view->object().activeSelf());
  EXPECT_EQ(view->displayedItem.Get(), &Entry(1));
  EXPECT_EQ(Slot("head"), "dilo_head");
  view->Close();
  // Going back to the first head takes the second one off.
  Entry(0).Select();
  // A slot holds one item name, so wearing the first head is enough to turn the second entry back
  // to "Equip".
  EXPECT_EQ(Slot("head"), "rex_head");
  EXPECT_EQ(Entry(1).statusText->text, "Equip");
}

TEST_F(ShopTest, EachSuccessFlashesAndRedrawsThePreviewAtItsPeak) {
  Build(0);
  const int setupsAtOpen = preview->setups;
  EXPECT_EQ(setupsAtOpen, 1) << "the shop's first frame draws the preview";
  master->EquipPattern("stripes");
  EXPECT_EQ(Slot("pattern"), "stripes");
  EXPECT_EQ(master->flashesRunning(), 1);
  EXPECT_EQ(preview->setups, setupsAtOpen) << "a pattern waits for the flash's peak";
  // Six frames, short enough that the first flash is still rising and has not redrawn the preview.
  Seconds(0.1);
  master->EquipPattern("plain");  // a second success while the first still rises
  EXPECT_EQ(master->flashesRunning(), 2);
  float peak = 0;
  // Looks at the alpha after each of 30 frames, half a second, because the peak would be gone if
  // it were read once at the end. Both flashes have to reach their peak within this stretch.
  for (int f = 0; f < 30; ++f) {
    Frames(1);
    peak = std::max(peak, flasher->color.a);
  }
  EXPECT_GE(peak, 1.0f);
  EXPECT_EQ(preview->setups, setupsAtOpen + 2) << "each flash redraws at its own peak";
  Seconds(1);
  EXPECT_EQ(master->flashesRunning(), 0);
  // Build gave the flasher alpha 0 and blue 0.8, so both must be back at, or still at, those
  // values once the flashes are over.
  EXPECT_FLOAT_EQ(flasher->color.a, 0);
  EXPECT_FLOAT_EQ(flasher->color.b, 0.8f) << "the flash keeps its colour";
  EXPECT_EQ(Plays("shop_success"), 2);
}

TEST_F(ShopTest, EscapeClosesTheDetailsThenLeavesForTheMenu) {
  Build(0);
  Input& input = world->System<Input>();
  Entry(1).Select();
  ASSERT_TRUE(view->object().activeSelf());
  input.PressKey("Escape");
  Frames(1);
  // Released for a frame so that the second PressKey counts as a new press and not as the same key
  // held down.
  input.ReleaseKey("Escape");
  Frames(1);
  EXPECT_FALSE(view->object().activeSelf());
  EXPECT_TRUE(loadedScenes.empty());
  input.PressKey("Escape");
  Frames(1);
  EXPECT_EQ(loadedScenes, std::vector<std::string>{"Entrance"});
}

TEST(TabSwitcherTest, ShowsExactlyTheChosenTab) {
  World world;
  world.BeginBatch();
  auto* strip = world.CreateObject("Tabs")->AddComponent<TabSwitcher>();
  // No tab has the index -1, so the state checked below comes from the SwitchTab calls.
  strip->startTab = -1;
  for (int i = 0; i < 3; ++i) {
    strip->tabs.emplace_back(world.CreateObject("Tab" + std::to_string(i))->AddComponent<Image>());
    strip->tabLines.emplace_back(world.CreateObject("Line" + std::to_string(i))->AddComponent<Image>());
    strip->panels.emplace_back(world.CreateObject("Panel" + std::to_string(i)));
  }
  world.EndBatch();
  // Chooses each tab once, in an order where tabs 1 and 2 must also be switched off again after
  // having been on.
  for (int pick : {1, 2, 0}) {
    strip->SwitchTab(pick);
    for (int i = 0; i < 3; ++i) {
      const bool on = i == pick;
      EXPECT_EQ(strip->tabs[i]->color, on ? strip->activeColor : strip->inactiveColor) << "tab " << i << " pick " << pick;
      EXPECT_EQ(strip->tabLines[i]->object().activeSelf(), on) << "tab " << i << " pick " << pick;
      EXPECT_EQ(strip->panels[i]->activeSelf(), on) << "tab " << i << " pick " << pick;
    }
  }
}

/// The shop with the ads manager on a local network whose rewarded videos are short.
class ShopVideoTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    auto n = std::make_unique<LocalAdNetwork>();
    // The raw pointer is taken before ownership moves into Install. It stays good until TearDown
    // installs nullptr, which is why the tests can still close a video through it.
    net = n.get();
    // Even one after the other, start-up and load take 0.6 s, so the tests' waits of a second or
    // more are enough for a video to be ready.
    net->initSeconds = 0.1f;
    net->loadSeconds = 0.5f;
    net->rewardedSeconds = 2;
    AdNetwork::Install(std::move(n));
  }
  /// The ads manager first, as the menu would have made it, then the shop.
  void Open(bool adLoadedFirst) {
    // Build opens a shop before there is an ads manager. That shop is then destroyed and replaced,
    // because a shop looks for a ready video when it opens.
    Build(100);
    world->BeginBatch();
    ads = world->CreateObject("Ads")->AddComponent<AdsManager>();
    ads->adIds = AssetRef<AdIds>(&ids);
    world->EndBatch();
    if (adLoadedFirst) Seconds(1);
    // The shop's first frame has passed already; open a fresh one in the same world.
    world->Destroy(&master->object());
    Frames(1);
    // These pointed at parts of the destroyed shop. Of the fixture's other shop pointers, master
    // and video are set anew below, so tests on this fixture should go through those two.
    entries.clear();
    rows.clear();
    world->BeginBatch();
    // A bare shop with neither items, sound nor preview, so paying out a video must work with
    // those references empty.
    SceneObject* shop = world->CreateObject("Shop2");
    master = shop->AddComponent<ShopMaster>();
    video = world->CreateObject("Video", shop)->AddComponent<UIGroup>();
    video->alpha = 0;
    video->interactable = false;
    master->videoButton = video;
    master->creditsText = world->CreateObject("Credits", shop)->AddComponent<Text>();
    world->EndBatch();
    Frames(1);
  }

  LocalAdNetwork* net = nullptr;
  AdIds ids;
  AdsManager* ads = nullptr;
};

TEST_F(ShopVideoTest, AVideoReadyAtOpeningShowsTheButtonAtOnceAndACompletedOnePaysOnce) {
  Open(true);
  EXPECT_FLOAT_EQ(video->alpha, 1);
  EXPECT_TRUE(video->interactable);
  master->ShowVideo();
  EXPECT_FLOAT_EQ(video->alpha, 0);
  EXPECT_FALSE(video->interactable);
  // Longer than the 2 s a rewarded video lasts, so the Close that follows ends a finished video
  // and the 500 credits are due.
  Seconds(2.5);  // watched to the end
  net->Close();
  Seconds(1.5);  // the next video loads
  EXPECT_EQ(Credits(), 100 + 500);
  EXPECT_EQ(master->creditsText->text, "600");
  EXPECT_EQ(world->System<ShopLedger>().videosRewarded, 1);
  EXPECT_FLOAT_EQ(video->alpha, 0) << "no load handler: the button waits for the next visit";
}

TEST_F(ShopVideoTest, AVideoClosedEarlyPaysNothing) {
  Open(true);
  master->ShowVideo();
  Seconds(1);  // half of it
  net->Close();
  // Waits on after the early close, so that a payment arriving late would be noticed too.
  Seconds(2);
  EXPECT_EQ(Credits(), 100);
  EXPECT_EQ(world->System<ShopLedger>().videosRewarded, 0);
}

TEST_F(ShopVideoTest, WithoutAVideoAtOpeningTheButtonComesWithEachLoad) {
  // Just two frames pass between making the ads manager and this point, less than the 0.1 s the
  // network needs to start, so the shop opens with no video ready.
  Open(false);
  EXPECT_FLOAT_EQ(video->alpha, 0);
  Seconds(1);
  EXPECT_FLOAT_EQ(video->alpha, 1) << "shown on the first load";
  master->ShowVideo();
  Seconds(2.5);
  net->Close();
  Seconds(1);
  EXPECT_EQ(Credits(), 600);
  EXPECT_FLOAT_EQ(video->alpha, 1) << "and again after every later load";
  // The scene loader makes no new scene, so the ads manager lives on and its handlers can be
  // counted after the shop has left.
  master->StartGame();
  Frames(1);
  EXPECT_EQ(ads->RewardedAdRewarded.Count(), 0u) << "leaving detaches the shop from the manager";
}

TEST_F(ShopTest, PurchasesAndEquipmentOutliveTheProgram) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tc_shop_restart_" + std::to_string(::getpid()) + ".db");
  // The name holds the process id, which keeps parallel runs apart, but ids are reused, so a
  // leftover file is cleared before the first launch.
  std::filesystem::remove(file);
  {
    SqliteSettingsStore store(file.string());
    Build(5000, &store);
    Entry(1).Select();
    view->BuyItem();       // unlock and wear the second head: 1500
    rows[0]->BuyItem();    // first head to level 1: 300
    rows[0]->BuyItem();    // and to the top: 600
    Entry(0).Select();     // back to the first head, the second comes off
    master->EquipPattern("stripes");
    // The store lives in this block, so the world that uses it goes first and the global pointer
    // moves to the fixture's memory store before the block ends.
    world.reset();
    Services::SetSettings(&memory);
  }
  {
    SqliteSettingsStore store(file.string());
    // Build appends, and the old pointers lead into the first world, so without this Entry(1) and
    // rows[0] would reach destroyed objects.
    entries.clear();
    rows.clear();
    Build(0, &store);  // the configured balance is only the default of a first launch
    // 2600 credits. The 0 passed to Build would show here if the stored balance were not read
    // back.
    EXPECT_EQ(Credits(), 5000 - 1500 - 300 - 600);
    EXPECT_EQ(Level("dilo_head"), 0);
    EXPECT_EQ(Level("rex_head"), 2);
    EXPECT_EQ(Slot("head"), "rex_head");
    EXPECT_EQ(Slot("pattern"), "stripes");
    EXPECT_EQ(Entry(1).statusText->text, "Equip");
    EXPECT_EQ(rows[0]->priceText->text, "Max Level");
    world.reset();
    Services::SetSettings(&memory);
  }
  std::filesystem::remove(file);
  // SQLite can leave these side files next to the database when it uses a write-ahead log.
  // Removing a file that is not there is no error for std::filesystem::remove.
  for (const char* extra : {"-wal", "-shm"}) std::filesystem::remove(file.string() + extra);
}

}  // namespace
}  // namespace test
}  // namespace tc
