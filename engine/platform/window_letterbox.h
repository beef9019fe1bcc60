#pragma once
// The fixed logical screen fitted into a window of any size, with bars on two sides.
#include "engine/core/math.h"

namespace tc {

/// Where the logical screen sits inside a window's pixels: scaled uniformly to fit, centred.
/// The same fit SDL applies when a renderer has a logical size.
struct WindowLetterbox {
  Vec2 logicalSize;  ///< logical pixels
  float scale = 1;   ///< window pixels per logical pixel
  Vec2 offset;       ///< window pixels from the window's top left to the logical screen's

  /// The fit of `logical` into `window`; sizes in pixels. A degenerate size fits at scale 1.
  static WindowLetterbox Fit(Vec2 window, Vec2 logical);
  /// Window pixels to logical pixels (outside the screen when the point is on a bar).
  Vec2 WindowToLogical(Vec2 windowPoint) const;
  Vec2 LogicalToWindow(Vec2 logicalPoint) const;
  /// A touch position normalised 0..1 over the logical screen, to logical pixels.
  Vec2 NormalizedToLogical(Vec2 normalized) const;
  /// True when a window point falls on the logical screen, not on a bar.
  bool Contains(Vec2 windowPoint) const;
};

}  // namespace tc
