// The arena fighter's shop screen: it opens only when the arena asked for its fighter, equips
// under a flash that redraws the fighter at its peak, drops an equip while the flash is rising,
// shows the details of the worn or a locked part, buys with the runner shop's refusal, and
// keeps a won-only part from being bought.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/platform/services.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/arena/battle_sentinel.h"
#include "game/build/hero_upgrader.h"
#include "game/build/hero_upgrader_data_getter.h"
#include "game/catalog/data_storage_sentinel.h"
#include "game/hud/floating_message_sentinel.h"
#include "game/save/data_save_sentinel.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_item_view.h"
#include "game/shop/shop_master.h"
#include "game/shop/sub_shop_servant.h"
#include "tests/game/shop/shop_test_support.h"

namespace tc::test {
namespace {

// Builds a small shop scene in code, drives a sub-shop screen through its entries and detail view,
// and reads the outcome back from the save store, the flash, the messages and the play log. Tests
// start with Build, because SetUp prepares only the parts and the clip names. Build leaves a world
// that has run one frame and keeps raw pointers to its components in the fixture; a second Build
// in the same test replaces them. Selecting an entry is the way in: the servant then either equips
// the part under the flash or opens its details.
std::unique_ptr<UpgradeData> Part(const std::string& name, const std::string& slot, const std::string& set) {
  auto u = std::make_unique<UpgradeData>();
  u->assetName = "catalog/" + name;
  u->upgradeName = name;
  u->type = slot;
  u->spriteName = set;
  u->itemName = "Name of " + name;
  u->upgradePrices = {400};
  return u;
}

/// The shop scene with the raptor's screen built in code: save store, catalogue, messages, the
/// battle sentinel as the menu left it, the runner's shop master and page, and the screen with
/// three head entries (worn, bought, locked), its detail view, flasher and the fighter model.
class SubShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // The order fixes the indices used below: part 0 is worn, part 1 is bought and part 2 is
    // locked. The last two share one sprite set, so a redraw can be told from the first part but
    // not between those two.
    parts.push_back(Part("raptor_head", "fighter1_head", "raptor"));
    parts.push_back(Part("raptor_head_alt", "fighter1_head", "raptor_alpha"));
    parts.push_back(Part("raptor_head_elite", "fighter1_head", "raptor_alpha"));
    successSound.assetName = "shop_success";
    failSound.assetName = "shop_fail";
  }
  void TearDown() override {
    // The world goes first, since its components still refer to the parts, clips and settings
    // store that the fixture owns. The service pointer is then cleared so that it doesn't outlive
    // the store.
    world.reset();
    Services::SetSettings(nullptr);
  }

