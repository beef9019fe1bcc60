/*
 * Gives the launch options their defaults; where 0 is a real stage or level, -1 stands for not
 * asked.
 */
#include "engine/core/launch_options.h"

namespace tc {

bool LaunchOptions::autopilot = false;
bool LaunchOptions::playAgain = false;
std::string LaunchOptions::area;
int LaunchOptions::stage = 0;
int LaunchOptions::arenaStage = -1;
bool LaunchOptions::arenaFreeDuel = false;
int LaunchOptions::arenaFighter = 0;
bool LaunchOptions::arenaAi = false;
int LaunchOptions::arenaLevel = 1;
int LaunchOptions::arenaOpponentLevel = -1;

}  // namespace tc
