// The reddening overlay, the cooldown cover and the skill button that follows readiness.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "game/battlehud/enable_button_when_skill_ready.h"
#include "game/battlehud/reddenator.h"
#include "game/battlehud/ui_cooldown_cover.h"
#include "game/skills/condition_cooldown.h"
#include "game/skills/skill.h"
#include "hud_fixture.h"

namespace tc::test {
namespace {

// Checks three small HUD components that turn game state into the look of a widget: an overlay's
// opacity from hit points, a cover's fill from a cooldown, and a button's state from a skill's
// readiness. Most tests change the state, run frames and read the widget. Overlay() builds the
// scene for the first component, while SkillButtonTest further down builds it for the other two.
class OverlayTest : public ::testing::Test, public HudFixture {
 protected:
  // A full-screen red overlay on the hero's hit points, showing from half down to a tenth.
  std::pair<Reddenator*, UIGroup*> Overlay() {
    auto* vignette = Panel("Vignette", {1280, 720});
    auto* grp = vignette->AddComponent<UIGroup>();
    auto* red = vignette->AddComponent<Reddenator>();
    red->linkObject = &hero->object();
    red->grp = grp;
    red->startAlphaing = 0.5f;
    red->stopAlphaing = 0.1f;
    return {red, grp};
  }
};

TEST_F(OverlayTest, TheOverlayShowsMoreAsTheStatFallsBetweenItsThresholds) {
  hero->maxHp = 200;
  auto [red, grp] = Overlay();
  // The alpha is (0.5 - fraction) / (0.5 - 0.1), clamped to 0..1: for 0.2 that is 0.3 / 0.4 =
  // 0.75. The last row returns to a healthy value, so the overlay must also fade back out.
  struct Case {
    float fraction, alpha;
  } cases[] = {{1, 0}, {0.5f, 0}, {0.3f, 0.5f}, {0.2f, 0.75f}, {0.1f, 1}, {0.05f, 1}, {0, 1}, {0.7f, 0}};
  for (const Case& c : cases) {
    hero->hp = c.fraction * 200;
    Frames(1);
    EXPECT_NEAR(grp->alpha, c.alpha, 1e-5f) << "fraction " << c.fraction;
  }
}

// The overlay keeps what its source component is; each step points it somewhere else.
TEST_F(OverlayTest, TheOverlayFollowsItsSourceWhenTheLinkChanges) {
  hero->maxHp = 100;
  hero->hp = 10;
  auto* other = world.CreateObject("Other")->AddComponent<UnitBase>();
  other->maxHp = 100;
  other->hp = 100;
  auto [red, grp] = Overlay();
  struct Step {
    const char* change;
    std::function<void()> apply;
    float alpha;
  };
  // The steps run in order, and two of them expect the alpha left by the step before. In the last
  // one the hero is healed to full, so falling back to it would give 0 and not the kept 0.5, which
  // came from (0.5 - 0.3) / 0.4.
  const std::vector<Step> steps = {
      {"the hero at a tenth", [] {}, 1},
      {"another unit at full health", [&] { red->linkTarget = other; }, 0},
      {"a component that is no stat: the group stays", [&] { red->linkTarget = grp; }, 0},
      {"the hero again", [&] { red->linkTarget = hero; }, 1},
      {"the other unit, then hurt", [&] { red->linkTarget = other; other->hp = 30; }, 0.5f},
      {"that unit gone: the group stays", [&] { world.Destroy(&other->object()); hero->hp = 100; }, 0.5f},
  };
  for (const Step& st : steps) {
    st.apply();
    Frames(1);
    EXPECT_NEAR(grp->alpha, st.alpha, 1e-5f) << st.change;
  }
}

TEST_F(OverlayTest, AnOverlayWithoutASourceSaysSoAndLeavesItsGroupAlone) {
  LogCapture log;
  auto* vignette = Panel("Vignette", {1280, 720});
  auto* grp = vignette->AddComponent<UIGroup>();
  grp->alpha = 0.4f;
  vignette->AddComponent<Reddenator>()->grp = grp;
  Frames(3);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Vignette has no link target!")) << log.Text();
  EXPECT_FLOAT_EQ(grp->alpha, 0.4f);
}

TEST_F(OverlayTest, EqualThresholdsMakeTheOverlayASwitch) {
  // AlphaFor() is called directly, without a world. With equal thresholds the usual division would
  // be by 0, so the result has to jump: 0 at or above 0.25, 1 below it.
  Reddenator r;
  r.startAlphaing = 0.25f;
  r.stopAlphaing = 0.25f;
  EXPECT_FLOAT_EQ(r.AlphaFor(0.3f), 0);
  EXPECT_FLOAT_EQ(r.AlphaFor(0.25f), 0);
  EXPECT_FLOAT_EQ(r.AlphaFor(0.2f), 1);
}

/// A skill with a cooldown on the hero, and a button for it.
class SkillButtonTest : public ::testing::Test, public HudFixture {
 protected:
  SkillButtonTest() {
    auto* skillObject = world.CreateObject("Roar", &hero->object());
    skill = skillObject->AddComponent<Skill>();
    cooldown = skillObject->AddComponent<ConditionCooldown>();
    cooldown->cooldown = 2;  // seconds
    // The cooldown is the only condition given to the skill, so setting currentCooldown is enough
    // to switch its readiness.
    skill->conditions = {Ref<SkillCondition>(cooldown)};
    auto* b = Panel("RoarButton", {100, 100});
    button = b->AddComponent<Button>();
    auto* symbolObject = Panel("Symbol", {80, 80}, b);
    symbol = symbolObject->AddComponent<Image>();
    symbol->color = {0.9f, 0.2f, 0.1f, 1};
    auto* coverObject = Panel("Cover", {100, 100}, b);
    cover = coverObject->AddComponent<Image>();
    // A fill that neither a ready nor a just-used cooldown gives, so a cover left alone can be
    // told from one that was written.
    cover->SetFillAmount(0.77f);
  }

