/*
 * Runs four set-ups one after another in a single FirstFrame, so their order does not depend on
 * component order.
 */
#include "game/build/start_in_order.h"

namespace tc {

TC_REGISTER_COMPONENT(StartInOrder);

void StartInOrder::FirstFrame() {
  if (PlayerUpgrader* u = upgrade.Get()) u->Setup();
  if (ObjectBarDisplay* bar = hpBar.Get()) bar->Setup();
  if (ObjectBarDisplay* bar = enBar.Get()) bar->Setup();
  if (PlayerControllerProxy* proxy = controllerProxy.Get()) proxy->Setup();
}

}  // namespace tc
