// Two writers of one "Para.ini" at once, as two instances of the program in one folder are:
// they take turns, every write that reports success is in the file, and a reader in between
// always finds a whole file, the old one or the new one.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "settings/ParaFile.h"
#include "SettingsFixture.h"

using ParaFileWritersTest = SettingsTest;

TEST_F(ParaFileWritersTest, TwoWritersTakeTurnsAndAReaderSeesAWholeFile) {
  WritePara("alpha=0\r\nbeta=0\r\nfixed=7\r\n");
  constexpr int kWrites = 400;
  std::atomic<bool> writing{true};
  std::atomic<int> failed{0};
  auto writer = [&](const char* key) {
    for (int i = 1; i <= kWrites; ++i)
      if (!WriteParaValue(key, i)) ++failed;
  };
  int emptyReads = 0, reads = 0, backwards = 0;
  std::thread reader([&] {
    int lastAlpha = 0, lastBeta = 0;
    while (writing) {
      ++reads;
      if (ReadParaValue("fixed") != 7) ++emptyReads;
      // Each key has one writer counting up: a value that goes back is a lost write.
      const int alpha = ReadParaValue("alpha"), beta = ReadParaValue("beta");
      if (alpha < lastAlpha || beta < lastBeta) ++backwards;
      lastAlpha = std::max(lastAlpha, alpha);
      lastBeta = std::max(lastBeta, beta);
    }
  });
  std::thread a(writer, "alpha"), b(writer, "beta");
  a.join();
  b.join();
  writing = false;
  reader.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(emptyReads, 0) << "of " << reads << " reads";
  EXPECT_EQ(backwards, 0);
  EXPECT_EQ(ReadPara(), "alpha=400\r\nbeta=400\r\nfixed=7\r\n");
}
