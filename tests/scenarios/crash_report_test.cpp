// A fatal signal leaves what is needed to reproduce the run in the log: seed, frame, scene and a
// stack trace, and the process still ends by that signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "app/crash_report.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

struct Crash {
  int sig;
  const char* name;
};

class FatalSignal : public ::testing::TestWithParam<Crash> {};

TEST_P(FatalSignal, WritesSeedFrameSceneAndAStackToTheLog) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  // The signal ends the process that raises it, so a forked child does the crashing while the
  // parent goes on as the test and reads the child's stderr through the pipe.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    // Seed, frame and scene get values the parent can look for word for word in the fatal line.
    tc::Random::Seed(77);
    tc::Time::frameCount = 1234;
    tc::World world;
    world.SetSceneLoader([](tc::World&, const std::string&) { return true; });
    world.LoadSceneNow("Crash Site");
    tc::InstallCrashReport();
    ::raise(GetParam().sig);
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[4096];
  // Reading comes before waitpid: a child blocked on a full pipe would never end. The loop stops
  // once no write end is left open.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Death by signal makes WIFEXITED false. If raise returned, the child would reach _exit(0) and
  // fail this check.
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the process must still fail";
  EXPECT_NE(text.find(std::string("[fatal] ") + GetParam().name + ": seed 77, frame 1234, scene 'Crash Site'"), std::string::npos)
      << text;
  EXPECT_NE(text.find("[fatal] stack:\n"), std::string::npos) << text;
  // The header is 15 characters long, so at least 6 more must follow it.
  EXPECT_GT(text.size(), text.find("[fatal] stack:\n") + 20) << "no stack frames: " << text;
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal,
                         ::testing::Values(Crash{SIGSEGV, "SIGSEGV"}, Crash{SIGABRT, "SIGABRT"},
                                           Crash{SIGFPE, "SIGFPE"}),
                         [](const ::testing::TestParamInfo<Crash>& p) { return std::string(p.param.name); });

}  // namespace
