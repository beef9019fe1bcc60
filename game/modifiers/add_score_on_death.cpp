/*
 * Forwards a unit's death to the run master as a kill report, through a listener added on the
 * first frame.
 */
#include "game/modifiers/add_score_on_death.h"

#include "engine/core/log.h"
#include "game/modes/game_master.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(AddScoreOnDeath);

void AddScoreOnDeath::FirstFrame() {
  if (!target) target = NearestUnit(*this);
  if (!target) {
    Log::Warning("Add score not attached to basic unit");
    return;
  }
  target->OnDeath.Add(this, [this] { Death(); });
}

void AddScoreOnDeath::Death() {
  // The fields are read at death, so values changed since the first frame are the ones reported.
  if (GameMaster* master = GameMaster::instance.Get()) master->ReportKill(isKill, scoreAmount, type, enemyName);
}

}  // namespace tc
