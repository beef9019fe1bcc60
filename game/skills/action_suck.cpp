/*
 * Draws in and harms units of other sides while isActive is set. Execute opens the area and
 * schedules Complete, which closes it; trigger callbacks in between go to Pull.
 */
#include "game/skills/action_suck.h"

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionSuck);
TC_REGISTER_COMPONENT(ActionSpawnObject);

void ActionSuck::FirstFrame() {
  if (UnitBase* owner = GetComponentInParent<UnitBase>()) userAffinity = owner->affinity;
  damage.dealer = &object();
}

void ActionSuck::Execute() {
  isActive = true;
  if (Collider2D* c = suckCollider.Get()) c->SetEnabled(true);
  if (ParticleSystem* p = suckParticles.Get()) p->Play();
  if (AudioSource* player = soundPlayer.Get(); player && soundClip) player->PlayOneShot(soundClip);
  Schedule("Complete", suckDuration);
}

void ActionSuck::Complete() {
  isActive = false;
  if (Collider2D* c = suckCollider.Get()) c->SetEnabled(false);
  // Lets the next use harm the same units again.
  damage.Reset();
  if (ParticleSystem* p = suckParticles.Get()) p->Stop();
  OnComplete.Raise();
}

void ActionSuck::Pull(Collider2D& other) {
  if (!isActive) return;
  UnitBase* unit = other.object().GetComponentInParent<UnitBase>();
  if (!unit || unit->affinity == userAffinity) return;
  // Called on every callback; the packet limits the harm to once per use, while the force below is
  // added each time.
  damage.Apply(*unit);
  if (Rigidbody2D* body = other.object().GetComponentInParent<Rigidbody2D>()) {
    const Vec3 to = object().position() - other.object().position();
    // The pull grows with distance: a suckPower of 10 and an offset of (3, 0) give a force of (30,
    // 0).
    body->AddForce(Vec2{to.x, to.y} * suckPower);
  }
}

}  // namespace tc
