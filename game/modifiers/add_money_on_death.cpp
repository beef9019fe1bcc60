/*
 * Subscribes to a unit's death on the first frame and pays the run master's credits when it fires.
 */
#include "game/modifiers/add_money_on_death.h"

#include "engine/core/log.h"
#include "game/modes/game_master.h"
#include "game/modifiers/unit_lookup.h"

namespace tc {

TC_REGISTER_COMPONENT(AddMoneyOnDeath);

void AddMoneyOnDeath::FirstFrame() {
  if (!target) target = NearestUnit(*this);
  if (!target) {
    Log::Warning("Add money not attached to basic unit");
    return;
  }
  target->OnDeath.Add(this, [this] { Death(); });
}

void AddMoneyOnDeath::Death() {
  // Without a run master at that moment, nothing is paid.
  if (GameMaster* master = GameMaster::instance.Get()) master->AddCredits(moneyAmount);
}

}  // namespace tc
