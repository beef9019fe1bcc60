// Rage: a full meter starts it, the drain ends it, and each kind gives back exactly what it took,
// whether rage runs dry or the hero dies in it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/summary.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/rage/rage_mode.h"

namespace tc::test {
namespace {

// Wires a hero's armour, regeneration, speed, punch skills, lifesteals and energy gains into one
// RageMode, then plays rages through in whole headless frames. Tests fill the meter directly; the
// next frame starts the rage and later frames drain it, while hits go through the unit's own
// TakeDamage. State() flattens the hero's numbers, action lists and trails into one line of text,
// so comparing it before and after a rage shows whatever was left changed. The Kind table holds
// the line expected during each rage.
class RageModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    SceneObject* hero = world.CreateObject("Hero");
    unit = hero->AddComponent<UnitBase>();
    unit->hp = unit->maxHp = 500;
    unit->armor = 2;
    regen = hero->AddComponent<HealthRegen>();
    regen->regenRate = 0.25f;
    move = hero->AddComponent<Movement>();
    move->maxSpd = 8;
    punch1 = MakeSkill(*hero, "Punch");
    punch2 = MakeSkill(*hero, "Swing");
    jab = MakeMelee(*punch1, "Jab", 18);
    hook = MakeMelee(*punch1, "Hook", 25);
    arc = MakeMelee(*punch2, "Arc", 35);
    // Slam hangs under a plain object with no Skill, so no action list holds it and State() shows
    // it by its damage alone.
    slam = MakeMelee(*world.CreateObject("Slam", hero), "Hit", 40);
    steal1 = punch1->object().AddComponent<ModLifesteal>();
    steal2 = punch2->object().AddComponent<ModLifesteal>();
    // One lifesteal starts above zero, so a rage that ended by writing zero instead of the old
    // value would be caught: kind 3 takes 0 and 3 to 15 and 18, and back.
    steal2->healAmount = 3;
    SceneObject* rage = world.CreateObject("Rage", hero);
    meter = rage->AddComponent<UnitEnergy>();
    meter->maxAmount = 100;
    dealt = rage->AddComponent<AddResourceOnDealDamage>();
    dealt->owners = {Ref<ActionMeleeAttack>(jab)};
    dealt->target = meter;
    dealt->resourceAmp = 0.5f;
    taken = rage->AddComponent<AddResourceOnTakeDamage>();
    taken->owner = unit;
    taken->target = meter;
    taken->resourceAmp = 0.25f;
    wave = world.CreateObject("Wave", rage)->AddComponent<ActionLaunchProjectile>();
    boost = world.CreateObject("Boost", rage)->AddComponent<ActionRocketBoost>();
    mode = rage->AddComponent<RageMode>();
    mode->energy = meter;
    mode->energyUseRate = 20;
    for (const char* name : {"TrailA", "TrailB"}) {
      SceneObject* t = world.CreateObject(name, hero);
      // Trails start inactive because State() reads the active flag: dark when calm, lit in rage.
      t->SetActive(false);
      mode->rageTrails.emplace_back(t->AddComponent<TrailRenderer>());
    }
    mode->dmgGain = dealt;
    mode->hitGain = taken;
    mode->regenerator = regen;
    mode->user = unit;
    mode->punch1 = punch1;
    mode->punch2 = punch2;
    mode->punchWave = wave;
    mode->speed = move;
    mode->punchAttack1 = jab;
    mode->punchAttack2 = hook;
    mode->uppercut = arc;
    mode->slam = slam;
    mode->lifesteals = {Ref<ModLifesteal>(steal1), Ref<ModLifesteal>(steal2)};
    mode->booster = boost;
    Frames(1);
  }
  Skill* MakeSkill(SceneObject& parent, const std::string& name) {
    return world.CreateObject(name, &parent)->AddComponent<Skill>();
  }
  ActionMeleeAttack* MakeMelee(Component& skillOrParent, const std::string& name, float damage) {
    return MakeMelee(skillOrParent.object(), name, damage);
  }
  ActionMeleeAttack* MakeMelee(SceneObject& parent, const std::string& name, float damage) {
    auto* m = world.CreateObject(name, &parent)->AddComponent<ActionMeleeAttack>();
    m->damage.damage = damage;
    // Creation order becomes list order, Jab then Hook, which State() prints and the table
    // expects.
    if (Skill* s = parent.GetComponent<Skill>()) s->actions.emplace_back(m);
    return m;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  /// Everything a kind of rage may change, as text.
  std::string State() const {
    // The default float format prints the shortest text that reads back as the same value, so even
    // a tiny rounding drift after a rage breaks the comparison.
    std::string s = fmt::format("armor {} regen {} speed {} dmg {} {} {} {} steal {} {} gain {} {} |", unit->armor,
                                regen->regenRate, move->maxSpd, jab->damage.damage, hook->damage.damage,
                                arc->damage.damage, slam->damage.damage, steal1->healAmount, steal2->healAmount,
                                dealt->resourceAmp, taken->resourceAmp);
    for (Skill* p : {punch1, punch2}) {
      for (auto& a : p->actions) s += " " + a->object().name;
      s += " |";
    }
    for (auto& t : mode->rageTrails) s += t->object().activeSelf() ? " lit" : " dark";
    return s;
  }
  void Fill() { meter->amount = meter->maxAmount; }

  World world;
  LogCapture log;
  UnitBase* unit = nullptr;
  HealthRegen* regen = nullptr;
  Movement* move = nullptr;
  Skill* punch1 = nullptr;
  Skill* punch2 = nullptr;
  ActionMeleeAttack *jab = nullptr, *hook = nullptr, *arc = nullptr, *slam = nullptr;
  ModLifesteal *steal1 = nullptr, *steal2 = nullptr;
  UnitEnergy* meter = nullptr;
  AddResourceOnDealDamage* dealt = nullptr;
  AddResourceOnTakeDamage* taken = nullptr;
  ActionLaunchProjectile* wave = nullptr;
  ActionRocketBoost* boost = nullptr;
  RageMode* mode = nullptr;
};

struct Kind {
  int rageType;
  const char* during;  // State() in rage
  // Red, green, blue and alpha of the trails' start colour. Red and alpha are 1 in each row; green
  // and blue tell kinds 0 to 3 apart, so the test compares those two.
  float trailStart[4];
};

const Kind kKinds[] = {
    {0, "armor 4 regen 1.25 speed 8 dmg 18 25 35 40 steal 0 3 gain 0 0 | Jab Hook | Arc | lit lit", {1, 1, 1, 1}},
    {1, "armor 2 regen 0.25 speed 8 dmg 18 25 35 40 steal 0 3 gain 0 0 | Jab Hook Wave | Arc Wave | lit lit", {1, 1, 0, 1}},
    {2, "armor 2 regen 0.75 speed 10 dmg 36 50 70 80 steal 0 3 gain 0 0 | Jab Hook | Arc | lit lit", {1, 0.6f, 0, 1}},
    {3, "armor 2 regen 0.25 speed 8 dmg 18 25 35 40 steal 15 18 gain 0 0 | Jab Hook Boost | Arc Boost | lit lit", {1, 0, 0, 1}},
    // An unknown kind only lights the trails, which keep the colours of the rage before (kind 3).
    {7, "armor 2 regen 0.25 speed 8 dmg 18 25 35 40 steal 0 3 gain 0 0 | Jab Hook | Arc | lit lit", {1, 0, 0, 1}},
};

TEST_F(RageModeTest, EachKindGivesBackExactlyWhatItChangedWhenTheMeterRunsDry) {
  const std::string calm = State();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.rageType);
    mode->rageType = k.rageType;
    Fill();
    Frames(1);
    ASSERT_TRUE(mode->rageActive);
    EXPECT_EQ(State(), k.during);
    const Color c = mode->rageTrails[0]->startColor;
    EXPECT_FLOAT_EQ(c.g, k.trailStart[1]);
    EXPECT_FLOAT_EQ(c.b, k.trailStart[2]);
    // A full meter lasts about 300 frames and no hit lands to refill it, so 400 are enough to end
    // the rage.
    Frames(400);
    EXPECT_FALSE(mode->rageActive);
    EXPECT_EQ(State(), calm);
  }
  EXPECT_EQ(mode->timesEntered, 5);
}

