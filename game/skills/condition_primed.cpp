/*
 * Registers the condition; its check and payment are inline in the class.
 */
#include "game/skills/condition_primed.h"

namespace tc {

TC_REGISTER_COMPONENT(ConditionPrimed);

}  // namespace tc
