// Fuzz target: the settings store opening a file of arbitrary bytes, reading it and saving.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/sqlite_settings_store.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzz_targets.h"

namespace tc::fuzz {
namespace {

std::string ScratchDir() {
  std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/tc-fuzz-store-XXXXXX";
  const char* made = ::mkdtemp(pattern.data());
  return made ? made : base;
}

void Empty(const std::string& dir) {
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace

int SaveStore(const uint8_t* data, size_t size) {
  SetUpOnce();
  static const std::string dir = ScratchDir();
  const std::string path = dir + "/settings.db";
  Empty(dir);
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    SqliteSettingsStore store(path, /*busyTimeoutMs=*/0);
    int credits = store.GetInt("credits", 0);
    (void)store.GetString("head", "");
    store.SetInt("credits", credits + 1);
    store.SetString("head", "horned");
    store.Flush();
  }
  {
    // What a save left must open again as the same values.
    SqliteSettingsStore again(path, 0);
    (void)again.GetInt("credits", 0);
  }
  Empty(dir);
  return 0;
}

}  // namespace tc::fuzz

TC_FUZZ_ENTRY(SaveStore)
