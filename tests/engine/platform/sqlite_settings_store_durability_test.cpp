// A save cut short by the process dying leaves the previous save or the new one, whole: a child
// process saves generation after generation and is killed at random moments, and each time the
// file must open cleanly with every key from one and the same save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/sqlite_settings_store.h"
#include "tests/engine/platform/settings_test_support.h"

namespace tc {
namespace {

using test::Key;
using test::kKeys;

constexpr int kRounds = 150;
constexpr unsigned kSeed = 0x7c1a3du;
constexpr int kMaxKillDelayUs = 30000;

std::string Label(int generation) { return "gen-" + std::to_string(generation); }

void Report(int fd, int value) {
  // Four bytes to a pipe arrive whole or not at all.
  [[maybe_unused]] ssize_t written = ::write(fd, &value, sizeof value);
}

// The child: continues from the generation on file and saves one after another until killed,
// reporting each save that Flush() called durable; a negative report is a failed save.
[[noreturn]] void SaveUntilKilled(const std::string& path, int reportFd) {
  SqliteSettingsStore store(path);
  if (!store.persistent()) {
    Report(reportFd, -1);
    ::_exit(1);
  }
  for (int generation = store.GetInt("k0", 0) + 1;; ++generation) {
    for (int i = 0; i < kKeys; ++i) store.SetInt(Key(i), generation);
    store.SetString("label", Label(generation));
    if (!store.Flush()) {
      Report(reportFd, -generation);
      ::_exit(2);
    }
    Report(reportFd, generation);
  }
}

TEST(SqliteSettingsStoreDurability, KilledSavesLeaveOneWholeGeneration) {
  test::TempDir dir;
  const std::string path = dir.File("settings.db");
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> killDelayUs(0, kMaxKillDelayUs);
  int onFile = 0;  // the generation the last reopen found; 0 before the first save

  for (int round = 0; round < kRounds; ++round) {
    const int delayUs = killDelayUs(random);
    SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delayUs) + " us, seed " +
                 std::to_string(kSeed));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // No connection is open here: the child must not inherit one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveUntilKilled(path, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    ::usleep(static_cast<useconds_t>(delayUs));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

    int acknowledged = onFile;
    bool saveFailed = false;
    for (int value; ::read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);) {
      if (value < 0) saveFailed = true;
      acknowledged = std::max(acknowledged, value);
    }
    ::close(pipeFds[0]);
    ASSERT_FALSE(saveFailed) << "the child's store failed a save or could not open the file";
    ASSERT_TRUE(killed) << "the child ended by itself, status " << status;

    LogCapture log;
    SqliteSettingsStore store(path);
    ASSERT_TRUE(store.persistent()) << log.Text();
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << "a killed save was taken for damage: " << log.Text();
    for (auto& name : dir.Names()) ASSERT_EQ(name.find("corrupt"), std::string::npos) << name;

    const int generation = store.GetInt("k0", 0);
    for (int i = 0; i < kKeys; ++i)
      ASSERT_EQ(store.GetInt(Key(i), 0), generation) << "key " << Key(i) << " is from another save";
    ASSERT_EQ(store.GetString("label", Label(0)), Label(generation));
    ASSERT_GE(generation, onFile) << "an older save came back";
    // Every save the child was told is durable is on file; at most the one in flight beyond it.
    ASSERT_GE(generation, acknowledged) << "a save that Flush() reported durable was lost";
    ASSERT_LE(generation, acknowledged + 1);
    onFile = generation;
  }
  // Guards the test itself: with no save ever finished it would prove nothing.
  EXPECT_GT(onFile, 0) << "no save finished between kills";
  RecordProperty("generations", onFile);
}

}  // namespace
}  // namespace tc
