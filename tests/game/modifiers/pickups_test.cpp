// Pickups: credits, health, resources and coins, per side, with invulnerability, their
// messages and their single use.
#include "engine/physics/circle_collider2d.h"
#include "engine/ui/text.h"
#include "game/hud/floating_message_sentinel.h"
#include "game/modifiers/coin.h"
#include "game/modifiers/credit_pickup.h"
#include "game/modifiers/health_pickup.h"
#include "game/modifiers/pickup_common.h"
#include "game/modifiers/remove_on_death.h"
#include "game/modifiers/resource_pickup.h"
#include "game/units/unit_energy.h"
#include <map>

#include "modifier_fixture.h"

namespace tc::test {
namespace {

// A world with what the pickups report to: a run master for credits and a sentinel that turns
// messages into Text objects. One unit of each side stands ready to collect. Most tests call
// TriggerEnter with a stored collider, so the moment of the touch is exact.
class Pickups : public WorldTest {
 protected:
  // The last frame lets the master, the sentinel and both units start before a test adds its
  // pickups. Those are new objects, so most tests run one more frame before the touch.
  void SetUp() override {
    WorldTest::SetUp();
    master = MakeMaster();
    SceneObject* canvas = world.CreateObject("Canvas");
    auto* messages = world.CreateObject("Messages")->AddComponent<FloatingMessageSentinel>();
    messages->messageCanvas = canvas;
    // The template needs a Text component, because Messages() finds the messages by looking for
    // that type.
    messages->textDisplay = Template(R"({"name": "Message", "components": [{"type": "Text"}]})");
    hero = MakeUnit("Hero", 400, Affinity::Player, {0, 0}, true);
    heroCollider = hero->GetComponent<Collider2D>();
    enemy = MakeUnit("Enemy", 100, Affinity::Enemy, {0, 10}, true);
    enemyCollider = enemy->GetComponent<Collider2D>();
    Frames(1);
  }
  /// A pickup unit at (5, 0) that its own death removes.
  template <class T>
  T* MakePickup(const std::string& name) {
    // The pickup is itself a unit with 1 hit point, so being used up means dying, and
    // RemoveOnDeath turns that death into the removal of the object. It is neutral, and at x 5 it
    // stands clear of the hero at the origin.
    UnitBase* u = MakeUnit(name, 1, Affinity::Neutral, {5, 0});
    u->object().AddComponent<CircleCollider2D>()->isTrigger = true;
    u->object().AddComponent<RemoveOnDeath>();
    T* pickup = u->object().AddComponent<T>();
    units[pickup] = u;
    return pickup;
  }
  /// The pickup's own unit (kept, since a unit being removed is no longer found on its object).
  UnitBase* UnitOf(const Component* pickup) { return units.at(pickup); }
  /// Texts of the floating messages shown so far.
  std::vector<std::string> Messages() const {
    // This collects every Text in the world, so a test that adds a Text of its own would see it
    // counted as a message.
    std::vector<std::string> out;
    for (Text* t : world.FindAll<Text>()) out.push_back(t->text);
    return out;
  }

