#pragma once
// The turn of a unit's drawing when the unit changes facing.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/units/unit_base.h"

namespace tc {

/// A facing change mirrors the whole unit at once (UnitBase::Flip), hitboxes included. This
/// mirrors only the art back at the moment of the flip and then eases it over `turnTime`
/// seconds through edge-on to the new facing, so a turn reads as a turn instead of a pop. Who
/// decides the facing (the hero's controller, FlipToNearestTarget, a brain) is not its
/// business: it hears OnFlip and acts only when the facing really changed.
class UnitArtTurner : public Component {
  TC_COMPONENT(UnitArtTurner, Component)
  Ref<SceneObject> art;   // the drawn part of the unit; nothing turns without it
  float turnTime = 0.12f;  // seconds from one facing to the other

  template <class D>
  static void Describe(D& d) {
    d.Field("art", &UnitArtTurner::art);
    d.Field("turnTime", &UnitArtTurner::turnTime);
  }

  /// Finds the unit when its field is empty and starts listening to its flips.
  void FirstFrame() override;
  /// Eases the art toward its facing.
  void Frame() override;
  /// Where the turn is: -1 just flipped (the art still shows the old facing), 1 done.
  float TurnProgress() const { return progress_; }

 protected:
  /// The subclass's field naming the unit.
  virtual Ref<UnitBase>& UnitField() = 0;

 private:
  void Flipped();
  void Show();
  Ref<UnitBase> unit_;
  float artScaleX_ = 1;  // the art's own x scale, kept through turns
  float progress_ = 1;
  bool facingRight_ = true;
};

/// The runner hero's turn.
class PlayerFlipper : public UnitArtTurner {
  TC_COMPONENT(PlayerFlipper, UnitArtTurner)
  Ref<UnitBase> player;  // the nearest unit when empty

  template <class D>
  static void Describe(D& d) {
    UnitArtTurner::Describe(d);
    d.Field("player", &PlayerFlipper::player);
  }

 protected:
  Ref<UnitBase>& UnitField() override { return player; }
};

/// An enemy's turn.
class EnemyFlipper : public UnitArtTurner {
  TC_COMPONENT(EnemyFlipper, UnitArtTurner)
  Ref<UnitBase> target;  // the nearest unit when empty

  template <class D>
  static void Describe(D& d) {
    UnitArtTurner::Describe(d);
    d.Field("target", &EnemyFlipper::target);
  }

 protected:
  Ref<UnitBase>& UnitField() override { return target; }
};

}  // namespace tc
