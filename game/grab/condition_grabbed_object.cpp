/*
 * Scores 1 when the grab's current state equals the wanted flag and 0 otherwise, reading
 * `ActionGrabThrow` afresh at each check.
 */
#include "game/grab/condition_grabbed_object.h"

namespace tc {

TC_REGISTER_COMPONENT(ConditionGrabbedObject);
TC_REGISTER_COMPONENT(ConditionWeaponized);

float ConditionGrabbedObject::CheckCondition() {
  ActionGrabThrow* grab = grabThrow.Get();
  if (!grab) return 0;
  const bool holds = grab->grabbedObjectCount > 0;
  // Empty hands with `isGrabbed` false also match and score 1.
  return holds == isGrabbed ? 1.0f : 0.0f;
}

float ConditionWeaponized::CheckCondition() {
  ActionGrabThrow* grab = grabThrow.Get();
  if (!grab) return 0;
  return grab->isWeaponized == isWeaponed ? 1.0f : 0.0f;
}

}  // namespace tc
