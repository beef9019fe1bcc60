#pragma once
// Quick answers that stand in front of Box2D's time-of-impact search (b2TimeOfImpact) where the
// two shapes plainly stay apart through the step, and of its overlap test (b2TestOverlap) where
// one shape's core lies deep inside the other's, the two lie plainly apart, a circle lies plainly
// within or beyond reach of the other shape, or two polygons plainly overlap or are plainly
// separated along a side's normal; the answers are the library's own.
// And in front of the broad phase's AddPair: pairs that may never touch are turned away before
// the library walks a contact list for them.
#include <cstdint>

namespace tc {

/// On unless turned off; off sends every call straight to the library (tests compare the two).
bool Box2DShortcutsEnabled();
void SetBox2DShortcutsEnabled(bool on);
/// Pairs the broad phase offered that were turned away before the library's contact search
/// (diagnostics and tests).
uint64_t Box2DPairsTurnedAway();

}  // namespace tc
