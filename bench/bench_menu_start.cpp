// Start-up as the player waits for it: from a cold start of the game (content not yet read, no
// sprite rasterised, a fresh save) to the first drawn frame of the main menu in the window, on the
// dummy video driver and the software renderer. Each iteration forks a fresh process image, so
// nothing one start leaves in memory helps the next. Goal: under 300 ms.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tc {
namespace {

using Clock = std::chrono::steady_clock;

// In the child: the game's own start up to the window's first presented frame, whose moment
// (on the monotonic clock both processes share) goes back through `out`.
[[noreturn]] void StartToFirstMenuFrame(const std::string& save, int out) {
  Log::SetConsoleLevel(0);
  SetUpContent(TC_CONTENT_DIR);
  std::vector<const char*> args = {"thunderclaw", "--save", save.c_str()};
  Options o;
  std::string error;
  if (!ParseOptions(static_cast<int>(args.size()), args.data(), o, error)) std::_Exit(3);
  const int code = RunWindowed(o, [&](World& world, GameWindow&) {
    const int64_t at = world.sceneName() == "Entrance" ? Clock::now().time_since_epoch().count() : -1;
    if (write(out, &at, sizeof at) != static_cast<ssize_t>(sizeof at)) std::_Exit(5);
    return false;
  });
  std::_Exit(code == 0 ? 0 : 4);
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tc_bench_start_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  int n = 0;
  for (auto _ : state) {
    const std::string save = (dir / ("save" + std::to_string(n++) + ".db")).string();
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) StartToFirstMenuFrame(save, fds[1]);
    close(fds[1]);
    int64_t drawnAt = -1;
    const bool got = read(fds[0], &drawnAt, sizeof drawnAt) == static_cast<ssize_t>(sizeof drawnAt);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds =
        std::chrono::duration<double>(Clock::time_point(Clock::duration(drawnAt)) - start).count();
    if (!got || drawnAt < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the child did not reach the menu's first frame");
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace
}  // namespace tc

BENCHMARK_MAIN();
