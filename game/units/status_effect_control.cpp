/*
 * Gathers the effect records of packets that land on the unit and turns an active stun into a
 * stopped body and a disabled brain. Frame compares the list with isStunned, so the begin and end
 * steps run only on a change and overlapping stuns act as one.
 */
#include "game/units/status_effect_control.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/serialize.h"
#include "engine/core/time.h"
#include "game/units/damage.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(StatusEffectControl);

namespace {
Component* FindByTypeName(SceneObject& o, std::string_view typeName) {
  return FindComponentOn(&o, typeName, [](Component*) { return true; });
}
}  // namespace

void StatusEffectControl::Created() {
  if (!target) target = GetComponent<UnitBase>();
  if (!anim) anim = FindByTypeName(object(), "Animator");
  if (!body) body = GetComponent<Rigidbody2D>();
}

void StatusEffectControl::FirstFrame() {
  if (UnitBase* unit = target.Get()) unit->OnTakeDamage.Add(this, [this](Damage& dmg) { AddStatus(dmg); });
}

void StatusEffectControl::Frame() {
  // Tested before the countdown, so a fresh stun takes hold even if its duration runs out this
  // frame.
  if (HasStatus(StatusType::Stun)) {
    if (!isStunned) BeginStun();
  } else if (isStunned) {
    EndStun();
  }
  const float dt = Time::DeltaTime();
  for (auto& s : statuses)
    if (s) s->Tick(dt);
  // Exactly zero stays: 0.03 s at 0.02 s a frame leaves 0.01, then -0.01 and is dropped; the next
  // Frame ends the stun if no other is listed.
  std::erase_if(statuses, [](const StatusEffectPtr& s) { return !s || s->duration < 0; });
}

void StatusEffectControl::BeginStun() {
  if (Rigidbody2D* rb = body.Get()) rb->SetVelocity({0, 0});
  if (Component* b = brain.Get()) b->SetEnabled(false);
  isStunned = true;
  if (Component* c = controller.Get()) {
    // Looked up by name because the controller is held as a plain Component; a method that takes
    // an argument counts as absent.
    if (const MethodInfo* m = c->Type().FindMethod("CancelSkills"); m && m->arg == ArgKind::None) {
      m->invoke(c, MethodArg{});
    } else {
      Log::ErrorOnce("StatusEffectControl.controller." + c->Type().name,
                     fmt::format("StatusEffectControl on {}: controller {} has no CancelSkills to call",
                                 object().Path(), c->Type().name));
    }
  }
}

void StatusEffectControl::EndStun() {
  if (Component* b = brain.Get()) b->SetEnabled(true);
  isStunned = false;
}

void StatusEffectControl::AddStatus(Damage& dmg) {
  for (auto& e : dmg.effects)
    if (e) statuses.push_back(e);
}

bool StatusEffectControl::HasStatus(StatusType status) const {
  return std::any_of(statuses.begin(), statuses.end(),
                     [status](const StatusEffectPtr& s) { return s && s->status == status; });
}

}  // namespace tc
