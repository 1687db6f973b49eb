// What the library does when it is loaded and unloaded, and its class-object entry points. It
// hands out no classes, and makes nothing of Qt while loading: a widget made before the
// program's QApplication would abort it, so the dialog is made only when its export runs.
#include <cstdint>

#include "fontlib/SystemSeams.h"
#include "fontlib/Tesmar.h"

namespace tesmar {
namespace {

// Loading deletes what an earlier boot left to be deleted. (Unloading takes this process's
// mailboxes with it: the mailboxes see to that themselves.)
struct LibraryModule {
  LibraryModule() { RunRebootDeletions(); }
};
LibraryModule g_module;

constexpr std::int32_t kClassNotAvailable = std::int32_t(0x80040111u);

}  // namespace
}  // namespace tesmar

TESMAR_API std::int32_t DllGetClassObject(const void*, const void*, void** object) {
  if (object) *object = nullptr;
  return tesmar::kClassNotAvailable;
}

TESMAR_API std::int32_t DllCanUnloadNow() { return 0; }

TESMAR_API std::int32_t DllRegisterServer() { return 0; }
