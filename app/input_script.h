#pragma once
// Timed input for headless runs: key presses, pointer taps, button presses and bound calls.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace tc {

class World;

/// Where scripted key and pointer events go; the app installs the input service's handler.
struct InputHooks {
  using Handler = std::function<void(World&, const std::string& kind, const Json& event)>;
  static void Set(Handler handler);
  static void Fire(World& world, const std::string& kind, const Json& event);
};

/// A list of timed events read from a JSON file and replayed frame by frame.
class InputScript {
 public:
  /// Reads the file; false with every problem in `error` (file, index, what).
  bool Load(const std::string& path, std::string& error);
  /// Reads events already parsed; `pointer` is where they sit in `source` ("/input").
  bool LoadJson(const Json& events, const std::string& source, std::string& error, const std::string& pointer = "");
  /// Applies every event due by `realSeconds` since the start of the run.
  void Apply(World& world, double realSeconds, long frame);
  bool done() const { return next_ >= events_.size(); }
  /// Hears each event as it fires, with "frame" set to the frame it fired at (recordings).
  std::function<void(const Json& event)> onFire;
  /// A "press" found no enabled button at its path; the run stops with this message.
  const std::string& failure() const { return failure_; }

 private:
  struct Event {
    double at = 0;  // seconds of real time from the start
    long frame = -1;
    std::string kind;  // "call", "key", "pointer", "tap", "press"
    Json data;
  };
  void Fire(World& world, const Event& e);
  void Press(World& world, const std::string& path);
  std::vector<Event> events_;
  size_t next_ = 0;
  long frame_ = 0;
  std::string source_;
  std::string failure_;
};

}  // namespace tc
