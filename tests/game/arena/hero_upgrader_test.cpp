// Part-built fighters: each build starts again from the template's base values and adds the four
// parts' stat lines at level 1, whatever the store holds; lines that rewire skills change what they
// name; an opponent built from a ladder record wears the player's skin and takes the record's level.
#include <cmath>

#include "arena_fixture.h"
#include "game/build/hero_upgrader_data_getter.h"
#include "game/skills/action_melee_attack.h"

namespace tc::test {
namespace {

// The fixture spawns one fighter and puts parts on it by two routes: Build() writes the parts list
// directly and calls Setup(), while the getter fills the list from the store's slots or a ladder
// record and the test calls Setup() itself. Read() takes a snapshot of the fighter and Expected()
// works out the same record from the part data, so one comparison covers a whole build. Expected()
// also reads the fighter's present melee damage, so it has to be called before the build it is
// meant to judge.
class HeroUpgraderTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    fighter = Spawn("arena/raptor", {});
    fighterBuild = fighter->GetComponent<HeroUpgrader>();
    getter = fighter->GetComponent<HeroUpgraderDataGetter>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use both pointers
    // unchecked.
    ASSERT_NE(fighterBuild, nullptr);
    ASSERT_NE(getter, nullptr);
  }
  /// Statistics a build may change, as one comparable record.
  struct Stats {
    float hp, maxHp, armor, energy, maxEnergy, hpRegen, enRegen, speed;
    int jumps;
    float punch1, punch2, kick;
    // The comparison is exact, with no tolerance, so Expected() must reach the very same floats as
    // the build; adding in another order may differ by a rounding step.
    bool operator==(const Stats&) const = default;
  };
  Stats Read() const {
    auto* unit = fighter->GetComponent<UnitBase>();
    auto* pool = fighter->Find("Energy")->GetComponent<UnitEnergy>();
    auto* move = fighter->GetComponent<Movement>();
    // The braces fill Stats by position: a field added or moved there must be moved here and in
    // Expected() too.
    return {unit->hp, unit->maxHp, unit->armor, pool->amount, pool->maxAmount,
            fighter->GetComponent<HealthRegen>()->regenRate, fighter->Find("Energy")->GetComponent<ResourceRegeneration>()->regenRate,
            move->maxSpd, move->jumpMaxCount, Melee("Punch/Jab"), Melee("Punch/Hook"), Melee("Kick/Foot")};
  }
  float Melee(const char* path) const { return fighter->Find(path)->GetComponent<ActionMeleeAttack>()->damage.damage; }
  /// What the template's base values and `parts`' lines at level 1 make, worked out by hand; melee
  /// damage is not a statistic a build resets, so it starts from what the skills deal now.
  Stats Expected(const std::vector<const UpgradeData*>& parts) const {
    // Taken after a build, this snapshot would already hold that build's melee damage, and a blow
    // changed by mistake would go unnoticed.
    const Stats now = Read();
    // Current and maximum health both start at the base, but current energy starts at 0 and only
    // its maximum at the base.
    Stats s{fighterBuild->baseHp, fighterBuild->baseHp, fighterBuild->baseArmor, 0, fighterBuild->baseEnergy, fighterBuild->baseHpRegen,
            fighterBuild->baseEnergyRegen, fighterBuild->baseSpeed, fighterBuild->baseJumpCount, now.punch1, now.punch2, now.kick};
    float speedPercent = 0;
    for (const UpgradeData* part : parts)
      for (const UpgradeStatAmount& line : part->stats) {
        // Level 1 is the base amount plus one step: a line of 100 with 50 per level gives 150.
        const float v = line.baseAmount + line.upgradeAmount;
        switch (line.stat) {
          case UpgradeStat::Health: s.hp += v; s.maxHp += v; break;
          case UpgradeStat::Armor: s.armor += v; break;
          case UpgradeStat::Energy: s.energy += v; s.maxEnergy += v; break;
          case UpgradeStat::HealthRegen: s.hpRegen += v; break;
          case UpgradeStat::EnergyRegen: s.enRegen += v; break;
          case UpgradeStat::Speed: speedPercent += v; break;
          case UpgradeStat::BasicSkill:
            // Skill lines set the damage instead of adding to it, so of two lines for one skill
            // the later wins.
            if (line.specialName == "punch") s.punch1 = s.punch2 = v;
            if (line.specialName == "kick") s.kick = v;
            break;
          case UpgradeStat::Special:
            // The fraction is dropped line by line: two lines of 1.9 would give 2 jumps, not 3.
            if (line.specialName == "jump_count") s.jumps += static_cast<int>(v);
            break;
          default: break;
        }
      }
    // Percentages are summed over the parts and applied once to the base speed: 10 and 5 give 1.15
    // times the base, not 1.1 times 1.05.
    s.speed += fighterBuild->baseSpeed * speedPercent / 100;
    return s;
  }
  void Build(const std::vector<const UpgradeData*>& parts) {
    fighterBuild->upgrades.clear();
    for (const UpgradeData* p : parts) fighterBuild->upgrades.emplace_back(const_cast<UpgradeData*>(p));
    fighterBuild->atlasName = "skin_green";
    fighterBuild->Setup();
  }
  // Leaves values behind that a build must wipe out: if it only added to them, armor would still
  // carry the 77. Melee damage is left alone because a build does not reset it.
  void Spoil() {
    auto* unit = fighter->GetComponent<UnitBase>();
    unit->hp = 3;
    unit->maxHp = 9999;
    unit->armor = 77;
    fighter->GetComponent<Movement>()->maxSpd = 55;
    fighter->GetComponent<Movement>()->jumpMaxCount = 9;
    fighter->Find("Energy")->GetComponent<UnitEnergy>()->amount = 64;
  }
  SceneObject* fighter = nullptr;
  HeroUpgrader* fighterBuild = nullptr;
  HeroUpgraderDataGetter* getter = nullptr;
};

