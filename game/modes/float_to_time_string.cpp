#include "game/modes/float_to_time_string.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace tc {

std::string FloatToTimeString::Convert(float num) {
  if (!std::isfinite(num)) return "0:00.00";
  // Work in whole hundredths: splitting first and rounding the seconds afterwards would show
  // "0:60.00" for 59.999 and "0:010.00" for 9.996.
  const double hundredthsTotal = std::round(std::fabs(static_cast<double>(num)) * 100.0);
  const int64_t hundredths = static_cast<int64_t>(std::min(hundredthsTotal, 9.0e15));
  const int64_t minutes = hundredths / 6000;
  const int64_t secondsInHundredths = hundredths % 6000;
  return fmt::format("{}{}:{:02}.{:02}", num < 0 && hundredths > 0 ? "-" : "", minutes, secondsInHundredths / 100,
                     secondsInHundredths % 100);
}

}  // namespace tc