  // With requested true, chosen picks the fighter the arena asks for: 1 is this screen's own, and
  // another number stands for the opponent's. The default 1000 credits cover the price of 400.
  void Build(bool requested = true, int chosen = 1, int credits = 1000) {
    // Each build is a fresh launch on a fresh save.
    world.reset();
    // These point into the world just destroyed. Without the clear, a second Build would append
    // its three entries after the stale ones and Entry(0) would still return a dead pointer.
    entries.clear();
    memory = std::make_unique<MemorySettingsStore>();
    Services::SetSettings(memory.get());
    world = std::make_unique<World>();
    World& w = *world;
    w.SetSceneLoader([](World&, const std::string&) { return true; });
    // Everything up to EndBatch is one batch, because components are added long before their
    // fields are complete; the servant, for instance, gets its display last.
    w.BeginBatch();
    save = w.CreateObject("Save")->AddComponent<DataSaveSentinel>();
    save->currencies = {{"credits", credits, 0}};
    save->equippedItems = {{"fighter1_head", "raptor_head"}, {"atlas", "skin_green"}, {"pattern", "plain"}};
    // The second value is the part's level: 0 means owned, -1 means still locked. A purchase is
    // later seen as the elite head going from -1 to 0.
    save->upgrades = {{"raptor_head", 0, 0}, {"raptor_head_alt", 0, 0}, {"raptor_head_elite", -1, 0}};
    auto* catalogue = w.CreateObject("Catalogue")->AddComponent<DataStorageSentinel>();
    // The catalogue refers to the fixture's parts and doesn't own them, so the same three serve
    // each Build.
    for (auto& p : parts) catalogue->upgrades.emplace_back(p.get());
    canvas = w.CreateObject("Canvas");
    AddMessages(w, canvas, messageTemplate);
    BattleSentinel* battle = w.CreateObject("Battle")->AddComponent<BattleSentinel>();
    battle->goToUpgradeMenu = requested;
    battle->character1Chosen = chosen == 1;

    runnerPage = w.CreateObject("RunnerPage");
    master = w.CreateObject("ShopMaster")->AddComponent<ShopMaster>();

    SceneObject* root = w.CreateObject("Fighter1Shop");
    servant = root->AddComponent<SubShopServant>();
    sound = root->AddComponent<AudioSource>();
    servant->soundPlayer = sound;
    servant->upgradeSuccessSound = AssetRef<AudioClip>(&successSound);
    servant->upgradeFailedSound = AssetRef<AudioClip>(&failSound);
    servant->fighter = 1;
    // The page is an object of its own, not a child of the servant's root, so switching the page
    // off leaves the servant's object active.
    page = w.CreateObject("Page");
    servant->screen = {page};
    servant->runnerShop = {runnerPage};
    servant->runnerMaster = master;
    servant->messageSpawnPoint = w.CreateObject("MessagePoint", root);
    flasher = w.CreateObject("Flash", root)->AddComponent<SpriteRenderer>();
    // Alpha starts at 0, so the flash is invisible until an equip raises it.
    flasher->color = Color{1, 1, 0.8f, 0};
    servant->flasher = flasher;

    SceneObject* model = w.CreateObject("Model");
    upgrader = model->AddComponent<HeroUpgrader>();
    upgrader->setupStats = false;
    getter = model->AddComponent<HeroUpgraderDataGetter>();
    getter->upgrader = upgrader;
    getter->headEquipCode = "fighter1_head";
    // The save and the catalogue hold only head parts, so the other three codes name the same slot
    // and find a stored part too.
    getter->bodyEquipCode = getter->armsEquipCode = getter->legsEquipCode = "fighter1_head";
    servant->getter = getter;
    servant->upgrader = upgrader;

    for (auto& p : parts) {
      SceneObject* e = w.CreateObject("Entry " + p->upgradeName, page);
      auto* item = e->AddComponent<ShopItem>();
      item->itemData = AssetRef<UpgradeData>(p.get());
      item->statusText = w.CreateObject("Status", e)->AddComponent<Text>();
      // The entry and the servant refer to each other: a selection goes from the entry to the
      // servant, and the servant's list lets it set up the entries again.
      item->servant = servant;
      entries.push_back(item);
      servant->items.emplace_back(item);
    }
    SceneObject* v = w.CreateObject("Detail", page);
    view = v->AddComponent<ShopItemView>();
    view->unlockText = w.CreateObject("UnlockText", v)->AddComponent<Text>();
    view->buyButton = w.CreateObject("Buy", v)->AddComponent<Button>();
    view->priceText = w.CreateObject("Price", v)->AddComponent<Text>();
    view->creditIcon = w.CreateObject("CreditIcon", v);
    view->equipButton = w.CreateObject("Equip", v)->AddComponent<Button>();
    view->equipText = w.CreateObject("EquipText", v)->AddComponent<Text>();
    // The details start closed, so a test that finds them active knows that a selection opened
    // them.
    v->SetActive(false);
    servant->display = view;
    w.EndBatch();
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(Time::kHeadlessFrameTime);
  }
  // Reads the keyed form of the save, whereas Build fills only the equippedItems list. A test
  // therefore sees the value the running game works with.
  std::string Slot() const { return save->equippedD.at("fighter1_head")->data; }
  ShopItem& Entry(int i) { return *entries[static_cast<size_t>(i)]; }
  int Plays(const std::string& clip) const { return PlayCount(*world, clip); }
  std::vector<std::string> Messages() const { return MessageTexts(*canvas); }

