#pragma once
// What the enemy brains share: the run's hero, the pause test and the distance to the target.
#include "engine/core/component.h"
#include "game/units/unit_base.h"

namespace tc {

/// The run master's hero, or null.
UnitBase* RunHero();
/// The unit of the root object named "Player", or null.
UnitBase* PlayerByName(const Component& brain);
/// True when the brain should do nothing this frame: the run is paused or the target is gone.
bool BrainIdle(const UnitBase* target);
/// Straight-line distance in the plane between the brain's object and the target, world units.
float BrainDistance(const Component& brain, const UnitBase& target);
/// Switches `brain` off when `user` dies.
void DisableOnDeath(Component& brain, UnitBase* user);

}  // namespace tc
