#pragma once
// A quick answer that stands in front of Box2D's time-of-impact search (b2TimeOfImpact) where
// the two shapes plainly stay apart through the step; the answer is the library's own.

namespace tc {

/// On unless turned off; off sends every call straight to the library (tests compare the two).
bool Box2DShortcutsEnabled();
void SetBox2DShortcutsEnabled(bool on);

}  // namespace tc
