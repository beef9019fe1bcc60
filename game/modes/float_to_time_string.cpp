#include "game/modes/float_to_time_string.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace tc {

std::string FloatToTimeString::Convert(float num) {
  if (!std::isfinite(num)) return "0:00.00";
  // Work in whole hundredths: splitting first and rounding the seconds afterwards would show
  // "0:60.00" for 59.999 and "0:010.00" for 9.996.
  const double hundredthsTotal = std::round(std::fabs(static_cast<double>(num)) * 100.0);
  const int64_t hundredths = static_cast<int64_t>(std::min(hundredthsTotal, 9.0e15));
  const int64_t minutes = hundredths / 6000;
  const int64_t secondsInHundredths = hundredths % 6000;
  // The run's clock is written every frame: put together by hand, not through a formatter.
  std::string out = num < 0 && hundredths > 0 ? "-" : "";
  out += std::to_string(minutes);
  const int seconds = static_cast<int>(secondsInHundredths / 100), cents = static_cast<int>(secondsInHundredths % 100);
  const char tail[6] = {':', static_cast<char>('0' + seconds / 10), static_cast<char>('0' + seconds % 10), '.',
                        static_cast<char>('0' + cents / 10), static_cast<char>('0' + cents % 10)};
  out.append(tail, sizeof tail);
  return out;
}

}  // namespace tc
