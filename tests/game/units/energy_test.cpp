// Energy pools and regeneration of energy and hit points.
#include "game/units/health_regen.h"
#include "game/units/resource_regeneration.h"
#include "game/units/unit_energy.h"
#include "unit_fixture.h"

namespace tc::test {
namespace {

class EnergyTest : public UnitTest {
 protected:
  UnitEnergy* MakePool(float amount, float maxAmount) {
    auto* pool = world.CreateObject("Pool")->AddComponent<UnitEnergy>();
    pool->amount = amount;
    pool->maxAmount = maxAmount;
    return pool;
  }
};

// Exactly 10 out of 10 is enough, while 9.99 is refused whole: nothing is taken and no event is
// raised.
TEST_F(EnergyTest, SpendingNeedsTheWholeAmount) {
  UnitEnergy* pool = MakePool(10, 100);
  std::vector<float> spent;
  pool->OnUseResource.Add([&](float v) { spent.push_back(v); });
  EXPECT_TRUE(pool->UseResource(10));
  EXPECT_FLOAT_EQ(pool->amount, 0);
  pool->amount = 9.99f;
  EXPECT_FALSE(pool->UseResource(10));
  EXPECT_FLOAT_EQ(pool->amount, 9.99f);
  EXPECT_EQ(spent, (std::vector<float>{10}));
}

// The cap holds only at the top: 80 + 50 stops at 100, then 100 - 130 goes down to -30.
TEST_F(EnergyTest, RefillIsCappedAndANegativeRefillHasNoFloor) {
  UnitEnergy* pool = MakePool(80, 100);
  pool->GainResource(50);
  EXPECT_FLOAT_EQ(pool->amount, 100);
  pool->GainResource(-130);
  EXPECT_FLOAT_EQ(pool->amount, -30);
}

// The stat number is ignored here, unlike a unit, which answers 0 for numbers other than 0.
TEST_F(EnergyTest, EveryStatNumberReadsThePool) {
  UnitEnergy* pool = MakePool(35, 70);
  EXPECT_FLOAT_EQ(pool->GetStat(3), 35);
  EXPECT_FLOAT_EQ(pool->GetMaxStat(0), 70);
}

// One row of the table, with the gain expected over one second. A percentage is taken of the
// maximum, so 5 percent of 200 gives 10.
struct RegenCase {
  const char* name;
  NumberType type;
  float rate, maxAmount, perSecond;
};

class Regeneration : public EnergyTest, public ::testing::WithParamInterface<RegenCase> {};

TEST_P(Regeneration, EnergyAndHealthRefillAtTheirRate) {
  const RegenCase& c = GetParam();
  UnitEnergy* pool = MakePool(0, c.maxAmount);
  auto* regen = pool->object().AddComponent<ResourceRegeneration>();
  regen->regenRate = c.rate;
  regen->regenType = c.type;
  UnitBase* unit = MakeUnit("Unit", c.maxAmount);
  // Emptied by hand and not by damage, so isDead stays false and there is room to heal below the
  // cap.
  unit->hp = 0;
  auto* heal = unit->object().AddComponent<HealthRegen>();
  heal->regenRate = c.rate;
  heal->regenType = c.type;
  Frames(1);  // first frames find the targets
  // Measured after the first frame, so that whatever that frame added does not count. The next 60
  // frames make one second.
  const float before = pool->amount, hpBefore = unit->hp;
  Frames(60);
  EXPECT_NEAR(pool->amount - before, c.perSecond, 1e-3f) << c.name;
  EXPECT_NEAR(unit->hp - hpBefore, c.perSecond, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Regeneration,
                         ::testing::Values(RegenCase{"Numeric", NumberType::Numeric, 4, 100, 4},
                                           RegenCase{"PercentOfMaximum", NumberType::Percentage, 5, 200, 10}),
                         [](const ::testing::TestParamInfo<RegenCase>& p) { return std::string(p.param.name); });

// A rate of 6 over 60 frames a second is 0.1 a frame. The unit is already full, so the events
// carry the amount asked for and not what was gained.
TEST_F(EnergyTest, HealthRegenReportsEveryFrameEvenAtFullHealth) {
  UnitBase* unit = MakeUnit("Unit", 50);
  auto* heal = unit->object().AddComponent<HealthRegen>();
  heal->regenRate = 6;
  int reports = 0;
  float last = 0;
  unit->OnHealValue.Add([&](float v) {
    ++reports;
    last = v;
  });
  Frames(10);
  EXPECT_FLOAT_EQ(unit->hp, 50);
  EXPECT_EQ(reports, 10);
  EXPECT_NEAR(last, 0.1f, 1e-5f);
}

TEST_F(EnergyTest, RegeneratorsWithoutTargetsWarnAndDoNothing) {
  // Created before the components so that it catches the warnings of their first frame.
  LogCapture log;
  world.CreateObject("Lonely")->AddComponent<ResourceRegeneration>()->regenRate = 5;
  world.CreateObject("Lonelier")->AddComponent<HealthRegen>()->regenRate = 5;
  Frames(3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Regenerator not attached to resource!"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Regenerator not attached to unit!"));
  // Three frames run but each regenerator warns once, so the log is not flooded every frame.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace tc::test
