#pragma once
// Minutes-and-seconds text of a time, for the heads-up display and the game-over panel.
#include <string>

namespace tc {

/// Turns seconds into "M:SS.hh" ("1:15.50", "0:05.25").
struct FloatToTimeString {
  /// Rounds to hundredths first, so 59.999 reads "1:00.00" and 9.996 reads "0:10.00".
  static std::string Convert(float num);
};

}  // namespace tc
