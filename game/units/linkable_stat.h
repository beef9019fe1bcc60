#pragma once
// What bars and counters poll: a current and a maximum value by stat number.
#include "engine/core/component.h"
#include "engine/core/handle.h"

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

/// The LinkableStat a component is, worked out once for each component asked about: displays
/// poll their source every frame, and a cross-cast that fails a step compares type names.
/// Handles are never reused, so the same handle is the same component.
class StatOf {
 public:
  LinkableStat* operator()(Component* c) {
    if (!c) return nullptr;
    if (c->handle() != of_) {
      of_ = c->handle();
      stat_ = dynamic_cast<LinkableStat*>(c);
    }
    return stat_;
  }

 private:
  Handle of_;
  LinkableStat* stat_ = nullptr;
};

}  // namespace tc
