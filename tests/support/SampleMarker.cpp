// Writes the shipped sample marker: sample-marker samples/marker.plt
#include <cstdio>
#include <fstream>

#include "tests/support/MarkerGenerator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample-marker FILE\n");
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << GenerateMarkerHpgl(SampleMarkerOptions());
  // A file that could not be opened also gives 1, because the failed open leaves the stream false.
  return out ? 0 : 1;
}
