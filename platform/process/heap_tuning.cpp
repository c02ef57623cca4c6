// SPDX-License-Identifier: MIT
#include "heap_tuning.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace voskelin::platform {

void keepLargeBuffersInHeap() {
#ifdef __GLIBC__
  // Buffers up to 48 MiB come from the heap, and up to 48 MiB freed at its
  // top stay there. A cloud's own buffer (hundreds of megabytes) is still
  // mapped on its own and goes back to the system when freed.
  constexpr int kLarge = 48 << 20;
  mallopt(M_MMAP_THRESHOLD, kLarge);
  mallopt(M_TRIM_THRESHOLD, kLarge);
#endif
}

void returnFreeHeap() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace voskelin::platform
