#include "game/battlehud/reddenator.h"

#include "engine/core/log.h"
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/platform/player_settings.h"
#include "engine/ui/ui_group.h"
#include "game/units/linkable_stat.h"

namespace tc {

TC_REGISTER_COMPONENT(Reddenator);

namespace {
// Strongest opacity of the red edge while the player asked for reduced flashes.
constexpr float kReducedMotionAlpha = 0.4f;
}  // namespace

void Reddenator::FirstFrame() {
  if (SceneObject* o = linkObject.Get())
    linkTarget = dynamic_cast<Component*>(o->GetComponent<LinkableStat>());
  else if (linkTarget && !dynamic_cast<LinkableStat*>(linkTarget.Get()))
    linkTarget = dynamic_cast<Component*>(linkTarget->object().GetComponent<LinkableStat>());
  if (!linkTarget) Log::Info("{} has no link target!", object().name);
}

float Reddenator::AlphaFor(float r) const {
  if (r >= startAlphaing) return 0;
  // Equal thresholds make the overlay a switch rather than a ramp.
  if (startAlphaing <= stopAlphaing) return 1;
  return Clamp01(1 - (r - stopAlphaing) / (startAlphaing - stopAlphaing));
}

void Reddenator::Frame() {
  LinkableStat* source = source_(linkTarget.Get());
  if (!source) return;
  float max = source->GetMaxStat(linkId);
  // A source with no maximum has nothing to lose; the overlay stays clear.
  float r = max > 0 ? source->GetStat(linkId) / max : 1;
  // Reduced flashes: the red edge shows, but never at full strength.
  const float cap = PlayerSettings::Current().reducedMotion ? kReducedMotionAlpha : 1.0f;
  if (UIGroup* g = grp.Get()) g->SetAlpha(std::min(AlphaFor(r), cap));
}

}  // namespace tc