  std::unique_ptr<MemorySettingsStore> memory;
  // Owned here and filled once per test, so it outlives each world that refers to it.
  std::vector<std::unique_ptr<UpgradeData>> parts;
  ObjectTemplate messageTemplate;
  AudioClip successSound, failSound;
  std::unique_ptr<World> world;
  // This and the raw pointers below belong to the current world and are valid only until the next
  // Build or TearDown.
  DataSaveSentinel* save = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* runnerPage = nullptr;
  ShopMaster* master = nullptr;
  SubShopServant* servant = nullptr;
  AudioSource* sound = nullptr;
  SceneObject* page = nullptr;
  SpriteRenderer* flasher = nullptr;
  HeroUpgrader* upgrader = nullptr;
  HeroUpgraderDataGetter* getter = nullptr;
  std::vector<ShopItem*> entries;
  ShopItemView* view = nullptr;
};

TEST_F(SubShopTest, TheScreenOpensOnlyForTheFighterTheArenaAskedFor) {
  struct Case {
    bool requested;
    // The second case has a request for the other fighter, the third the right fighter without a
    // request. Both must be present for the screen to open; otherwise the runner's page and master
    // stay on instead.
    int chosen;
    bool open;
  } cases[] = {{true, 1, true}, {true, 2, false}, {false, 1, false}};
  for (const Case& c : cases) {
    Build(c.requested, c.chosen);
    const std::string name = "requested " + std::to_string(c.requested) + ", fighter " + std::to_string(c.chosen);
    EXPECT_EQ(page->activeSelf(), c.open) << name;
    EXPECT_EQ(runnerPage->activeSelf(), !c.open) << name;
    EXPECT_EQ(master->IsEnabled(), !c.open) << name;
    EXPECT_EQ(servant->IsEnabled(), c.open) << name;
    // An open screen sets its entries up and draws the fighter from the saved parts at once.
    EXPECT_EQ(Entry(0).isEquipped, c.open) << name;
    EXPECT_EQ(upgrader->headName, c.open ? "raptor" : "") << name;
  }
}

