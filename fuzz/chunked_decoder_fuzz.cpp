// SPDX-License-Identifier: MIT
// The command-line decoder fed a cloud in chunks of random sizes gives what
// it gives for the cloud in one piece: the same bytes, and for a bad word the
// same word number and message. The first 8 input bytes choose the chunk
// sizes; the rest is the cloud.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "cloud_stream.h"
#include "conversion_error.h"
#include "fuzz_check.h"

namespace {

struct Outcome {
  std::string bytes;
  std::string error;
  uint64_t word = 0;
};

template <typename NextChunkSize>
Outcome decode(std::string_view Cloud, NextChunkSize&& nextChunkSize) {
  Outcome outcome;
  voskelin::CloudDecoder decoder;
  try {
    while (!Cloud.empty()) {
      const size_t size = std::min(nextChunkSize(), Cloud.size());
      decoder.decode(Cloud.substr(0, size), outcome.bytes);
      Cloud.remove_prefix(size);
    }
    decoder.finish(outcome.bytes);
  } catch (const voskelin::ConversionError& error) {
    outcome.error = error.element();
    outcome.word = decoder.wordNumber();
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  uint64_t state = 0x9E3779B97F4A7C15u;
  const size_t seedSize = Size < 8 ? Size : 8;
  std::memcpy(&state, Data, seedSize);
  state |= 1;
  const std::string_view cloud(reinterpret_cast<const char*>(Data) + seedSize, Size - seedSize);

  const Outcome whole = decode(cloud, [&] { return cloud.size(); });
  const Outcome chunked = decode(cloud, [&] {
    // xorshift64: mostly small chunks, now and then a long one, so words
    // straddle chunk ends and the 64-character block reader is crossed.
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return (state & 7) == 0 ? 1 + (state >> 8) % 300 : 1 + (state >> 8) % 9;
  });
  FUZZ_CHECK(chunked.bytes == whole.bytes);
  FUZZ_CHECK(chunked.error == whole.error);
  FUZZ_CHECK(chunked.word == whole.word);
  return 0;
}
