/*
 * Registers UIGroup and limits its opacity on reading, since `alpha` can be set directly.
 */
#include "engine/ui/ui_group.h"

#include "engine/core/math.h"

namespace tc {

TC_REGISTER_COMPONENT(UIGroup);

float UIGroup::EffectiveAlpha() const { return Clamp01(alpha); }

}  // namespace tc
