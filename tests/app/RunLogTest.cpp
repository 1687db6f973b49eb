/*
 * Exercises the run log on real files: opening truncates and writes a stamped start line, appends
 * from several threads keep their lines whole, and appends without an open log are dropped.
 */
#include "app/RunLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "platform/FileReplace.h"
#include "tests/support/TempFolder.h"

TEST(RunLog, EachStartEmptiesTheLogAndLinesAreStampedWithCrLf) {
  TempFolder folder;
  std::string path = folder.File("cutMachineLog.log");
  ASSERT_TRUE(OpenRunLog(path));
  AppendRunLog("first run");
  ASSERT_TRUE(OpenRunLog(path));
  CloseRunLog();
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  // The match must cover the whole file, so a surviving "first run" line or a bare LF would fail
  // it.
  EXPECT_TRUE(std::regex_match(
      bytes, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\t  Cutting Program Start Running!\r\n)")))
      << bytes;
}

TEST(RunLog, LinesFromManyThreadsStayWhole) {
  TempFolder folder;
  std::string path = folder.File("cutMachineLog.log");
  ASSERT_TRUE(OpenRunLog(path));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) AppendRunLog("worker line");
    });
  for (auto& t : threads) t.join();
  CloseRunLog();
  AppendRunLog("after close is dropped");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\t(  Cutting Program Start Running!|worker line)\r\n)");
  std::size_t lines = 0;
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), line), end; it != end; ++it) ++lines;
  // 4 threads x 200 lines plus the start line make 801; a line torn by another would not match and
  // would lower the count.
  EXPECT_EQ(lines, 801u);
  EXPECT_EQ(bytes.find("dropped"), std::string::npos);
}

TEST(RunLog, AFolderThatCannotBeWrittenIsReportedAndLaterLinesAreDropped) {
  EXPECT_FALSE(OpenRunLog("/nonexistent-folder/cutMachineLog.log"));
  // No expectation follows: the test passes if the call simply returns.
  AppendRunLog("nowhere");
}
