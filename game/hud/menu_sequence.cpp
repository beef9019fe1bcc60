/*
 * Pushes one opacity to the interface groups of a menu fade, passing over empty references so the
 * remaining groups still change.
 */
#include "game/hud/menu_sequence.h"

namespace tc {

namespace {
void Apply(std::vector<Ref<UIGroup>>& groups, float alpha) {
  for (auto& g : groups)
    if (UIGroup* group = g.Get()) group->SetAlpha(alpha);
}
}  // namespace

void MenuSequence::Reset(bool reverse) { Apply(cGroups, reverse ? endAlpha : startAlpha); }

void MenuSequence::SetAlpha(float alpha) {
  currentAlpha = alpha;
  Apply(cGroups, alpha);
}

}  // namespace tc
