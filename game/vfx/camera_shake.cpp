/*
 * Turns shake requests into a camera draw offset. Callers go through the static Shake, which finds
 * the registered shaker; each frame that shaker samples smooth noise, scales it by the trauma and
 * lets the trauma decay. The two smaller components feed it, one by distance at spawn and one by
 * damage taken.
 */
#include "game/vfx/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/player_settings.h"
#include "engine/render/camera.h"
#include "game/units/damage.h"
#include "game/units/unit_base.h"

namespace tc {

TC_REGISTER_COMPONENT(CameraShake);
TC_REGISTER_COMPONENT(ShakeOnSpawn);
TC_REGISTER_COMPONENT(ShakeOnHit);

Ref<CameraShake> CameraShake::instance;

namespace {

// A value from -1 to 1 for each whole cell, the same on every machine.
float CellValue(int64_t cell, uint32_t axis) {
  uint64_t z = static_cast<uint64_t>(cell) * 0x9E3779B97F4A7C15ull + axis * 0xD1B54A32D192ED03ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits, 0 to 2^24 - 1, divided by 2^23 give 0 to just under 2, hence -1 to just under
  // 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 23) - 1;
}

// Smooth noise: cell values eased into each other, so the view sways instead of jittering.
float Noise(float at, uint32_t axis) {
  const float cell = std::floor(at);
  const float t = at - cell;
  const float ease = t * t * (3 - 2 * t);
  const auto i = static_cast<int64_t>(cell);
  return CellValue(i, axis) + (CellValue(i + 1, axis) - CellValue(i, axis)) * ease;
}

}  // namespace

void CameraShake::Created() { instance = this; }

void CameraShake::Destroyed() {
  // A shaker created later may have taken the slot and must keep it.
  if (instance.Get() == this) instance = nullptr;
  if (Camera* c = cam.Get()) c->drawOffset = {};
}

void CameraShake::FirstFrame() {
  if (!cam) cam = GetComponent<Camera>();
}

void CameraShake::AddTrauma(float amount) {
  // Written as a negation so that NaN is refused too.
  if (!(amount > 0)) return;
  trauma = std::min(1.0f, trauma + amount);
}

void CameraShake::Shake(float amount) {
  if (CameraShake* s = instance.Get(); s && s->IsActiveAndEnabled()) s->AddTrauma(amount);
}

void CameraShake::Frame() {
  const float dt = Time::frameTime;
  const bool reduced = PlayerSettings::Current().reducedMotion;
  if (trauma > 0) {
    phase_ += frequency * (reduced ? reducedFrequency : 1) * dt;
    // Squared, so small shakes stay faint: at trauma 0.5 the default 0.45 units shrink to 0.1125.
    const float size = maxOffset * trauma * trauma * (reduced ? reducedScale : 1);
    // The view only rises, so nothing below the followed floor ever comes into view.
    offset_ = {size * Noise(phase_, 0), size * std::fabs(Noise(phase_, 1))};
    trauma = std::max(0.0f, trauma - decay * dt);
  } else {
    offset_ = {};
  }
  if (Camera* c = cam.Get()) c->drawOffset = offset_;
}

void ShakeOnSpawn::FirstFrame() {
  CameraShake* shaker = CameraShake::instance.Get();
  if (!shaker) return;
  const float distance = Vec2::Distance(shaker->object().position().xy(), object().position().xy());
  // With falloff 30, a distance of 15 halves the shake; a falloff of 0 or less means no fading.
  const float share = falloff > 0 ? std::clamp(1 - distance / falloff, 0.0f, 1.0f) : 1;
  CameraShake::Shake(amount * share);
}

void ShakeOnHit::FirstFrame() {
  UnitBase* unit = GetComponentInParent<UnitBase>();
  if (!unit) return;
  unit->OnTakeDamage.Add(this, [this](Damage& d) {
    if (d.damage < minDamage) return;
    // By default 50 damage adds 0.4 trauma, and the cap of 0.7 is reached at 87.5.
    CameraShake::Shake(std::min(maxAmount, d.damage * amountPerDamage));
  });
}

}  // namespace tc
