// The library as a program loads it by hand: every export found by name from one table, the
// dynamic symbols exactly the names of the map, the class-object entry points, and loading and
// unloading twice with no QApplication (nothing of Qt may be made at load).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

// Two libraries that Qt brings along, D-Bus and the OpenMP runtime, keep a few bytes from their
// start-up that nothing frees; the leak check of this binary leaves those out, and only those.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libgomp.so\n";
}

namespace {

const char* const kExports[] = {
    "dov_TextPloterFormat", "ShapePointsArr", "ShapeDrawInfo", "ShapeDrawInfoEx",
    "ShapeDrawInfoEx_Ex", "ShapeDrawInfoEx_Ex_", "ShapeGetSampleTextFormatDefine",
    "ShxFileDataToMem", "LocationOfCharacterInsShxFile", "FreeTempMem", "PointsCoordinates",
    "PointsCoordinates_Debug", "PointsCoordinates_back", "PointsCoordinatesOfCharacter",
    "PointsCoordinatesOfString", "PointsCoordinatesArrayOfString", "DrawShxFormatText",
    "PointAfterRotate", "PointsCoordinatesStretch", "PointsCoordinatesRotate", "MiddlePoint",
    "agaus", "CenterPoint", "GetStartAngle", "GetExecFilePath", "GetExecPath", "GetExePthNm",
    "GetExePath", "GetCDSerNum", "IsDirExist", "IsFileExist", "CreateDirEx", "RemoveDirEx",
    "RemoveMyFile", "SetFileStatus", "IsWin98", "IsWinNT", "EixtWin", "DelSpeFile_AfReboot",
    "_rud_Check_InstaceName", "SingleProcess", "_dov_PostMSG", "_dov_PostMSG_Ex",
    "_dov_ReceiveMSG", "_dov_ReceiveMSG_Ex", "_dov_PostMSG_String", "_dov_ReceiveMSG_String",
    "DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer",
};

// Qt keeps a little memory of its own from the moment it loads; held loaded by the test, it is
// not unloaded with the library, so the leak check sees only what the library itself leaves.
void* OpenLibrary() {
  static void* const qt = ::dlopen("libQt6Widgets.so.6", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  (void)qt;
  return ::dlopen(TESMAR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
}

TEST(Module, EveryExportIsFoundByName) {
  void* lib = OpenLibrary();
  ASSERT_NE(lib, nullptr) << ::dlerror();
  for (const char* name : kExports) EXPECT_NE(::dlsym(lib, name), nullptr) << name;
  EXPECT_EQ(::dlsym(lib, "_ZN6tesmar14g_resultPointsE"), nullptr);  // internals stay inside

  using GetClassObject = std::int32_t (*)(const void*, const void*, void**);
  using NoArguments = std::int32_t (*)();
  auto get = reinterpret_cast<GetClassObject>(::dlsym(lib, "DllGetClassObject"));
  void* object = &object;
  EXPECT_EQ(get(nullptr, nullptr, &object), std::int32_t(0x80040111u));
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(reinterpret_cast<NoArguments>(::dlsym(lib, "DllCanUnloadNow"))(), 0);
  EXPECT_EQ(reinterpret_cast<NoArguments>(::dlsym(lib, "DllRegisterServer"))(), 0);
  ::dlclose(lib);
}

TEST(Module, TheDynamicSymbolsAreTheMapsNames) {
  std::set<std::string> map;
  std::ifstream in(TESMAR_MAP);
  for (std::string line; std::getline(in, line);) {
    // "    name;" lines only; "global:", "local:", "*;" and the braces are not names.
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line.back() != ';' || line[first] == '*' ||
        line[first] == '}')
      continue;
    map.insert(line.substr(first, line.size() - 1 - first));
  }
  EXPECT_EQ(map, std::set<std::string>(std::begin(kExports), std::end(kExports)));

  std::set<std::string> exported;
  FILE* nm = ::popen("nm -D --defined-only '" TESMAR_LIBRARY "'", "r");
  ASSERT_NE(nm, nullptr);
  char line[512];
  while (std::fgets(line, sizeof line, nm)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    const std::size_t blank = s.find_last_of(' ');
    if (blank != std::string::npos) exported.insert(s.substr(blank + 1));
  }
  EXPECT_EQ(::pclose(nm), 0);
  EXPECT_EQ(exported, map);
}

TEST(Module, LoadsAndUnloadsTwiceWithoutAnApplication) {
  for (int round = 0; round < 2; ++round) {
    void* lib = OpenLibrary();
    ASSERT_NE(lib, nullptr) << ::dlerror();
    using Dialog = bool (*)(void*);
    auto dialog = reinterpret_cast<Dialog>(::dlsym(lib, "ShapeGetSampleTextFormatDefine"));
    ASSERT_NE(dialog, nullptr);
    alignas(16) unsigned char record[4096] = {};  // never read: the export refuses first
    EXPECT_FALSE(dialog(record));
    EXPECT_EQ(::dlclose(lib), 0);
  }
}

}  // namespace
