#include "game/animation/animation_control_player.h"

#include <string>

namespace tc {

TC_REGISTER_COMPONENT(AnimationControlPlayer);

void AnimationControlPlayer::FirstFrame() {
  if (!unit) unit = GetComponent<UnitBase>();
  const Ref<Skill>* skills[] = {&attack1, &attack2, &attack3, &attack4, &attack5, &attack6, &attack7};
  for (int i = 0; i < 7; ++i) {
    Skill* skill = skills[i]->Get();
    if (!skill) continue;
    std::string trigger = "attack" + std::to_string(i + 1);
    skill->OnUse.Add(this, [this, trigger] {
      if (Animator* a = anim.Get()) a->SetTrigger(trigger);
    });
  }
  if (UnitBase* u = unit.Get())
    u->OnDeath.Add(this, [this] {
      if (Animator* a = anim.Get(); a && a->HasParameter("isDead")) a->SetBool("isDead", true);
    });
}

void AnimationControlPlayer::Frame() {
  Animator* a = anim.Get();
  GroundChecker* g = onGroundChk.Get();
  if (a && g) a->SetBool("onGround", g->onGround);
}

}  // namespace tc
