/*
 * Registers the action as a component; its methods are inline.
 */
#include "game/skills/action_grab_throw.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionGrabThrow);

}  // namespace tc
