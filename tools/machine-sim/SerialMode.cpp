// Placeholder until the serial mode lands.
#include "tools/machine-sim/SerialMode.h"

#include <cstdio>

int RunSerialMode(int, char**) {
  std::fprintf(stderr, "machine-sim: the serial mode is not built yet\n");
  return 2;
}
