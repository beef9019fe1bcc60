#include "game/skills/action_add_stagger_def.h"

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionAddStaggerDef);

void ActionAddStaggerDef::FirstFrame() {
  if (!user) user = GetComponentInParent<UnitBase>();
}

void ActionAddStaggerDef::Execute() {
  if (UnitBase* u = user.Get(); u && !bonusOn_) {
    u->staggerResist += staggerDefAdded;
    bonusOn_ = true;
  }
  OnExecute.Raise();
  CancelScheduled("Complete");
  Schedule("Complete", addDuration);
}

void ActionAddStaggerDef::Complete() {
  CancelScheduled();
  // Taking off a bonus that was never added would lower the unit's own resistance for good.
  if (UnitBase* u = user.Get(); u && bonusOn_) u->staggerResist -= staggerDefAdded;
  bonusOn_ = false;
  OnComplete.Raise();
}

}  // namespace tc
