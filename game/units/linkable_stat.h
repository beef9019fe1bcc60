#pragma once
// What bars and counters poll: a current and a maximum value by stat number.

namespace tc {

/// A source of one or more stats for displays; bars hold a reference and poll it.
class LinkableStat {
 public:
  virtual ~LinkableStat() = default;
  /// The current value of stat `statId`.
  virtual float GetStat(int statId) = 0;
  /// The maximum value of stat `statId`.
  virtual float GetMaxStat(int statId) = 0;
};

}  // namespace tc
