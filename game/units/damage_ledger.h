#pragma once
// A record of what a unit was hurt by: hit points lost per damage source, and the last source.
#include <map>
#include <string>

#include "engine/core/component.h"
#include "game/units/unit_base.h"

namespace tc {

/// Listens to a unit's accepted hits and adds the hit points each took under the name of the
/// object the packet comes from (a projectile, a hitbox, a hazard; "none" when it names nothing).
/// Read by probes and by the run's end report ("what killed the hero").
class DamageLedger : public Component {
  TC_COMPONENT(DamageLedger, Component)
  Ref<UnitBase> target;  // its own unit when empty
  std::map<std::string, float> bySource;  // hit points lost per source name
  std::map<std::string, int> hitsBySource;
  std::string lastSource;  // the source of the latest accepted hit
  // How the unit ended: the source of the killing hit, "none" for a death no hit dealt,
  // "removed" when it was taken away without dying (a pit's garbage remover), empty while it lives.
  std::string endedBy;

  template <class D>
  static void Describe(D& d) {
    d.Field("target", &DamageLedger::target);
    d.Field("bySource", &DamageLedger::bySource);
    d.Field("hitsBySource", &DamageLedger::hitsBySource);
    d.Field("lastSource", &DamageLedger::lastSource);
    d.Field("endedBy", &DamageLedger::endedBy);
  }

  /// Takes its own unit when none is set and listens to its hits.
  void FirstFrame() override;

 private:
  bool killingHit_ = false;  // the latest hit took the unit's last hit points
};

}  // namespace tc