TEST_F(RageModeTest, EachKindGivesBackExactlyWhatItChangedWhenTheHeroDiesInRage) {
  const std::string calm = State();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.rageType);
    unit->isDead = false;
    unit->hp = 500;
    mode->rageType = k.rageType;
    Fill();
    // Ten frames cost about 3.3 of the 100 energy, so death, not the drain, ends this rage.
    Frames(10);
    ASSERT_TRUE(mode->rageActive);
    Damage kill;
    kill.damage = 10000;
    // No frame runs between this hit and the checks, so rage has to end and undo its changes
    // inside the call.
    unit->TakeDamage(kill);
    ASSERT_TRUE(unit->isDead);
    EXPECT_FALSE(mode->rageActive);
    EXPECT_EQ(State(), calm);
  }
}

TEST_F(RageModeTest, AFullMeterLastsAsLongAsTheDrainCanBePaid) {
  Fill();
  int frames = 0;
  Frames(1);
  while (mode->rageActive && frames < 1000) {
    Frames(1);
    ++frames;
  }
  // 100 at 20 per second: five seconds, ending in the frame whose drain is not left.
  EXPECT_NEAR(frames, 300, 2);
  EXPECT_NEAR(mode->secondsInRage, 5.0f, 0.05f);
  EXPECT_GE(meter->amount, 0);
  // Rage ends when a frame's drain can't be paid, so less than one drain is left: 20 / 60, about
  // 0.33.
  EXPECT_LT(meter->amount, 20.0f / 60.0f);
}

