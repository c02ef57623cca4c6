// SPDX-License-Identifier: MIT
// The one assertion of the fuzz targets: it stays on in release builds and
// aborts, so libFuzzer and the corpus replay both see a broken property as a
// crash and keep the input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(Condition)                                                            \
  do {                                                                                   \
    if (!(Condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #Condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
