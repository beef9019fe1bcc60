// What a save costs the frame that asks for it: a free file, and one another program has locked
// (the save must fail at once and wait for a later flush, not hold the frame for the busy timeout).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/sqlite_settings_store.h"

namespace tc {
namespace {

std::string ScratchFile() {
  char dir[] = "/tmp/tc-bench-save-XXXXXX";
  const char* made = ::mkdtemp(dir);
  return std::string(made ? made : "/tmp") + "/settings.db";
}

void BM_SaveSixtyKeys(benchmark::State& state) {
  // 0: a free file; 1: locked, as a frame's save meets it; 2: locked, waiting for the busy
  // timeout as every save did before (what FlushWaiting still does at exit).
  const bool locked = state.range(0) != 0;
  const bool waits = state.range(0) == 2;
  const std::string path = ScratchFile();
  Log::SetConsoleLevel(0);
  {
    SqliteSettingsStore store(path);
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    if (locked) sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int generation = 0;
    for (auto _ : state) {
      ++generation;
      for (int i = 0; i < 60; ++i) store.SetInt("k" + std::to_string(i), generation);
      benchmark::DoNotOptimize(waits ? store.FlushWaiting() : store.Flush());
    }
    sqlite3_close(other);
  }
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  state.SetLabel(waits ? "locked, waiting out the busy timeout" : locked ? "locked, failing at once" : "free file");
}
BENCHMARK(BM_SaveSixtyKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSixtyKeys)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tc

BENCHMARK_MAIN();
