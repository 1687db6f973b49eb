// Fuzz target of the HPGL reader: any bytes go through NormalizeText and ParseCommands, the raw
// bytes through ParseCommands alone too (the parser must not lean on the normaliser for its
// bounds), and the model back out through WriteAll.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/plot/HpglReader.h"
#include "model/plot/HpglWriter.h"
#include "model/plot/ModelGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte picks a page width, so the page offset meets every kind of coordinate.
  static const int kWidths[] = {0, 1000, 48000, 2000000000};
  g_pageWidth = size ? kWidths[data[0] % 4] : 0;

  std::string normalized;
  NormalizeText(bytes, normalized);
  CBRHPGLFile file{CBRHPGLFile::NoSettings{}};
  ParseCommands(file, normalized, 0.025f, size > 1 && (data[1] & 1) ? 0.05f : 0.025f);
  std::string out;
  file.WriteAll(&file.m_patterns, out);

  CBRHPGLFile raw{CBRHPGLFile::NoSettings{}};
  ParseCommands(raw, bytes, 0.025f, 0.025f);
  return 0;
}
