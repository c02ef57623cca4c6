// SPDX-License-Identifier: MIT
// The shortest failing sequence of a seeded random test: operations are
// dropped, in halves, then quarters, down to one at a time, while the
// sequence still fails, until no single drop keeps it failing.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace voskelin::testing {

// Ops fails (Fails(Ops) is true); returns a shortest sub-sequence found that
// still fails. Fails must replay a sequence from the start each time.
template <typename Op>
std::vector<Op> shortestFailing(std::vector<Op> Ops,
                                const std::function<bool(const std::vector<Op>&)>& Fails) {
  for (bool shrunk = true; shrunk;) {
    shrunk = false;
    for (std::size_t chunk = Ops.size() / 2; chunk >= 1; chunk /= 2) {
      for (std::size_t at = 0; at + chunk <= Ops.size();) {
        std::vector<Op> candidate = Ops;
        candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(at),
                        candidate.begin() + static_cast<std::ptrdiff_t>(at + chunk));
        if (Fails(candidate)) {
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
