#pragma once
// Timed removal of an object, and its two variants: with a removal effect, and as a real death.
#include "engine/core/component.h"
#include "engine/data/content.h"
#include "game/units/unit_base.h"

namespace tc {

/// Removes its object `autoDestroy` seconds after its first frame (never by itself for 0 or
/// less). `DestroyObject` is what the garbage remover and projectiles call to remove it.
class ObjectRemover : public Component {
  TC_COMPONENT(ObjectRemover, Component)
  float autoDestroy = 0;  // seconds after the first frame; 0 or less: never by itself

  template <class D>
  static void Describe(D& d) {
    d.Field("autoDestroy", &ObjectRemover::autoDestroy);
    d.Method("DestroyObject", &ObjectRemover::DestroyObject);
  }

  /// Schedules the timed removal.
  void FirstFrame() override;
  /// Removes the object at the end of the frame.
  virtual void DestroyObject();
};

/// An `ObjectRemover` that leaves `removalEffect` where the object was.
class ObjectRemoverSpawnEffect : public ObjectRemover {
  TC_COMPONENT(ObjectRemoverSpawnEffect, ObjectRemover)
  AssetRef<ObjectTemplate> removalEffect;

  template <class D>
  static void Describe(D& d) {
    ObjectRemover::Describe(d);
    d.Field("removalEffect", &ObjectRemoverSpawnEffect::removalEffect);
  }

  /// Spawns the effect at the object's position, unrotated, then removes the object.
  void DestroyObject() override;
};

/// An `ObjectRemover` whose time ends in the owner's death rather than a removal, so the
/// owner's own death modifiers do the rest.
class ObjectRemoverDead : public ObjectRemover {
  TC_COMPONENT(ObjectRemoverDead, ObjectRemover)
  Ref<UnitBase> owner;  // looked up in the parents when empty

  template <class D>
  static void Describe(D& d) {
    ObjectRemover::Describe(d);
    d.Field("owner", &ObjectRemoverDead::owner);
  }

  /// Finds the owner, then schedules as any remover.
  void FirstFrame() override;
  /// Kills the owner; removes nothing itself.
  void DestroyObject() override;
};

}  // namespace tc
