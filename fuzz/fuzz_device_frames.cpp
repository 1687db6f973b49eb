// Fuzzes the reassembly of device frames from a TCP byte stream: the input is cut into
// receives at positions taken from its first bytes; the frames found must be the same, in the
// same order, however the stream was cut, and each must be a well-formed frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "device/net/NetFrame.h"

namespace {
std::vector<DeviceFrame> ReadAll(const uint8_t* data, std::size_t size, const uint8_t* cuts, std::size_t cutCount) {
  FrameReader reader;
  std::vector<DeviceFrame> frames;
  std::size_t at = 0, c = 0;
  while (at < size) {
    std::size_t step = cutCount ? 1 + cuts[c++ % cutCount] % 16 : size;
    if (step > size - at) step = size - at;
    reader.Append(data + at, step);
    at += step;
    while (auto f = reader.Next()) frames.push_back(*f);
  }
  return frames;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::size_t cutCount = size > 0 ? data[0] % 8 : 0;
  if (cutCount + 1 > size) return 0;
  const uint8_t* cuts = data + 1;
  const uint8_t* stream = data + 1 + cutCount;
  std::size_t length = size - 1 - cutCount;
  std::vector<DeviceFrame> whole = ReadAll(stream, length, nullptr, 0);
  std::vector<DeviceFrame> pieces = ReadAll(stream, length, cuts, cutCount);
  if (whole != pieces) std::abort();
  for (const DeviceFrame& f : whole) {
    if (f[0] != kFrameStart || f[7] != kFrameEnd) std::abort();
    JudgeLoopFrame(f);
    JudgeWaitFrame(f);
    JudgeExchangeFrame(f);
    JudgeQueryFrame(f);
  }
  return 0;
}
