// The conversion keeps its reading state per call, so callers on several threads at once each
// get their own drawing's HPGL.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/dxfconv/OvrinTestSupport.h"

namespace {

TEST(OvrinThreads, CallsAtOnceDoNotMeet) {
  std::vector<std::string> drawings, expected;
  for (int k = 0; k < 4; ++k) {
    std::string dxf;
    for (int i = 0; i < 2000; ++i)
      dxf += Groups({{0, "POLYLINE"}, {0, "VERTEX"}, {10, std::to_string(k)}, {20, "1"},
                     {0, "VERTEX"}, {10, "2"}, {20, std::to_string(i)}, {0, "SEQEND"}});
    drawings.push_back(dxf);
    expected.push_back(Hpgl(dxf));
  }
  std::vector<std::string> got(drawings.size());
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < drawings.size(); ++k)
    threads.emplace_back([&, k] { got[k] = Hpgl(drawings[k]); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(got, expected);
}

}  // namespace
