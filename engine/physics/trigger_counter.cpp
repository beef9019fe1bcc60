/*
 * Adds one to the matching public counter for each contact callback the component receives.
 */
#include "engine/physics/trigger_counter.h"

namespace tc {

void TriggerCounter::TriggerEnter(Collider2D&) { ++enters; }
void TriggerCounter::TriggerExit(Collider2D&) { ++exits; }
void TriggerCounter::CollisionEnter(Collision2D&) { ++collisions; }

TC_REGISTER_COMPONENT(TriggerCounter);

}  // namespace tc
