// SPDX-License-Identifier: MIT
// How the C library's allocator treats the program's large buffers.
//
// A keystroke in a text of ten million characters copies the text once (the
// clipboard keeps the text of the last key release) into a buffer of some
// twenty megabytes. glibc maps each such buffer afresh and the kernel zeroes
// it page by page: that took more time than the keystroke's own work. Kept
// in the heap, the same memory serves keystroke after keystroke. Elsewhere
// this does nothing.
#pragma once

namespace voskelin::platform {

// Call once, first thing in main().
void keepLargeBuffersInHeap();

// Gives the free memory the heap holds back to the system: called before a
// whole conversion that allocates hundreds of megabytes, so that they do not
// come on top of what keystrokes left free.
void returnFreeHeap();

}  // namespace voskelin::platform
