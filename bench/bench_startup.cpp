// Start-up as a player or a script meets it: the game's own program started afresh each time
// (nothing warm in the process), on the dummy video and audio drivers. Timed from the start of
// the process to the line the program logs once its first frame is done ("first frame run"
// headless, "first frame presented" in a window), or, for a screenshot, to the end of the
// process with the picture written. The "Endless" run scene, seed 7, one frame. Goals: headless
// under 60 ms, a window under 300 ms, a one-frame screenshot under 300 ms.
//
// The same way, the headless hour the autopilot plays run after run (--play-again, seed 1): its
// wall time and how many times real time that is (goal: 1,500 times, 2.4 s).
//
// TC_BENCH_APP=path times another build of the program (a baseline) with the same commands.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tc {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::string App() {
  const char* other = std::getenv("TC_BENCH_APP");
  return other && *other ? other : TC_APP;
}

/// One run of the program: seconds to the marker line (or to the end without one), seconds to
/// the end, CPU seconds of the process, and its exit code.
struct Launch {
  double toMarker = 0, toExit = 0, cpu = 0;
  int exitCode = -1;
  bool sawMarker = false;
};

Launch Run(const std::vector<std::string>& args, const std::string& marker, const fs::path& home) {
  Launch out;
  std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + home.string()};
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    if (kv.rfind("SDL_VIDEODRIVER=", 0) && kv.rfind("SDL_AUDIODRIVER=", 0) && kv.rfind("XDG_DATA_HOME=", 0))
      env.push_back(kv);
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipeFd[2];
  if (pipe(pipeFd) != 0) return out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  pid_t pid = 0;
  const auto t0 = Clock::now();
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFd[1]);
  if (rc != 0) {
    close(pipeFd[0]);
    return out;
  }
  // Lines of the program's log as they come; the marker's arrival is the time that counts.
  std::string pending;
  char buf[4096];
  for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) {
    pending.append(buf, static_cast<size_t>(n));
    if (!out.sawMarker && !marker.empty() && pending.find(marker) != std::string::npos) {
      out.sawMarker = true;
      out.toMarker = Seconds(t0, Clock::now());
    }
  }
  close(pipeFd[0]);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  out.toExit = Seconds(t0, Clock::now());
  if (!out.sawMarker) out.toMarker = out.toExit;
  out.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

/// Times `args` (after the program's path) to `marker`, or to the end when it is empty.
void TimeStart(benchmark::State& state, std::vector<std::string> args, const std::string& marker) {
  const fs::path home = fs::temp_directory_path() / ("tc_bench_startup_" + std::to_string(getpid()));
  fs::create_directories(home);
  for (std::string& a : args)
    if (size_t at = a.find("{home}"); at != std::string::npos) a.replace(at, 6, home.string());
  args.insert(args.begin(), App());
  double cpu = 0, toExit = 0;
  for (auto _ : state) {
    Launch l = Run(args, marker, home);
    if (l.exitCode != 0 || (!marker.empty() && !l.sawMarker)) {
      state.SkipWithError(("the program failed (exit " + std::to_string(l.exitCode) + ") or never logged '" + marker + "'").c_str());
      break;
    }
    state.SetIterationTime(l.toMarker);
    cpu += l.cpu;
    toExit += l.toExit;
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["cpu_ms"] = cpu / n * 1e3;
  state.counters["exit_ms"] = toExit / n * 1e3;
  fs::remove_all(home);
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  TimeStart(state, {"--headless", "--scene", "Endless", "--seed", "7", "--frames", "1", "--verbose"}, "first frame run");
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Iterations(10)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowStartToFirstFrame(benchmark::State& state) {
  TimeStart(state, {"--scene", "Endless", "--seed", "7", "--frames", "1", "--save", "{home}/settings.db", "--verbose"},
            "first frame presented");
}
BENCHMARK(BM_WindowStartToFirstFrame)->Iterations(10)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScreenshotOneFrame(benchmark::State& state) {
  TimeStart(state, {"--screenshot", "{home}/shot.png", "--scene", "Endless", "--seed", "7", "--frames", "1"}, "");
}
BENCHMARK(BM_ScreenshotOneFrame)->Iterations(10)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlayAgainHour(benchmark::State& state) {
  constexpr double kGameSeconds = 3600;
  TimeStart(state, {"--headless", "--scene", "Endless", "--autopilot", "--play-again", "--seed", "1", "--seconds", "3600"},
            "");
  const double wall = state.counters["exit_ms"].value / 1e3;
  state.counters["times_real_time"] = wall > 0 ? kGameSeconds / wall : 0;
}
BENCHMARK(BM_PlayAgainHour)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tc

BENCHMARK_MAIN();