TEST_F(RageModeTest, HitsDoNotFillTheMeterInRageAndARefillDoesNotStartASecondRage) {
  Fill();
  Frames(1);
  ASSERT_TRUE(mode->rageActive);
  const float before = meter->amount;
  Damage hit;
  hit.damage = 40;
  unit->TakeDamage(hit);
  // Rage sets the gains to zero and no frame has passed, so neither the hit nor the drain moves
  // the meter.
  EXPECT_FLOAT_EQ(meter->amount, before);
  Fill();  // a pickup during rage
  Frames(1);
  EXPECT_EQ(mode->timesEntered, 1);
  Frames(600);
  ASSERT_FALSE(mode->rageActive);
  // After rage, hits fill it at the old rate again.
  const float after = meter->amount;
  unit->TakeDamage(hit);
  // Armour comes off before the gain: with armour 2 the meter rises by 0.25 * (40 - 2) = 9.5.
  EXPECT_FLOAT_EQ(meter->amount, after + 0.25f * (40 - unit->armor));
}

TEST_F(RageModeTest, TheRunReportsItsRageEvenAfterTheHeroIsGone) {
  Fill();
  // One frame starts the rage and sixty more make one second; the tolerance below is just over one
  // frame.
  Frames(61);
  // The Rage object is the hero's child and goes with it, so the counts have to outlive the
  // RageMode component.
  world.Destroy(&unit->object());
  Frames(1);
  Json summary = {{"run", Json::object()}};
  RunSummary::Collect(world, summary);
  EXPECT_EQ(summary["run"]["rage"]["entered"], 1);
  EXPECT_NEAR(summary["run"]["rage"]["seconds"].get<double>(), 1.0, 0.02);
}

TEST_F(RageModeTest, WithoutADrainRageNeverEnds) {
  mode->energyUseRate = 0;
  Fill();
  // Twenty seconds, four times as long as a full meter lasts at the usual drain.
  Frames(1200);
  EXPECT_TRUE(mode->rageActive);
  EXPECT_FLOAT_EQ(meter->amount, 100);
}

}  // namespace
}  // namespace tc::test
