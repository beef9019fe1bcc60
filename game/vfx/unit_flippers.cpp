#include "game/vfx/unit_flippers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(PlayerFlipper);
TC_REGISTER_COMPONENT(EnemyFlipper);

namespace {

// An art drawn edge-on vanishes for a frame; the turn never draws it thinner than this.
constexpr float kThinnest = 0.15f;

}  // namespace

void UnitArtTurner::FirstFrame() {
  Ref<UnitBase>& field = UnitField();
  if (!field) field = GetComponentInParent<UnitBase>();
  UnitBase* unit = field.Get();
  unit_ = unit;
  if (!unit) return;
  facingRight_ = unit->object().localScale().x >= 0;
  if (SceneObject* a = art.Get()) artScaleX_ = a->localScale().x;
  unit->OnFlip.Add(this, [this] { Flipped(); });
}

void UnitArtTurner::Flipped() {
  UnitBase* unit = unit_.Get();
  if (!unit) return;
  const bool right = unit->object().localScale().x >= 0;
  if (right == facingRight_) return;  // a Flip to the facing it already had
  facingRight_ = right;
  // The unit was mirrored as a whole: mirroring the art's share of the turn keeps the
  // drawing where it was, and Frame carries it on to the new facing.
  progress_ = turnTime > 0 ? -progress_ : 1;
  Show();
}

void UnitArtTurner::Frame() {
  if (progress_ >= 1) return;
  const float dt = Time::frameTime;
  progress_ = std::min(1.0f, progress_ + 2 * dt / std::max(turnTime, 1e-4f));
  Show();
}

void UnitArtTurner::Show() {
  SceneObject* a = art.Get();
  if (!a) return;
  float shown = progress_;
  if (std::fabs(shown) < kThinnest) shown = shown < 0 ? -kThinnest : kThinnest;
  Vec3 s = a->localScale();
  s.x = artScaleX_ * shown;
  a->SetLocalScale(s);
}

}  // namespace tc
