// SPDX-License-Identifier: MIT
// The shortest failing sequence of a seeded random test: elements (operations,
// edits, bytes) are dropped, in halves, then quarters, down to one at a time,
// while the sequence still fails, until no single drop keeps it failing.
// Example: shortestFailing(std::string("abXcd"), fails) gives "X" where a
// sequence fails while it holds an 'X'.
#pragma once

#include <cstddef>
#include <utility>

namespace voskelin::testing {

// Ops (a std::vector or a std::string) fails: Fails(Ops) is true. Returns a
// shortest sub-sequence found that still fails. Fails must replay a sequence
// from the start each time.
template <typename Sequence, typename FailsTest>
Sequence shortestFailing(Sequence Ops, FailsTest&& Fails) {
  for (bool shrunk = true; shrunk;) {
    shrunk = false;
    for (std::size_t chunk = Ops.size() / 2; chunk >= 1; chunk /= 2) {
      for (std::size_t at = 0; at + chunk <= Ops.size();) {
        Sequence candidate = Ops;
        candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(at),
                        candidate.begin() + static_cast<std::ptrdiff_t>(at + chunk));
        if (Fails(std::as_const(candidate))) {
          Ops = std::move(candidate);
          shrunk = true;
        } else {
          at += chunk;
        }
      }
    }
  }
  return Ops;
}

}  // namespace voskelin::testing
