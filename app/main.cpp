// Thunderclaw: the program's entry point.
#include <cstdio>
#include <exception>

#include "app/crash_report.h"
#include "app/options.h"
#include "app/run.h"

// Exits with 2 for a bad command line, 3 for an exception that leaves RunApp, and otherwise with
// RunApp's result.
int main(int argc, char** argv) {
  tc::Options options;
  std::string error;
  if (!tc::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), tc::UsageText());
    return 2;
  }
  // Comes before RunApp so that crashes during start-up are reported too.
  tc::InstallCrashReport();
  try {
    return tc::RunApp(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fatal: %s\n", e.what());
    return 3;
  }
}
