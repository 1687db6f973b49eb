// The stderr notifier, which every build of the library has.
#include "dxfconv/OvrinNotifier.h"

#include <cstdio>
#include <string>

void StderrOvrinNotifier::Notify(std::string_view message) {
  std::string line(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
