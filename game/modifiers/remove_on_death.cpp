/*
 * Replaces a dead unit's object with its removal effects. Death leads to `DelayedRemove` directly
 * or through a scheduled call by name, with an optional layer change for the wait. The effects
 * then inherit the object's motion and get their own push.
 */
#include "game/modifiers/remove_on_death.h"

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(RemoveOnDeath);

void RemoveOnDeath::FirstFrame() {
  if (!user) user = NearestUnit(*this);
  if (user) user->OnDeath.Add(this, [this] { Death(); });
}

void RemoveOnDeath::Death() {
  if (deathDelay <= 0) return DelayedRemove();
  if (!layerWhileDying.empty()) {
    const int layer = ProjectSettings::Current().LayerIndex(layerWhileDying);
    // A negative index means the layer is unknown: the object keeps its layer, the error is
    // logged, and the removal still goes ahead.
    if (layer >= 0) object().layer = layer;
    else Log::ErrorOnce("dying-layer:" + layerWhileDying, object().Path() + ": RemoveOnDeath has no layer '" + layerWhileDying + "'");
  }
  Schedule("DelayedRemove", deathDelay);
}

void RemoveOnDeath::DelayedRemove() {
  // Read before marking: a component marked for removal is no longer found on its object.
  Rigidbody2D* ownBody = GetComponent<Rigidbody2D>();
  // Only marked now: the object answers for its position and velocity until the frame ends.
  world().Destroy(&object());
  SceneObject* marker = effectPosition.Get();
  // Without a marker, effects appear at the object's position but unrotated, whatever its own
  // rotation.
  const Vec3 where = marker ? marker->position() : object().position();
  const float rotation = marker ? marker->rotation() : 0.0f;
  for (const AssetRef<ObjectTemplate>& effect : removalEffects) {
    SceneObject* spawned = Instantiate(effect, where, rotation);
    // An effect still spawns when either side lacks a rigid body; it just gets no velocity or
    // impulse.
    if (!spawned || !ownBody) continue;
    Rigidbody2D* body = spawned->GetComponent<Rigidbody2D>();
    if (!body) continue;
    body->SetVelocity(ownBody->velocity());
    Vec2 impulse = addForce;
    // Drawn anew for each effect, so several pieces of debris fly apart.
    if (randomForce)
      impulse = {Random::Range(addForce.x, addForceRandom.x), Random::Range(addForce.y, addForceRandom.y)};
    body->AddForce(impulse, ForceMode2D::Impulse);
    body->AddTorque(addTorque, ForceMode2D::Impulse);
  }
}

}  // namespace tc