TEST_F(SubShopTest, EquipFlashesAndRedrawsTheFighterAtThePeak) {
  Build();
  // Part 1 is owned but not worn, which is the case where Select equips instead of opening the
  // details.
  Entry(1).Select();
  EXPECT_EQ(Slot(), "raptor_head_alt") << "stored at once";
  EXPECT_EQ(Plays("shop_success"), 1);
  EXPECT_TRUE(servant->isUpgrading());
  EXPECT_EQ(upgrader->headName, "raptor") << "not redrawn while the flash rises";
  EXPECT_TRUE(Entry(1).isEquipped) << "the entries are set up again at once";
  // Twelve steps of 0.03 real seconds up: the peak.
  int frames = 0;
  // isUpgrading covers only the rise, so the loop ends at the peak. The limit of 120 frames makes
  // a flash that never peaks fail the checks below instead of hanging the test.
  while (servant->isUpgrading() && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(upgrader->headName, "raptor_alpha");
  EXPECT_GE(frames, 12) << "twelve rising steps, each at least a frame";
  EXPECT_GT(flasher->color.a, 0.9f);
  // The fade runs on after isUpgrading has turned false, and must end at exactly 0, not merely
  // near it.
  Frames(60);
  EXPECT_EQ(flasher->color.a, 0.0f);
}

TEST_F(SubShopTest, AnEquipWhileTheFlashIsRisingIsDropped) {
  Build();
  Entry(1).Select();
  // Five frames can't reach the peak, as the rise takes twelve steps of at least a frame each.
  Frames(5);
  ASSERT_TRUE(servant->isUpgrading());
  // Part 0 stopped being worn when part 1 was stored, so this is a real equip request and not a
  // request for details.
  Entry(0).Select();
  EXPECT_EQ(Slot(), "raptor_head_alt") << "the second choice is not stored";
  EXPECT_EQ(Plays("shop_success"), 1);
  Frames(30);
  ASSERT_FALSE(servant->isUpgrading());
  // Past the peak (the fighter redrawn) a choice goes through, and starts a new flash.
  Entry(0).Select();
  EXPECT_EQ(Slot(), "raptor_head");
  EXPECT_EQ(Plays("shop_success"), 2);
  EXPECT_TRUE(servant->isUpgrading());
}

TEST_F(SubShopTest, TheWornPartAndALockedOneOpenTheirDetailsWithoutAFlash) {
  Build();
  Entry(0).Select();
  EXPECT_TRUE(view->object().activeSelf());
  EXPECT_EQ(view->displayedItem.Get(), &Entry(0));
  EXPECT_EQ(view->equipText->text, "Equipped");
  // Closed first, so that the next selection has to open the details afresh for the locked part.
  view->Close();
  Entry(2).Select();
  EXPECT_EQ(view->displayedItem.Get(), &Entry(2));
  EXPECT_EQ(Slot(), "raptor_head") << "a locked part is never worn for nothing";
  EXPECT_EQ(Plays("shop_success"), 0);
  EXPECT_FALSE(servant->isUpgrading());
}

TEST_F(SubShopTest, APartWonOnTheLadderHasNoPriceButTheStageThatGivesIt) {
  Build();
  // Build leaves sellsLockedParts untouched, and on such a screen a locked part offers no
  // purchase, only the way to win it.
  EXPECT_EQ(Entry(2).statusText->text, "Locked");
  Entry(2).Select();
  EXPECT_FALSE(view->buyButton->object().activeSelf());
  EXPECT_EQ(view->unlockText->text, "Won on the ladder");
  EXPECT_EQ(view->priceText->text, "");
  // Listed as the second part the ladder gives (stage index 3, the ladder's "STAGE 4").
  servant->ladderParts = {AssetRef<UpgradeData>(parts[1].get()), AssetRef<UpgradeData>(parts[2].get())};
  // The details are already open on part 2, so the new ladder list shows only once the view is
  // refreshed. Part 2 sits at position 1 in that list, which gives stage 4.
  view->Refresh();
  EXPECT_EQ(view->unlockText->text, "Win ladder stage 4");
}

TEST_F(SubShopTest, ASellingScreenBuysAndEquipsFromTheDetailsOrRefusesAShortBalance) {
  struct Case {
    // The price is 400, so the cases sit on either side of the limit: 400 credits buy the part and
    // leave 0, while 399 are refused and stay 399.
    int credits;
    bool bought;
  } cases[] = {{400, true}, {399, false}};
  for (const Case& c : cases) {
    Build(true, 1, c.credits);
    servant->sellsLockedParts = true;
    // The entries were set up during Build, before the flag was set. Loading again changes the
    // locked entry from "Locked" to "Unlock".
    servant->LoadData();
    EXPECT_EQ(Entry(2).statusText->text, "Unlock");
    Entry(2).Select();
    view->BuyItem();
    const std::string name = std::to_string(c.credits) + " credits";
    EXPECT_EQ(save->currencyD.at("credits")->data, c.bought ? 0 : c.credits) << name;
    EXPECT_EQ(save->upgradesD.at("raptor_head_elite")->data, c.bought ? 0 : -1) << name;
    // A purchase also wears the part, which is why the flash is running below. A refusal leaves
    // slot, level and balance untouched and answers with one message and one fail sound.
    EXPECT_EQ(Slot(), c.bought ? "raptor_head_elite" : "raptor_head") << name;
    EXPECT_EQ(Messages(), c.bought ? std::vector<std::string>{} : std::vector<std::string>{"Not enough credits"})
        << name;
    EXPECT_EQ(Plays("shop_fail"), c.bought ? 0 : 1) << name;
    EXPECT_EQ(servant->isUpgrading(), c.bought) << name;
  }
}

}  // namespace
}  // namespace tc::test
