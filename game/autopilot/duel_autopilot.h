#pragma once
// The autopilot's duel: it plays the player's arena fighter through the on-screen controls'
// proxy, as a fair player would, and presses on through the result screen when asked to.
#include "engine/core/component.h"

namespace tc {

class PlayerControllerProxy;
class Button;
class UnitBase;
class HeroController;

/// Drives the player's fighter when the game was started with --autopilot (or when `alwaysOn`):
/// walks up to the opponent, punches and kicks in reach, throws the special from afar once its
/// energy allows, lets the ultimate go when its button lights up close by, and blocks a blow
/// the opponent starts at close range. It never reads the random generator.
class DuelAutopilot : public Component {
  TC_COMPONENT(DuelAutopilot, Component)
  Ref<PlayerControllerProxy> proxy;
  Ref<Button> ultimateButton;   // lit while the ultimate can be used
  Ref<Button> closeAdButton;
  Ref<Button> nextButton;       // the result screen's next stage, pressed after a win
  Ref<Button> restartButton;    // and its restart, after a loss
  bool alwaysOn = false;
  float reactionTime = 0.12f;  // seconds between looks
  float punchRange = 3.0f;     // world units between the fighters' middles
  float specialRange = 8.5f;   // world units
  float ultimateRange = 3.6f;  // world units
  float blockRange = 3.8f;     // world units: an opponent's blow started this close is blocked
  float resultDelay = 1.5f;    // real seconds it looks at the result before pressing on
  // What it did, for tests and the summary.
  int punches = 0;
  int kicks = 0;
  int specials = 0;
  int ultimates = 0;
  int blocks = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("proxy", &DuelAutopilot::proxy);
    d.Field("ultimateButton", &DuelAutopilot::ultimateButton);
    d.Field("closeAdButton", &DuelAutopilot::closeAdButton);
    d.Field("nextButton", &DuelAutopilot::nextButton);
    d.Field("restartButton", &DuelAutopilot::restartButton);
    d.Field("alwaysOn", &DuelAutopilot::alwaysOn);
    d.Field("reactionTime", &DuelAutopilot::reactionTime);
    d.Field("punchRange", &DuelAutopilot::punchRange);
    d.Field("specialRange", &DuelAutopilot::specialRange);
    d.Field("ultimateRange", &DuelAutopilot::ultimateRange);
    d.Field("blockRange", &DuelAutopilot::blockRange);
    d.Field("resultDelay", &DuelAutopilot::resultDelay);
    d.Field("punches", &DuelAutopilot::punches);
    d.Field("kicks", &DuelAutopilot::kicks);
    d.Field("specials", &DuelAutopilot::specials);
    d.Field("ultimates", &DuelAutopilot::ultimates);
    d.Field("blocks", &DuelAutopilot::blocks);
  }

  /// True when it drives: the launch asked for the autopilot (and not for two brains), or `alwaysOn`.
  bool Active() const;
  void Frame() override;

 private:
  void Decide(UnitBase& me, UnitBase& them, HeroController& hero);
  void PressOn();
  int walk_ = 0;          // -1 left, 1 right, 0 stand
  float untilLook_ = 0;
  float sinceBlock_ = 1e9f;
  float resultSeen_ = 0;
  float adSeen_ = 0;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/ui/button.h"
#include "game/brains/player_controller_proxy.h"
