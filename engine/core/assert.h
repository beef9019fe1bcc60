/*
 * Defines a check that prints the file, line, message and failed condition to stderr and then
 * aborts when TC_ASSERTS is defined, and does nothing otherwise.
 */
#pragma once
// Invariants of our own code. Active in debug and sanitizer builds.
#include <cstdio>
#include <cstdlib>

#if defined(TC_ASSERTS)
#define TC_ASSERT(cond, msg)                                                              \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, msg, \
                   #cond);                                                                \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)
#else
// The condition is not evaluated here, so it must have no side effects the program relies on.
#define TC_ASSERT(cond, msg) ((void)0)
#endif
