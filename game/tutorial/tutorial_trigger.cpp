#include "game/tutorial/tutorial_trigger.h"

#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/tutorial/tutorial_master.h"

namespace tc {

TC_REGISTER_COMPONENT(TutorialTrigger);
TC_REGISTER_COMPONENT(TutorialSet);

void TutorialTrigger::TriggerEnter(Collider2D& other) {
  // The hero's feet and hitboxes are colliders of their own; the body they move with is the hero.
  const Rigidbody2D* body = other.attachedRigidbody();
  if (!body || body->object().tag != "Player") return;
  Fire();
}

void TutorialTrigger::Fire() {
  if (isUsed_) return;
  TutorialMaster* master = TutorialMaster::instance.Get();
  if (!master) {
    Log::Error("TutorialTrigger on {}: no TutorialMaster in the scene", object().Path());
    return;
  }
  master->ShowTutorial(*this);
  for (const Ref<SceneObject>& o : shownObjects)
    if (SceneObject* obj = o.Get()) obj->SetActive(true);
  for (const Ref<Component>& c : enabledControls)
    if (Component* control = c.Get()) master->EnableControl(*control);
  if (finishTutorial) master->DelayedEnd();
  isUsed_ = true;
  // Game time: the wait runs only once the player has pressed continue.
  if (chainedTrigger) Schedule("SwitchOnChained", chainCd);
}

void TutorialTrigger::SwitchOnChained() {
  if (TutorialTrigger* next = chainedTrigger.Get()) next->object().SetActive(true);
}

}  // namespace tc
