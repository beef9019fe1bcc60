#include "engine/core/launch_options.h"

namespace tc {

bool LaunchOptions::autopilot = false;
bool LaunchOptions::playAgain = false;
std::string LaunchOptions::area;
int LaunchOptions::stage = 0;

}  // namespace tc
