// libFuzzer target of the converter library Ovrin: any text converts without a crash or a hang,
// says how much room its HPGL needs, and never writes past a buffer that is too small (each
// buffer is exactly its capacity, so AddressSanitizer sees a write beyond it).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dxfconv/OvrinConvert.h"

namespace {
struct QuietNotifier : OvrinNotifier {
  void Notify(std::string_view) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietNotifier notifier;
  const std::string text(reinterpret_cast<const char*>(data), size);  // ends at its first NUL
  std::size_t needed = 0;
  const int sized = RunOvrin(text.c_str(), nullptr, 1, 0, &needed, notifier);
  if (text.c_str()[0] == '\0') {
    if (sized != 0) __builtin_trap();
    return 0;
  }
  if (sized != -1 || needed == 0) __builtin_trap();
  std::vector<char> small(needed / 2 + 1);
  if (small.size() < needed) {
    if (RunOvrin(text.c_str(), small.data(), 1, small.size(), nullptr, notifier) != -1) __builtin_trap();
    if (small[0] != '\0') __builtin_trap();
  }
  std::vector<char> exact(needed);
  if (RunOvrin(text.c_str(), exact.data(), 1, exact.size(), nullptr, notifier) != 1) __builtin_trap();
  if (std::strlen(exact.data()) != needed - 1) __builtin_trap();
  return 0;
}
