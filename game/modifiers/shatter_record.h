#pragma once
// A tally of what the sprite shatterers of a world have broken, for the run summary.
#include "engine/core/world.h"

namespace tc {

/// Counts explosions, fragments, and fragments the add-ons turned into units.
class ShatterRecord : public WorldSystem {
 public:
  explicit ShatterRecord(World&) {}
  int explosions = 0;
  int fragments = 0;
  int fragmentUnits = 0;
};

}  // namespace tc