  Skill* skill = nullptr;
  ConditionCooldown* cooldown = nullptr;
  Button* button = nullptr;
  Image* symbol = nullptr;
  Image* cover = nullptr;
};

TEST_F(SkillButtonTest, TheCoverIsFullAfterUseAndEmptiesAsTheCooldownRuns) {
  auto* c = cover->object().AddComponent<UICooldownCover>();  // takes the image on its own object
  c->cooldown = cooldown;
  Frames(1);
  EXPECT_FLOAT_EQ(cover->FillAmount(), 0) << "ready: empty";
  cooldown->currentCooldown = 2;
  Frames(1);
  // The fill is currentCooldown / cooldown. The frame itself may already take 1/60 s off the 2 s,
  // about 0.008 of the fill, hence the tolerance.
  EXPECT_NEAR(cover->FillAmount(), 1, 0.01f) << "just used: full";
  Frames(60);  // one second
  EXPECT_NEAR(cover->FillAmount(), 0.5f, 0.02f);
  // Together with the 60 before, these frames outlast the 2 s, and the fill ends at 0 without
  // going negative.
  Frames(70);
  EXPECT_FLOAT_EQ(cover->FillAmount(), 0);
}

TEST_F(SkillButtonTest, ACoverWithoutACooldownWarnsAndStaysAsItWas) {
  LogCapture log;
  cover->object().AddComponent<UICooldownCover>();
  Frames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cooldown Cover has no Condition Cooldown attached!")) << log.Text();
  EXPECT_FLOAT_EQ(cover->FillAmount(), 0.77f);
}

TEST_F(SkillButtonTest, TheButtonFollowsTheSkillsReadinessAndFadesItsSymbol) {
  auto* e = button->object().AddComponent<EnableButtonWhenSkillReady>();
  e->button = button;
  e->symbol = symbol;
  e->skill = skill;
  Frames(1);
  EXPECT_TRUE(button->interactable);
  EXPECT_FLOAT_EQ(symbol->color.a, 1);

  cooldown->currentCooldown = 1;
  Frames(1);
  EXPECT_FALSE(button->interactable);
  EXPECT_FLOAT_EQ(symbol->color.a, 0.3f);
  EXPECT_FLOAT_EQ(symbol->color.r, 0.9f) << "only the alpha changes";
  EXPECT_FLOAT_EQ(symbol->color.g, 0.2f);

  symbol->color.a = 0.6f;  // someone else's change while nothing disagrees stays
  Frames(1);
  EXPECT_FLOAT_EQ(symbol->color.a, 0.6f);

  // Longer than the one second of cooldown: the skill is ready while the button is still off, so
  // the component writes again and replaces the 0.6.
  Frames(70);
  EXPECT_TRUE(button->interactable);
  EXPECT_FLOAT_EQ(symbol->color.a, 1);
}

}  // namespace
}  // namespace tc::test
