/*
 * The button's own interactable flag serves as the memory of the last state, so the symbol's
 * opacity is written only at a switch, and a missing symbol does not stop the button.
 */
#include "game/battlehud/enable_button_when_skill_ready.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/skills/skill.h"

namespace tc {

TC_REGISTER_COMPONENT(EnableButtonWhenSkillReady);

void EnableButtonWhenSkillReady::Frame() {
  Skill* s = skill.Get();
  Button* b = button.Get();
  if (!s || !b) return;
  bool ready = s->CanUse();
  if (b->interactable && !ready) {
    b->SetInteractable(false);
    if (Image* img = symbol.Get()) img->SetAlpha(kFadedAlpha);
  } else if (!b->interactable && ready) {
    b->SetInteractable(true);
    if (Image* img = symbol.Get()) img->SetAlpha(1);
  }
}

}  // namespace tc
