// libFuzzer target of the DXF importer: any bytes must convert or fail cleanly, within the
// output bound. A smaller bound than the document's keeps each run fast and reaches the
// too-large paths often.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "settings/Messages.h"
#include "model/dxf/DxfImport.h"

namespace {
struct QuietSink : MessageSink {
  void ShowMessage(int, int, const std::string&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietSink sink;
  static MessageSink* installed = SetMessageSink(&sink);
  (void)installed;
  constexpr std::size_t kCapacity = 1 << 20;
  static std::vector<char> out(kCapacity);
  const DxfResult r =
      DxfToHpgl(std::string_view(reinterpret_cast<const char*>(data), size), out.data(), kCapacity);
  if (r.length < 0 || static_cast<std::size_t>(r.length) >= kCapacity) __builtin_trap();
  if (r.ok() && out[static_cast<std::size_t>(r.length)] != '\0') __builtin_trap();
  return 0;
}
