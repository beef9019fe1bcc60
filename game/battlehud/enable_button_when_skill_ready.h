#pragma once
// Switches a skill button on and off with the skill's readiness.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tc {

class Button;
class Image;
class Skill;

/// While the skill cannot be used the button does not respond and its symbol is faded to 0.3.
class EnableButtonWhenSkillReady : public Component {
  TC_COMPONENT(EnableButtonWhenSkillReady, Component)
  Ref<Button> button;
  Ref<Image> symbol;
  Ref<Skill> skill;

  /// Symbol opacity while the skill is not ready.
  static constexpr float kFadedAlpha = 0.3f;

  template <class D>
  static void Describe(D& d) {
    d.Field("button", &EnableButtonWhenSkillReady::button);
    d.Field("symbol", &EnableButtonWhenSkillReady::symbol);
    d.Field("skill", &EnableButtonWhenSkillReady::skill);
  }

  /// Follows the skill's readiness, changing the button only when it disagrees.
  void Frame() override;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/skills/skill.h"
