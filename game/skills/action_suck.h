#pragma once
// Suction: units of other sides inside an area are pulled towards the action and harmed once.
#include "engine/audio/audio_source.h"
#include "engine/data/content.h"
#include "engine/physics/collider2d.h"
#include "engine/render/particle_system.h"
#include "game/skills/skill_action.h"
#include "game/units/affinity.h"
#include "game/units/damage.h"

namespace tc {

/// For `suckDuration` after `Execute`, every unit of another side inside `suckCollider` takes
/// `damage` once and is pulled every physics step by `suckPower` times its offset to the action.
class ActionSuck : public SkillAction {
  TC_COMPONENT(ActionSuck, SkillAction)
  Ref<Collider2D> suckCollider;  // a trigger on the action's object, enabled only while sucking
  float suckPower = 0;           // newtons per world unit of distance
  bool isActive = false;
  Affinity userAffinity = Affinity::Player;  // from the owning unit
  Damage damage;
  float suckDuration = 0;  // seconds
  Ref<ParticleSystem> suckParticles;
  Ref<AudioSource> soundPlayer;
  AssetRef<AudioClip> soundClip;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("suckCollider", &ActionSuck::suckCollider);
    d.Field("suckPower", &ActionSuck::suckPower);
    d.Field("isActive", &ActionSuck::isActive);
    d.Field("userAffinity", &ActionSuck::userAffinity);
    d.Field("damage", &ActionSuck::damage);
    d.Field("suckDuration", &ActionSuck::suckDuration);
    d.Field("suckParticles", &ActionSuck::suckParticles);
    d.Field("soundPlayer", &ActionSuck::soundPlayer);
    d.Field("soundClip", &ActionSuck::soundClip);
  }

  /// Takes the owning unit's side.
  void FirstFrame() override;
  void TriggerEnter(Collider2D& other) override { Pull(other); }
  void TriggerStay(Collider2D& other) override { Pull(other); }

  /// Area on, effects, completion scheduled.
  void Execute() override;
  /// Area off, packet reset, effects stopped, OnComplete.
  void Complete() override;

 private:
  void Pull(Collider2D& other);
};

/// Spawns nothing: a placeholder action that completes at once.
class ActionSpawnObject : public SkillAction {
  TC_COMPONENT(ActionSpawnObject, SkillAction)
  Ref<SceneObject> spawnPosition;
  AssetRef<ObjectTemplate> spawnedObject;

  template <class D>
  static void Describe(D& d) {
    SkillAction::Describe(d);
    d.Field("spawnPosition", &ActionSpawnObject::spawnPosition);
    d.Field("spawnedObject", &ActionSpawnObject::spawnedObject);
  }

  void Execute() override { Complete(); }
  void Complete() override { OnComplete.Raise(); }
};

}  // namespace tc