  GameMaster* master = nullptr;
  UnitBase* hero = nullptr;
  UnitBase* enemy = nullptr;
  Collider2D* heroCollider = nullptr;
  Collider2D* enemyCollider = nullptr;
  // The pointers are not owned and entries are not erased, so a unit must be read before the frame
  // that removes its object. Pickups not made by MakePickup, such as the wallets, have no entry,
  // and looking them up throws.
  std::map<const Component*, UnitBase*> units;
};

// Whole amounts carry no decimal point, fractions keep just the digits they need, and the sign
// stays.
TEST(PickupText, AmountsAreWrittenWithoutNeedlessDigits) {
  EXPECT_EQ(FormatAmount(80), "80");
  EXPECT_EQ(FormatAmount(12.5f), "12.5");
  EXPECT_EQ(FormatAmount(0.25f), "0.25");
  EXPECT_EQ(FormatAmount(-3), "-3");
}

// The amount is 20 % of the maximum, 400 * 0.2 = 80; taken from the current 390 it would be 78.
// Only 10 points fit below the maximum, yet the event and the message give the full 80.
TEST_F(Pickups, PercentageHealthIsTakenFromTheCollectorsMaximumAndReportedInFull) {
  hero->hp = 390;
  std::vector<float> heals;
  hero->OnHealValue.Add([&](float v) { heals.push_back(v); });
  auto* pickup = MakePickup<HealthPickup>("Canister");
  pickup->healthAmount = 20;
  pickup->restoreType = NumberType::Percentage;
  pickup->effect = Template(R"({"name": "Glow"})");
  Frames(1);
  pickup->TriggerEnter(*heroCollider);
  EXPECT_FLOAT_EQ(hero->hp, 400);
  ASSERT_EQ(heals.size(), 1u);
  EXPECT_FLOAT_EQ(heals[0], 80);
  // The pickup replaces its percentage with the computed amount, so afterwards this field holds
  // hit points.
  EXPECT_FLOAT_EQ(pickup->healthAmount, 80);
  EXPECT_EQ(Messages(), std::vector<std::string>{"+80 hp"});
  EXPECT_EQ(CountRoots("Glow"), 1);
  EXPECT_TRUE(UnitOf(pickup)->isDead);
  // A second touch in the same step (another collider of the hero) gives nothing more.
  pickup->TriggerEnter(*heroCollider);
  EXPECT_EQ(heals.size(), 1u);
  // Death is immediate, but the object goes with the next frame, so the name is counted only after
  // it.
  Frames(1);
  EXPECT_EQ(CountRoots("Canister"), 0);
}

TEST_F(Pickups, AnInvulnerableHeroTakesCreditsResourcesAndCoinsButNoHealth) {
  hero->isInvulnerable = true;
  hero->hp = 100;
  auto* energy = hero->object().AddComponent<UnitEnergy>();
  energy->energyName = "energy";
  energy->maxAmount = 100;
  auto* health = MakePickup<HealthPickup>("Health");
  health->healthAmount = 50;
  auto* resource = MakePickup<ResourcePickup>("Battery");
  resource->resourceAmount = 10;
  resource->resourceName = "energy";
  auto* coin = MakePickup<Coin>("Coin");
  coin->amount = 3;
  SceneObject* wallet = world.CreateObject("Wallet");
  // The wallet is kept far from the hero, so the physics cannot collect it during the frame before
  // the touches made by hand.
  wallet->SetPosition({-20, 0, 0});
  wallet->AddComponent<CircleCollider2D>()->isTrigger = true;
  auto* credits = wallet->AddComponent<CreditPickup>();
  credits->creditAmount = 25;
  Frames(1);
  // The list type is spelled out because the four pointers have different types and only share the
  // base.
  for (Component* p : std::initializer_list<Component*>{health, resource, coin, credits}) p->TriggerEnter(*heroCollider);
  EXPECT_FLOAT_EQ(hero->hp, 100);
  EXPECT_FALSE(UnitOf(health)->isDead);
  EXPECT_FLOAT_EQ(energy->amount, 10);
  // The wallet gives 25 and the coin 3, both into the same run total.
  EXPECT_EQ(master->credits, 28);
  EXPECT_TRUE(UnitOf(coin)->isDead);
  Frames(1);
  EXPECT_EQ(CountRoots("Wallet"), 0);
  auto texts = Messages();
  // The messages are looked up by text, so their order does not matter. The count of 2 also shows
  // that the refused health pickup stayed silent.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "+25"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "+10"), texts.end());
  EXPECT_EQ(texts.size(), 2u);  // the coin shows no message
}

// The enemy could use what is offered: it is at half health and has an empty pool of the right
// name. Unchanged values therefore come from its side and not from a lack of need.
TEST_F(Pickups, TheWrongSidePassesThroughEveryPickup) {
  auto* health = MakePickup<HealthPickup>("Health");
  health->healthAmount = 5;
  auto* coin = MakePickup<Coin>("Coin");
  coin->amount = 3;
  auto* energy = enemy->object().AddComponent<UnitEnergy>();
  energy->energyName = "energy";
  energy->maxAmount = 100;
  auto* resource = MakePickup<ResourcePickup>("Battery");
  resource->resourceAmount = 10;
  resource->resourceName = "energy";
  // This wallet has no collider, so although it lies at the hero's place, only the direct call can
  // touch it.
  SceneObject* wallet = world.CreateObject("Wallet");
  auto* credits = wallet->AddComponent<CreditPickup>();
  credits->creditAmount = 25;
  enemy->hp = 50;
  Frames(1);
  for (Component* p : std::initializer_list<Component*>{health, resource, coin, credits}) p->TriggerEnter(*enemyCollider);
  Frames(1);
  EXPECT_FLOAT_EQ(enemy->hp, 50);
  EXPECT_FLOAT_EQ(energy->amount, 0);
  EXPECT_EQ(master->credits, 0);
  EXPECT_EQ(CountRoots("Coin"), 1);
  EXPECT_EQ(CountRoots("Wallet"), 1);
  EXPECT_TRUE(Messages().empty());
}

// The pools sit on a child of the hero, so the search has to go below the collector's own object.
// Energy comes first and must be passed over for rage, which shows that the name decides and not
// the order. The pickup for "stamina" finds no pool and is still spent.
TEST_F(Pickups, AResourcePickupFillsOnlyThePoolOfItsNameAndIsUsedUpRegardless) {
  SceneObject* pools = world.CreateObject("Pools", &hero->object());
  auto* energy = pools->AddComponent<UnitEnergy>();
  energy->energyName = "energy";
  energy->maxAmount = 100;
  auto* rage = pools->AddComponent<UnitEnergy>();
  rage->energyName = "rage";
  rage->maxAmount = 100;
  auto* battery = MakePickup<ResourcePickup>("Battery");
  battery->resourceAmount = 30;
  battery->resourceName = "rage";
  auto* odd = MakePickup<ResourcePickup>("Odd");
  odd->resourceAmount = 30;
  odd->resourceName = "stamina";
  Frames(1);
  battery->TriggerEnter(*heroCollider);
  odd->TriggerEnter(*heroCollider);
  EXPECT_FLOAT_EQ(rage->amount, 30);
  EXPECT_FLOAT_EQ(energy->amount, 0);
  EXPECT_TRUE(UnitOf(odd)->isDead);
}

TEST_F(Pickups, ACoinPaysOnceWhenTouchedThroughThePhysics) {
  auto* coin = MakePickup<Coin>("Coin");
  coin->amount = 4;
  coin->effect = Template(R"({"name": "Sparkle"})");
  Frames(1);
  // The hero runs through the coin; several steps of overlap pay once.
  hero->object().SetPosition({3, 0, 0});
  // At speed 10 the hero covers 5 units in 30 frames, from x 3 to 8, which takes him right through
  // the coin at 5. One payment of 4 and one effect show that the overlap counts once.
  hero->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  Frames(30);
  EXPECT_EQ(master->credits, 4);
  EXPECT_EQ(CountRoots("Coin"), 0);
  EXPECT_EQ(CountRoots("Sparkle"), 1);
}

TEST_F(Pickups, CreditsNeedARunMaster) {
  world.Destroy(&master->object());
  // This frame completes the master's removal, so the wallet is touched in a world without one.
  Frames(1);
  SceneObject* wallet = world.CreateObject("Wallet");
  auto* credits = wallet->AddComponent<CreditPickup>();
  credits->creditAmount = 25;
  credits->TriggerEnter(*heroCollider);
  Frames(1);
  // With no master to credit, the pickup is not used up: the wallet remains and no message
  // appears.
  EXPECT_EQ(CountRoots("Wallet"), 1);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace tc::test
