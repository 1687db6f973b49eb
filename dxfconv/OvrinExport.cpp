// The library's one export.
#include "dxfconv/Ovrin.h"

#include "dxfconv/OvrinConvert.h"

extern "C" int Ovrin(const char* dxfText, char* out, int scale, size_t capacity, size_t* needed) {
  try {
    return RunOvrin(dxfText, out, scale, capacity, needed, DefaultOvrinNotifier());
  } catch (...) {
    // No memory for the HPGL: as if it did not fit, and no exception crosses the C boundary.
    if (out != nullptr && capacity > 0) out[0] = '\0';
    return -1;
  }
}
