// The library as it is delivered: loaded at run time, its one export found by name, nothing else
// visible, and the empty-text message on stderr when no Qt application runs.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using OvrinFn = int (*)(const char*, char*, int, std::size_t, std::size_t*);

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The library stays loaded to the end of the process, as in a program that uses it: Qt, which
// it links, keeps allocations of its own that an unloaded library would leave unreachable.
class OvrinLibrary : public testing::Test {
 protected:
  void SetUp() override {
    static void* handle = dlopen(OVRIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    ovrin_ = reinterpret_cast<OvrinFn>(dlsym(handle, "Ovrin"));
    ASSERT_NE(ovrin_, nullptr) << dlerror();
  }
  OvrinFn ovrin_ = nullptr;
};

TEST_F(OvrinLibrary, ExportsOnlyOvrin) {
  const std::string symbols = Output(std::string(NM_PROGRAM) + " -D --defined-only " OVRIN_LIBRARY);
  std::istringstream lines(symbols);
  std::vector<std::string> names;
  for (std::string line; std::getline(lines, line);) names.push_back(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(names, std::vector<std::string>{"Ovrin"}) << symbols;
}

TEST_F(OvrinLibrary, ConvertsThroughTheExport) {
  const char* dxf = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  char out[16];
  std::size_t needed = 0;
  EXPECT_EQ(ovrin_(dxf, out, 1, sizeof out, &needed), 1);
  EXPECT_STREQ(out, "IN;PG;");
  EXPECT_EQ(needed, 7u);
  EXPECT_EQ(ovrin_(dxf, out, 1, 6, &needed), -1);
  EXPECT_EQ(out[0], '\0');
}

TEST_F(OvrinLibrary, TellsOfAnEmptyTextOnStderrWithoutQt) {
  char out[4] = {'x', 'x', 'x', 'x'};
  testing::internal::CaptureStderr();
  const int r = ovrin_("", out, 1, sizeof out, nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(err, "文件为空，请重新打开文件！\n");
  EXPECT_EQ(std::string(out, 4), "xxxx");
}

}  // namespace
