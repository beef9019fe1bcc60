// The game never reads Box2D's step profile, yet Box2D times every step and every island of it
// with the system clock: a tenth of a headless run went to reading the clock. This program's
// own definitions stand in for the library's (the dynamic linker takes the program's first), so
// the profile reads zero here. Benchmarks and tests keep the library's timers.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
