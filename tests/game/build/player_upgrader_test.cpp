// The run hero's build: every special line of the catalogue changes what it names and nothing
// else, the bare hero is the template, stat lines add up as the store's levels say, and the
// pieces wear the equipped parts' sprites.
#include <map>
#include <set>

#include "build_fixture.h"
#include "game/modifiers/heal_on_take_damage.h"
#include "game/skills/action_nothing.h"
#include "engine/anim/animation_clip.h"

namespace tc::test {
namespace {

using Aspects = std::map<std::string, std::string>;

std::string ActionList(const Skill* skill) {
  std::string out;
  for (const Ref<SkillAction>& a : skill->actions) out += (a ? a->object().Path() + ":" + a->Type().name : "-") + " ";
  return out;
}

class PlayerUpgraderTest : public HeroBuildTest {
 protected:
  /// What the specials can change, by aspect name.
  Aspects Snapshot() const {
    Aspects a;
    for (const char* name : {"Punch", "Block", "Roar", "Smash", "Slam"}) {
      Skill* s = On<Skill>(name);
      a[std::string(name) + ".actions"] = ActionList(s);
      a[std::string(name) + ".icon"] = s->abilityIcon;
    }
    for (const char* name : {"Block", "Roar", "Smash"})
      a[std::string(name) + ".energy"] = std::to_string(On<ConditionEnergy>(name)->requiredEnergy);
    a["crash.damage"] = std::to_string(On<ActionMeleeAttack>("Crash/Box")->damage.damage);
    a["absorb"] = hero->GetComponent<HealOnTakeDamage>()->isActive ? "on" : "off";
    SceneObject* blocker = On<ActionBlock>("Block/Guard")->blocker.Get();
    a["Block.blocker"] = blocker ? blocker->Path() : "-";
    auto* deflection = On<AutoDeflector>("AutoDeflect");
    a["autoDeflect"] = fmt::format("{} {}", deflection->IsEnabled() ? "on" : "off", deflection->deflectChance);
    a["grabLimit"] = std::to_string(On<ActionGrabThrow>("Grab/Hand")->grabLimit);
    std::string clips;
    for (const ClipPair& p : hero->Find("Art")->GetComponent<Animator>()->overrides().overrides)
      clips += p.base.name() + "=" + p.clip.name() + " ";
    a["clips"] = clips;
    return a;
  }
  static std::set<std::string> Differing(const Aspects& a, const Aspects& b) {
    std::set<std::string> out;
    for (auto& [k, v] : a)
      if (b.at(k) != v) out.insert(k);
    return out;
  }
};

TEST_F(PlayerUpgraderTest, TheBareHeroIsTheTemplate) {
  Aspects before = Snapshot();
  UnequipAll();
  upgrader->Setup();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FLOAT_EQ(hero->GetComponent<UnitBase>()->maxHp, upgrader->baseHp);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST_F(PlayerUpgraderTest, EverySpecialLineChangesWhatItNamesAndNothingElse) {
  // What each special must change on the hero; every special of the catalogue needs a row.
  const std::map<std::string, std::set<std::string>> expected = {
      {"pounce", {"Punch.actions", "Punch.icon", "clips"}},
      {"deflect", {"Block.blocker", "Block.energy", "Block.icon"}},
      {"absorb", {"absorb", "Block.energy", "Block.icon"}},
      {"wing_blast", {"Block.actions", "Block.energy", "Block.icon", "clips"}},
      {"power_roar", {"Roar.actions", "Roar.energy", "Roar.icon"}},
      {"charge", {"Roar.actions", "Roar.energy", "Roar.icon", "clips"}},
      {"tornado_bite", {"Roar.actions", "Roar.energy", "Roar.icon", "clips"}},
      {"summon_sun", {"Roar.actions", "Roar.energy", "Roar.icon", "clips"}},
      {"talon_strike", {"Smash.actions", "Slam.actions", "Smash.icon", "clips"}},
      {"crash_damage", {"crash.damage"}},
      {"deflect_chance", {"autoDeflect"}},
      {"none", {}},
      {"jump_count", {}},  // an arena fighter's part, in a slot the runner never reads
  };
  UnequipAll();
  upgrader->Setup();
  const Aspects bare = Snapshot();
  // Specials that change the same skill's actions or icon must each give it one of its own (two
  // may ask the same energy).
  std::map<std::string, std::map<std::string, std::string>> seen;  // aspect -> value -> special
  int lines = 0;
  for (const AssetRef<UpgradeData>& ref : catalogue->upgrades) {
    for (const UpgradeStatAmount& line : ref->stats) {
      if (line.stat != UpgradeStat::Special) continue;
      ++lines;
      SCOPED_TRACE(ref->upgradeName + " " + line.specialName);
      auto want = expected.find(line.specialName);
      ASSERT_NE(want, expected.end()) << "no row for this special";
      // A fresh hero for each item: a build changes skills in place.
      hero->SetActive(false);
      world.Destroy(hero);
      Frames(1);
      hero = Instantiate(*Assets::Find<ObjectTemplate>("run/hero"), {});
      upgrader = hero->GetComponent<PlayerUpgrader>();
      UnequipAll();
      Equip(ref->type, ref->upgradeName, 2);
      log.Clear();
      upgrader->Setup();
      const Aspects built = Snapshot();
      EXPECT_EQ(Differing(built, bare), want->second);
      EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
      for (const std::string& aspect : want->second) {
        if (aspect.find(".energy") != std::string::npos) continue;
        auto [it, fresh] = seen[aspect].emplace(built.at(aspect), line.specialName);
        EXPECT_TRUE(fresh || it->second == line.specialName) << aspect << " is the same as with " << it->second;
      }
    }
  }
  EXPECT_GT(lines, 0);
}

TEST_F(PlayerUpgraderTest, AnotherItemsSpecialForTheSameSkillReplacesTheEarlierOne) {
  UnequipAll();
  Equip("head", "archaeo_head", 0);  // summon_sun on the attack
  Equip("legs", "dilo_legs", 0);     // charge on the attack, applied later
  upgrader->Setup();
  Skill* attack = On<Skill>("Roar");
  EXPECT_EQ(attack->abilityIcon, "skill_icons/charge");
  ASSERT_EQ(attack->actions.size(), 3u);
  EXPECT_EQ(attack->actions[2].Get(), On<ActionMeleeAttack>("Roar/ChargeHorns"));
  EXPECT_FLOAT_EQ(On<ConditionEnergy>("Roar")->requiredEnergy, 20);
}

TEST_F(PlayerUpgraderTest, ASpecialsClipPlaysInPlaceOfItsSlotsClip) {
  UnequipAll();
  Equip("legs", "archaeo_legs", 0);
  upgrader->Setup();
  Animator* anim = hero->Find("Art")->GetComponent<Animator>();
  auto* attack5 = Assets::Find<AnimationClip>("Attack5");
  auto* inAir = Assets::Find<AnimationClip>("InAirSlam");
  EXPECT_EQ(anim->overrides().Resolve(attack5), Assets::Find<AnimationClip>("hero/talon_strike"));
  EXPECT_EQ(anim->overrides().Resolve(inAir), Assets::Find<AnimationClip>("hero/in_air_talon"));
  // The smash's use plays it: the slot's trigger takes the animator to its state (in the air here,
  // with no ground under the hero: the diving slam's).
  hero->GetComponent<UnitEnergy>()->amount = 100;
  Frames(2);
  ASSERT_TRUE(On<Skill>("Smash")->Use());
  Frames(6);  // past the cross-fade
  EXPECT_EQ(anim->CurrentStateName(), "InAirSlam");
  EXPECT_EQ(anim->CurrentClip(), Assets::Find<AnimationClip>("hero/in_air_talon"));
}

TEST_F(PlayerUpgraderTest, TalonStrikeReplacesTheLeapButKeepsTheCrouchAndAddsItsTrailOncePerBuild) {
  UnequipAll();
  Equip("legs", "archaeo_legs", 0);
  upgrader->Setup();
  Skill* primer = On<Skill>("Smash");
  ASSERT_EQ(primer->actions.size(), 4u);
  EXPECT_EQ(primer->actions[0].Get(), On<ActionNothing>("Smash/Crouch"));
  EXPECT_EQ(primer->actions[1].Get(), On<ActionRocketBoost>("Smash/TalonDive"));
  EXPECT_EQ(primer->actions[3].Get(), On<ActionNothing>("Smash/TalonTrail"));
  // A second build (the shop's preview rebuilds) appends the trail once more.
  upgrader->Setup();
  EXPECT_EQ(primer->actions.size(), 5u);
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// Stat lines of a made-up item that stands in for "dilo_head" (the first of a name wins).
class StatLinesTest : public HeroBuildTest {
 protected:
  void Use(std::vector<UpgradeStatAmount> lines, int level) {
    item.upgradeName = "dilo_head";
    item.spriteName = "rex";
    item.type = "head";
    item.stats = std::move(lines);
    catalogue->upgrades.insert(catalogue->upgrades.begin(), AssetRef<UpgradeData>(&item));
    UnequipAll();
    Equip("head", "dilo_head", level);
    store->upgradesD["mainhp"]->data = 0;
  }
  static UpgradeStatAmount Line(UpgradeStat stat, float base, float perLevel, std::string special = "") {
    UpgradeStatAmount l;
    l.stat = stat;
    l.baseAmount = base;
    l.upgradeAmount = perLevel;
    l.specialName = std::move(special);
    return l;
  }
  UpgradeData item;
};

TEST_F(StatLinesTest, EachLineAddsItsValueAtTheSavedLevel) {
  Use({Line(UpgradeStat::Health, 50, 25), Line(UpgradeStat::Armor, 1, 0.5f), Line(UpgradeStat::Speed, 0.5f, 0.25f),
       Line(UpgradeStat::Energy, 10, 5), Line(UpgradeStat::HealthRegen, 1, 1), Line(UpgradeStat::Lifesteal, 9, 9)},
      2);
  auto* unit = hero->GetComponent<UnitBase>();
  unit->hp = 3;  // a hurt hero from an earlier build starts whole again
  upgrader->Setup();
  EXPECT_FLOAT_EQ(unit->maxHp, 600);
  EXPECT_FLOAT_EQ(unit->hp, 600);
  EXPECT_FLOAT_EQ(unit->armor, upgrader->baseArmor + 2);
  EXPECT_FLOAT_EQ(hero->GetComponent<Movement>()->maxSpd, upgrader->baseSpeed + 1);
  EXPECT_FLOAT_EQ(hero->GetComponent<UnitEnergy>()->maxAmount, upgrader->baseEnergy + 20);
  EXPECT_FLOAT_EQ(hero->GetComponent<UnitEnergy>()->amount, upgrader->baseEnergy + 20);
  EXPECT_FLOAT_EQ(hero->GetComponent<HealthRegen>()->regenRate, upgrader->baseHpRegen + 3);
  // A second build starts from the base values again.
  upgrader->Setup();
  EXPECT_FLOAT_EQ(unit->maxHp, 600);
}

TEST_F(StatLinesTest, EveryEnergyRegenLineBringsTheBaseRateAgain) {
  struct Case {
    int lines;
    float want;  // with a base of 2 and lines of 1
  } cases[] = {{0, 2}, {1, 5}, {2, 8}};
  for (const Case& c : cases) {
    std::vector<UpgradeStatAmount> lines(static_cast<size_t>(c.lines), Line(UpgradeStat::EnergyRegen, 1, 0));
    catalogue->upgrades.erase(catalogue->upgrades.begin(), catalogue->upgrades.begin() + (item.stats.empty() ? 0 : 1));
    Use(lines, 0);
    upgrader->baseEnergyRegen = 2;
    upgrader->Setup();
    EXPECT_FLOAT_EQ(hero->GetComponent<ResourceRegeneration>()->regenRate, c.want) << c.lines << " lines";
  }
}

TEST_F(StatLinesTest, DeflectChanceSwitchesThePassiveDeflectorOnAndAddsItsValueAsAPercentage) {
  Use({Line(UpgradeStat::Special, 4, 3, "deflect_chance"), Line(UpgradeStat::Special, 0, 5, "crash_damage")}, 2);
  upgrader->baseDeflectChance = 0;
  upgrader->Setup();
  auto* deflection = On<AutoDeflector>("AutoDeflect");
  EXPECT_TRUE(deflection->IsEnabled());
  EXPECT_FLOAT_EQ(deflection->deflectChance, 0.10f);
  EXPECT_FLOAT_EQ(On<ActionMeleeAttack>("Crash/Box")->damage.damage, upgrader->baseCrashDamage + 10);
}

TEST_F(StatLinesTest, AnUnknownSpecialIsReportedAndTheOtherLinesStillApply) {
  Use({Line(UpgradeStat::Special, 1.9f, 0, "jump_count"), Line(UpgradeStat::Health, 40, 0)}, 0);
  upgrader->Setup();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Special name not found! jump_count")) << log.Text();
  EXPECT_EQ(hero->GetComponent<Movement>()->jumpMaxCount, upgrader->baseJumpCount);
  EXPECT_FLOAT_EQ(hero->GetComponent<UnitBase>()->maxHp, upgrader->baseHp + 40);
}

TEST_F(StatLinesTest, AnItemMissingFromTheCatalogueIsReportedAndAddsNothing) {
  UnequipAll();
  store->equippedD["body"]->data = "bone_body";
  upgrader->Setup();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Upgrade not found (upgrade name)")) << log.Text();
  EXPECT_FLOAT_EQ(hero->GetComponent<UnitBase>()->maxHp, upgrader->baseHp);
}

TEST_F(StatLinesTest, WithSetupAllClearOnlyTheClipOverridesAreBuilt) {
  Use({Line(UpgradeStat::Health, 50, 0), Line(UpgradeStat::Special, 0, 0, "power_roar")}, 0);
  upgrader->setupAll = false;
  hero->GetComponent<UnitBase>()->hp = 7;
  upgrader->Setup();
  EXPECT_FLOAT_EQ(hero->GetComponent<UnitBase>()->hp, 7);
  EXPECT_EQ(On<Skill>("Roar")->abilityIcon, "skill_icons/roar");
}

TEST_F(StatLinesTest, PiecesWearTheEquippedSetInTheEquippedSkin) {
  UnequipAll();
  Equip("head", "rex_head", 0);
  Equip("legs", "rex_legs", 0);
  store->equippedD["atlas"]->data = "skin_frost";
  upgrader->Setup();
  EXPECT_EQ(On<SpriteRenderer>("Art/Body/neck/head")->GetSprite(), Assets::Find<Sprite>("skin_frost/rex_head"));
  EXPECT_EQ(On<SpriteRenderer>("Art/Body/thigh/shin")->GetSprite(), Assets::Find<Sprite>("skin_frost/rex_shin"));
  // An empty slot leaves its pieces blank.
  EXPECT_EQ(On<SpriteRenderer>("Art/Body/torso")->GetSprite(), nullptr);
}

}  // namespace
}  // namespace tc::test
