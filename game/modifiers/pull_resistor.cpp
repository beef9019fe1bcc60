/*
 * Damps excessive speed after a hit by switching its own frame updates on and off. A hit enables
 * the component and schedules `Disable`; `Frame` then eases each axis toward its bound until that
 * call arrives or the unit dies.
 */
#include "game/modifiers/pull_resistor.h"

#include <cmath>

#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(PullResistor);

void PullResistor::Created() {
  if (!target) target = GetComponent<UnitBase>();
  if (!body) body = GetComponent<Rigidbody2D>();
}

void PullResistor::FirstFrame() {
  if (UnitBase* u = target.Get()) {
    u->OnTakeDamage.Add(this, [this](Damage&) { Enable(); });
    u->OnDeath.Add(this, [this] { Dead(); });
  }
  SetEnabled(false);
  dead = false;
}

// Hits at 0 and 0.3 s leave endings at 0.5 and 0.8 s, so a hit at 0.6 s works only until 0.8 s.
void PullResistor::Enable() {
  SetEnabled(true);
  // Not cancelled by later hits: the earliest pending disabling ends the active period.
  Schedule("Disable", kActiveTime);
}

void PullResistor::Dead() {
  dead = true;
  if (Rigidbody2D* b = body.Get()) b->mass = 1;
}

namespace {
float Pull(float speed, float bound) {
  if (std::fabs(speed) <= bound) return speed;
  const float toward = speed > 0 ? bound : -bound;
  // Speed 10 with bound 5 and a 0.01 s frame loses a fifth of the excess and becomes 9.
  return speed + (toward - speed) * PullResistor::kPullRate * Time::frameTime;
}
}  // namespace

void PullResistor::Frame() {
  Rigidbody2D* b = body.Get();
  if (dead || !b) return;
  const Vec2 v = b->velocity();
  const Vec2 pulled{Pull(v.x, speedBound.x), Pull(v.y, speedBound.y)};
  if (!(pulled == v)) b->SetVelocity(pulled);
}

}  // namespace tc
