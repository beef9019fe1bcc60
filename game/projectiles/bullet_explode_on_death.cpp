#include "game/projectiles/bullet_explode_on_death.h"

#include "engine/core/scene_object.h"

namespace tc {

TC_REGISTER_COMPONENT(BulletExplodeOnDeath);

void BulletExplodeOnDeath::FirstFrame() {
  if (!user) user = GetComponent<UnitBase>();
  if (!bullet) bullet = GetComponent<Bullet>();
  if (!user) return;
  user->OnDeath.Add(this, [this] {
    if (delay > 0)
      Schedule("Explode", delay);
    else
      Explode();
  });
}

void BulletExplodeOnDeath::Explode() {
  Bullet* b = bullet.Get();
  if (!b) return;
  b->SetEnabled(true);
  // A projectile that was disabled until now never had a first frame to name its source.
  if (!b->damage.source) b->damage.source = &b->object();
  b->TriggerContact(nullptr);
}

}  // namespace tc
