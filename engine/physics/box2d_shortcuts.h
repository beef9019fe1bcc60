#pragma once
// Quick answers that stand in front of Box2D's time-of-impact search (b2TimeOfImpact) where the
// two shapes plainly stay apart through the step, and of its overlap test (b2TestOverlap) where
// one shape's core lies deep inside the other's, the two lie plainly apart, a circle lies plainly
// within or beyond reach of the other shape, or two polygons plainly overlap or are plainly
// separated along a side's normal; the answers are the library's own.

namespace tc {

/// On unless turned off; off sends every call straight to the library (tests compare the two).
bool Box2DShortcutsEnabled();
void SetBox2DShortcutsEnabled(bool on);

}  // namespace tc
