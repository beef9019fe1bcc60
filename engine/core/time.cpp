/*
 * Holds the process-wide frame clock that the world's loop advances, and puts it back to its
 * starting values.
 */
#include "engine/core/time.h"

namespace tc {

float Time::frameTime = 0;
float Time::realFrameTime = 0;
float Time::timeScale = 1;
double Time::time = 0;
double Time::realTime = 0;
long Time::frameCount = 0;
bool Time::inPhysicsStep = false;

void Time::Reset() {
  frameTime = 0;
  realFrameTime = 0;
  timeScale = 1;
  time = 0;
  realTime = 0;
  frameCount = 0;
  inPhysicsStep = false;
}

}  // namespace tc
