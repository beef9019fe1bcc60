#pragma once
// What a display of one polled stat offers to whoever links it.

namespace tc {

/// A display that shows a value of a linked stat; `Setup` measures it and links it to its source.
class StatDisplayer {
 public:
  virtual ~StatDisplayer() = default;
  /// Shows `value`.
  virtual void DisplayStat(float value) = 0;
  /// Measures the display, links its source and rebuilds what depends on the source's maximum.
  virtual void Setup() = 0;
};

}  // namespace tc