TEST_F(HeroUpgraderTest, EachFighterPartResetsThenAddsItsLinesAtLevelOne) {
  int parts = 0;
  for (const AssetRef<UpgradeData>& ref : catalogue->upgrades) {
    const UpgradeData* item = ref.Get();
    // Searching backwards from position 0 can match only at the start, so this keeps the types
    // that begin with "fighter".
    if (item->type.rfind("fighter", 0) != 0) continue;
    ++parts;
    SCOPED_TRACE(item->upgradeName);
    // The store's level does not count: a part gives the same bought or not.
    store->upgradesD[item->upgradeName]->data = -1;
    Spoil();
    // Worked out anew for each part, since melee damage set by the part before is still on the
    // fighter.
    const Stats want = Expected({item});
    Build({item});
    EXPECT_EQ(Read(), want);
    // A second build starts from the base values again instead of adding up.
    Build({item});
    EXPECT_EQ(Read(), want);
  }
  // Without this count the test would pass even if the filter let no part through.
  EXPECT_EQ(parts, 16) << "four parts of each slot for two fighters";
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST_F(HeroUpgraderTest, LinesCountAtLevelOneSpeedIsAPercentAndJumpsTruncate) {
  UpgradeData part;
  part.upgradeName = "raptor_head";  // a name the store knows
  auto line = [](UpgradeStat stat, float base, float per, const char* special = "") {
    UpgradeStatAmount l;
    l.stat = stat;
    l.baseAmount = base;
    l.upgradeAmount = per;
    l.specialName = special;
    return l;
  };
  part.stats = {line(UpgradeStat::Health, 100, 50), line(UpgradeStat::Speed, 10, 0),
                line(UpgradeStat::Special, 1.9f, 0, "jump_count"), line(UpgradeStat::BasicSkill, 35, 0, "punch"),
                line(UpgradeStat::BasicSkill, 99, 0, "nothing_by_that_name")};
  // If the saved level counted, health would rise by 100 + 5 * 50 = 350 instead of the 150
  // expected below.
  store->upgradesD["raptor_head"]->data = 5;
  Build({&part});
  const Stats s = Read();
  EXPECT_FLOAT_EQ(s.maxHp, fighterBuild->baseHp + 150);
  EXPECT_FLOAT_EQ(s.speed, fighterBuild->baseSpeed * 1.1f);
  EXPECT_EQ(s.jumps, fighterBuild->baseJumpCount + 1);
  EXPECT_FLOAT_EQ(s.punch1, 35);
  EXPECT_FLOAT_EQ(s.punch2, 35) << "both blows of the two-hit punch";
  EXPECT_FLOAT_EQ(s.energy, 0) << "no energy line: the fight starts with none";
}

TEST_F(HeroUpgraderTest, AnAltSkillLineSwapsTheActionsAndTheClipAndTheBrainsReach) {
  Build({catalogue->GetUpgrade("raptor_head_elite")});
  Skill* special = fighter->Find("Special")->GetComponent<Skill>();
  ASSERT_EQ(special->actions.size(), 3u);
  EXPECT_EQ(special->actions[2]->object().name, "DashClaws");
  EXPECT_EQ(fighterBuild->clipOverrides().Get("Attack4"), Assets::Find<AnimationClip>("hero/charge"));
  const AISkillBlock* block = nullptr;
  // The brain keeps its own block per skill; the one pointing at this skill shows whether the line
  // reached the brain as well.
  for (const AISkillBlock& b : fighter->GetComponent<FighterAI>()->skills)
    if (b.skill.Get() == special) block = &b;
  ASSERT_NE(block, nullptr);
  EXPECT_FLOAT_EQ(block->range, 6);
  // Skills are not reset by a build: the dash stays until another set replaces it.
  Build({catalogue->GetUpgrade("raptor_head")});
  EXPECT_EQ(special->actions.size(), 3u);
  Build({catalogue->GetUpgrade("spino_head_elite")});
  // The new set replaces the list instead of extending it: three actions become one.
  ASSERT_EQ(special->actions.size(), 1u);
  EXPECT_EQ(special->actions[0]->object().name, "SailMouth");
}

TEST_F(HeroUpgraderTest, TheGetterReadsTheFightersSlotsOrALadderRecordWithThePlayersSkin) {
  store->equippedD["atlas"]->data = "skin_gold";
  store->equippedD["fighter1_arms"]->data = "raptor_arms_elite";
  getter->SetFromSave();
  ASSERT_EQ(fighterBuild->upgrades.size(), 4u);
  // The list runs head, body, arms, legs, so index 2 is the arms; the checks below rely on the
  // same order.
  EXPECT_EQ(fighterBuild->upgrades[2]->upgradeName, "raptor_arms_elite");
  EXPECT_EQ(fighterBuild->armsName, catalogue->GetSpriteName("raptor_arms_elite"));
  EXPECT_EQ(fighterBuild->atlasName, "skin_gold");

  auto* record = Assets::Find<OpponentData>("arena/ladder1_9");
  ASSERT_NE(record, nullptr);
  getter->SetFromData(record);
  EXPECT_FALSE(getter->getFromSave);
  EXPECT_EQ(fighterBuild->aiLevel, AILevel::Ultra);
  EXPECT_EQ(fighterBuild->atlasName, "skin_gold") << "an opponent wears the player's equipped skin";
  const UpgradeData* parts[] = {record->headPart.Get(), record->bodyPart.Get(), record->armsPart.Get(), record->legsPart.Get()};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(fighterBuild->upgrades[i].Get(), parts[i]);
  EXPECT_EQ(fighterBuild->headName, parts[0]->spriteName);
  // The level is only noted on the build until Setup() hands it to the brain, where Ultra brings
  // both chances down to 0.
  fighterBuild->Setup();
  auto* brain = fighter->GetComponent<FighterAI>();
  EXPECT_FLOAT_EQ(brain->skipActionChance, 0);
  EXPECT_FLOAT_EQ(brain->moveChance, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST_F(HeroUpgraderTest, APartTheCatalogueLacksIsReportedAndGivesNothing) {
  store->equippedD["fighter1_legs"]->data = "no_such_legs";
  getter->SetFromSave();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no_such_legs")) << log.Text();
  ASSERT_EQ(fighterBuild->upgrades.size(), 4u);
  // The missing part keeps its place as an empty reference, so the other indices do not shift.
  EXPECT_FALSE(fighterBuild->upgrades[3]);
  std::vector<const UpgradeData*> others;
  // Only the first three are collected, because Expected() follows every pointer it is given.
  for (size_t i = 0; i < 3; ++i) others.push_back(fighterBuild->upgrades[i].Get());
  const Stats want = Expected(others);
  fighterBuild->Setup();
  EXPECT_EQ(Read(), want) << "the three known parts apply, the missing one adds nothing";
}

}  // namespace
}  // namespace tc::test
