// The library's notifier in builds without Qt: stderr only.
#include "dxfconv/OvrinNotifier.h"

OvrinNotifier& DefaultOvrinNotifier() {
  static StderrOvrinNotifier notifier;
  return notifier;
}
