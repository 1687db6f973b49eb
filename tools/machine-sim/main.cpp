// machine-sim: a simulated cutting machine for tests and for trying the program without one.
//   machine-sim serial ...   plays the machine on a serial line (pseudo-terminal)
//   machine-sim ...          plays the machine over TCP (not built yet)
#include <cstdio>
#include <cstring>

#include "tools/machine-sim/SerialMode.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "serial") == 0) return RunSerialMode(argc - 1, argv + 1);
  std::fprintf(stderr, "machine-sim: the network mode is not built yet\n");
  return 2;
}
