#include "app/crash_report.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace tc {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gPrevious[sizeof(kSignals) / sizeof(kSignals[0])];

// Only write(2) and fixed buffers from here on: the heap may be what broke.
void Put(const char* text) {
  ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void PutNumber(unsigned long long n) {
  char digits[24];
  int i = sizeof digits - 1;
  digits[i] = 0;
  do {
    digits[--i] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n && i > 0);
  Put(digits + i);
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
  Put("[fatal] ");
  Put(SignalName(sig));
  Put(": seed ");
  PutNumber(Random::CurrentSeed());
  Put(", frame ");
  PutNumber(static_cast<unsigned long long>(Time::frameCount < 0 ? 0 : Time::frameCount));
  Put(", scene '");
  if (World* w = World::CurrentOrNull()) Put(w->sceneName().c_str());
  Put("'\n[fatal] stack:\n");
  void* frames[64];
  int n = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, n, STDERR_FILENO);
  // Then what was there before, or the default: the process ends as the signal says.
  for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
    if (kSignals[i] != sig) continue;
    const struct sigaction& prev = gPrevious[i];
    if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
      prev.sa_sigaction(sig, info, context);
    } else if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN &&
               prev.sa_handler) {
      prev.sa_handler(sig);
    }
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void InstallCrashReport() {
  // backtrace() loads its unwinder on first use; do that now, not inside the handler.
  void* warm[1];
  ::backtrace(warm, 1);
  // The handler must run even when the stack itself overflowed.
  static char altStack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  ::sigaltstack(&ss, nullptr);
  for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
    struct sigaction sa{};
    sa.sa_sigaction = OnFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    ::sigaction(kSignals[i], &sa, &gPrevious[i]);
  }
}

}  // namespace tc
