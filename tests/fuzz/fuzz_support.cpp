#include "tests/fuzz/fuzz_support.h"

#include "app/run.h"
#include "engine/core/log.h"

namespace tc::fuzz {

void SetUpOnce() {
  static const bool ready = [] {
    Log::SetConsoleLevel(0);
    SetUpContent(TC_CONTENT_DIR);
    return true;
  }();
  (void)ready;
  // Once-only messages are remembered by key; forgetting them keeps memory flat over millions of runs.
  Log::ForgetOnceKeys();
}

}  // namespace tc::fuzz
