#pragma once
// Fuzz targets: each takes one input of arbitrary bytes as the file it reads, and must neither
// crash nor throw whatever the bytes are. libFuzzer drives them (tests/fuzz/run.sh); the suite
// replays the seed corpus and every input that once broke a reader (fuzz_regressions_test).
#include <cstddef>
#include <cstdint>

namespace tc::fuzz {

/// A content file: a scene (an object with "objects"), a data asset (one with "type") or an
/// object description as in a template, loaded against the repository's content and run for 10 frames.
int Content(const uint8_t* data, size_t size);
/// A settings file opened, read, written and flushed by the SQLite store.
int SaveStore(const uint8_t* data, size_t size);
/// An input file read by the headless input script and fired into an empty world.
int InputFile(const uint8_t* data, size_t size);
/// A scenario file read and checked (nothing is run).
int ScenarioFile(const uint8_t* data, size_t size);

}  // namespace tc::fuzz

// Each target's file defines libFuzzer's entry point when built as a fuzzer.
#ifdef TC_LIBFUZZER
#define TC_FUZZ_ENTRY(fn) \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return tc::fuzz::fn(data, size); }
#else
#define TC_FUZZ_ENTRY(fn)
#endif
