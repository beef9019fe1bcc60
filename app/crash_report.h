#pragma once
// What the game writes when a fatal signal ends it: the seed, frame and scene that reproduce the
// run, and a stack trace, on stderr (the log) before the process goes down as it would have.

namespace tc {

/// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. A handler that was
/// there before (a sanitizer's) still runs after the report.
void InstallCrashReport();

}  // namespace tc
