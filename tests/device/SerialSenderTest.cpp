// SendFileBySerial against the simulated machine: whole jobs byte for byte, the machine's
// refusals, jobs larger than its room, cancels, silent and busy pages, the cycle gate,
// hang-ups, long pages on a slow line, and descriptors.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/AppGlobals.h"
#include "settings/TextTable.h"
#include "tests/device/SimMachine.h"

namespace {

using std::chrono::steady_clock;

class SerialSender : public SerialFixture {};

TEST_F(SerialSender, JobArrivesByteForByteAfterTheLineFeed) {
  // The machine's own waits, not the shortened ones.
  SetSerialTimings(SerialTimings{});
  SimMachine sim(folder_.path(), {"--baud", "0", "--answers", "16"});
  ASSERT_FALSE(sim.device().empty());
  const std::string job = MakeJob({3000, 20, 5000});
  EXPECT_EQ(SendJob(sim.device(), job), 1);
  sim.Finish();
  EXPECT_EQ(sim.Record(), job);
  EXPECT_TRUE(sink_.reports().empty());
  // One question, the three pages, and no poll: each answered page was taken at once.
  auto events = sim.Events();
  if (!events.empty() && events.back() == "closed") events.pop_back();
  EXPECT_EQ(events, (std::vector<std::string>{"open", "query 16", "page 1 done", "page 2 done",
                                              "page 3 done"}));
  // A copy of each answered page, distinct even within one second; the last page is not
  // answered, so it has none.
  const auto pages = SplitPages(job);
  EXPECT_EQ(BackupFiles(), std::vector<std::string>(pages.begin(), pages.begin() + 2));
  EXPECT_EQ(g_serialSentOffset.load(), 0);
}

TEST_F(SerialSender, RefusalsAtTheStartSendNothing) {
  const struct {
    const char* answers;
    std::pair<int, int> report;
    int pendingItem;  // the text of (6, item) is the pending message; 0 for none
  } cases[] = {
      {"none", {100, 0}, 13},  // no reply
      {"0", {6, 10}, 0},       // full
      {"144", {6, 10}, 0},     // 0x90: negative as a signed byte, no room either
      {"255", {6, 10}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    RecordingSink sink;
    SetReportSink(&sink);
    SetPendingMessage("");
    SimMachine sim(folder_.path(), {"--baud", "0", "--answers", c.answers});
    EXPECT_EQ(SendJob(sim.device(), MakeJob({500, 500})), 0);
    sim.Finish();
    EXPECT_EQ(sim.Record(), "");
    EXPECT_EQ(sink.reports(), (std::vector<std::pair<int, int>>{c.report}));
    if (c.pendingItem != 0) {
      EXPECT_EQ(PendingMessage(), GetUIText(6, c.pendingItem));
    }
    SetReportSink(&sink_);
  }
}

TEST_F(SerialSender, JobThreeTimesTheRoomArrivesWholeThroughFullForNow) {
  // Room for one unit; at the second question the machine is full for now, twice.
  SimMachine sim(folder_.path(), {"--baud", "0", "--answers", "1,0,0,1"});
  const std::string job = MakeJob({10000, 2500});
  ASSERT_GT(job.size(), 3 * 4096u);
  EXPECT_EQ(SendJob(sim.device(), job), 1);
  sim.Finish();
  EXPECT_EQ(sim.Record(), job);
  EXPECT_TRUE(sink_.reports().empty());
  EXPECT_EQ(sim.CountEvents("query 0"), 2);
  EXPECT_GE(sim.CountEvents("query 1"), 3);
}

TEST_F(SerialSender, CancelOnPageOneStopsEverything) {
  const struct {
    const char* pages;
    std::size_t page1Size;
    bool wholePageOne;
  } cases[] = {{"cancel", 3000, true},
               // In the middle of a page far larger than the line's queues.
               {"cancel@2000", 200000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pages);
    const std::string job = MakeJob({c.page1Size, 3000});
    const std::string page1 = SplitPages(job)[0];
    RecordingSink sink;
    SetReportSink(&sink);
    SimMachine sim(folder_.path(), {"--baud", "0", "--answers", "127", "--pages", c.pages});
    EXPECT_EQ(SendJob(sim.device(), job), 0);
    sim.Finish();
    EXPECT_EQ(sink.reports(), (std::vector<std::pair<int, int>>{{6, 16}}));
    const std::string got = sim.Record();
    EXPECT_EQ(got, c.wholePageOne ? page1 : page1.substr(0, 2000));
    // Page two never went out: the machine saw no byte after the cancelled page.
    EXPECT_EQ(sim.CountEvents("data before the page result"), 0);
    SetReportSink(&sink_);
  }
  EXPECT_TRUE(BackupFiles().empty());
}

TEST_F(SerialSender, SilentPageGivesTwentyFivePollsThenNoReplyNamingTheSavedPage) {
  SimMachine sim(folder_.path(), {"--baud", "0", "--pages", "silent"});
  const std::string job = MakeJob({1500, 1500});
  EXPECT_EQ(SendJob(sim.device(), job), 0);
  sim.Finish();
  EXPECT_EQ(sim.CountEvents("poll"), 25);
  EXPECT_EQ(sink_.reports(), (std::vector<std::pair<int, int>>{{100, 0}}));
  const auto backups = BackupFiles();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0], SplitPages(job)[0]);
  // The message names the file that was saved.
  std::string saved;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.File("brelunfileback")))
    saved = entry.path().string();
  std::string expected = GetUIText(6, 17);
  if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, saved);
  EXPECT_EQ(PendingMessage(), expected);
  EXPECT_EQ(PendingMessage().find("%s"), std::string::npos);
}

TEST_F(SerialSender, BusyMachineStillCompletes) {
  // Busy for longer than 25 polls: it answers every poll, so it is alive.
  SimMachine sim(folder_.path(), {"--baud", "0", "--pages", "busy:2500,ok"});
  const std::string job = MakeJob({800, 800, 800});
  EXPECT_EQ(SendJob(sim.device(), job), 1);
  sim.Finish();
  EXPECT_EQ(sim.Record(), job);
  EXPECT_TRUE(sink_.reports().empty());
  EXPECT_GT(sim.CountEvents("poll busy"), 0);
}

TEST_F(SerialSender, LastPageOfTheFileIsNotWaitedFor) {
  // The job holds two pages, whatever the model counted; the machine would never answer the
  // second one.
  SimMachine sim(folder_.path(), {"--baud", "0", "--pages", "ok,silent"});
  const std::string job = MakeJob({700, 700});
  EXPECT_EQ(SendJob(sim.device(), job), 1);
  sim.Finish();
  EXPECT_EQ(sim.Record(), job);
  EXPECT_EQ(sim.CountEvents("poll"), 0);
}

TEST_F(SerialSender, LongPageOnASlowLineIsWaitedForUntilItHasLeftTheWire) {
  // 3000 bytes at 9600 baud are over 3 s on the wire, but write() takes them at once; the
  // 25 polls must not start before the page is through.
  SimMachine sim(folder_.path(), {"--baud", "9600", "--answers", "16"});
  const std::string job = MakeJob({3000, 10});
  const auto start = steady_clock::now();
  EXPECT_EQ(SendJob(sim.device(), job, 9600), 1);
  const auto took = steady_clock::now() - start;
  sim.Finish();
  EXPECT_EQ(sim.Record(), job);
  EXPECT_TRUE(sink_.reports().empty());
  EXPECT_EQ(sim.CountEvents("poll"), 0);
  // Not reported as sent before the last byte could have left the line.
  EXPECT_GE(took, std::chrono::milliseconds(job.size() * 11 * 1000 / 9600));
}

TEST_F(SerialSender, CycleGateGoesOnAtGoAndStopsAtCancel) {
  const std::string job = MakeJob({600, 600});
  const struct {
    const char* answers;
    int result;
    bool sent;
    std::vector<std::pair<int, int>> reports;
  } cases[] = {{"4,4,4,go,4", 1, true, {}}, {"4,4,stop", 0, false, {{6, 16}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    RecordingSink sink;
    SetReportSink(&sink);
    g_cycleOutput = 1;
    g_cyclePending = 1;
    SimMachine sim(folder_.path(), {"--baud", "0", "--answers", c.answers});
    EXPECT_EQ(SendJob(sim.device(), job), c.result);
    sim.Finish();
    EXPECT_EQ(sim.Record(), c.sent ? job : "");
    EXPECT_EQ(sink.reports(), c.reports);
    SetReportSink(&sink_);
  }
}

TEST_F(SerialSender, HangUpEndsTheJobWithoutSpinning) {
  const struct {
    const char* pages;
    std::vector<std::size_t> sizes;
  } cases[] = {{"hangup@3000", {150000, 500}},  // in the middle of a page being written
               {"hangup", {1000, 500}},         // while the page result is awaited
               {"ok,hangup", {800, 800, 800}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pages);
    RecordingSink sink;
    SetReportSink(&sink);
    SetPendingMessage("");
    SimMachine sim(folder_.path(), {"--baud", "0", "--pages", c.pages});
    const auto start = steady_clock::now();
    EXPECT_EQ(SendJob(sim.device(), MakeJob(c.sizes)), 0);
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(sink.reports(), (std::vector<std::pair<int, int>>{{100, 0}}));
    sim.Finish();
    SetReportSink(&sink_);
  }
}

TEST_F(SerialSender, AutomaticModeEndsOnCancelAndKeepsTheUnsentRest) {
  const std::string job = MakeJob({900, 700, 800});
  const auto pages = SplitPages(job);
  const struct {
    const char* pages;
    const char* answers;
    std::string kept;  // what "unPrintedFile" holds afterwards
    int item;          // the text the pending message starts with
  } cases[] = {{"cancel", "16", pages[1] + pages[2], 14},
               {"cancel@300", "16", pages[1] + pages[2], 14},
               {"ok", "none", "", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pages);
    std::filesystem::remove_all(folder_.File("unPrintedFile"));
    RecordingSink sink;
    SetReportSink(&sink);
    g_autoSendMode = 1;
    SimMachine sim(folder_.path(), {"--baud", "0", "--pages", c.pages, "--answers", c.answers});
    EXPECT_EQ(SendJob(sim.device(), job), 0);
    sim.Finish();
    EXPECT_EQ(g_autoSendMode.load(), 0);
    EXPECT_EQ(sink.reports(), (std::vector<std::pair<int, int>>{{100, 0}}));
    std::vector<std::string> kept;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.File("unPrintedFile"), ec))
      kept.push_back(entry.path().string());
    if (c.kept.empty()) {
      EXPECT_TRUE(kept.empty());
      EXPECT_EQ(PendingMessage(), GetUIText(6, c.item));
    } else {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(folder_.Read("unPrintedFile/" + kept[0].substr(kept[0].rfind('/') + 1)), c.kept);
      EXPECT_FALSE(std::filesystem::exists(JobPath()));
      std::string expected = GetUIText(6, 14);
      if (const auto at = expected.find("%s"); at != std::string::npos)
        expected.replace(at, 2, kept[0]);
      EXPECT_EQ(PendingMessage(), expected + GetUIText(6, 15));
    }
    SetReportSink(&sink_);
  }
}

TEST_F(SerialSender, LeavesNoDescriptorOpen) {
  const int before = CountOpenDescriptors();
  {
    SimMachine ok(folder_.path(), {"--baud", "0"});
    EXPECT_EQ(SendJob(ok.device(), MakeJob({400, 400})), 1);
    SimMachine silent(folder_.path(), {"--baud", "0", "--answers", "none"});
    EXPECT_EQ(SendJob(silent.device(), MakeJob({400})), 0);
    SimMachine gone(folder_.path(), {"--baud", "0", "--pages", "hangup@100"});
    EXPECT_EQ(SendJob(gone.device(), MakeJob({4000})), 0);
    SerialPortRecord port;
    EXPECT_EQ(OpenSerialPortDevice(port, folder_.File("no-such-port"), 9600), 0);
  }
  EXPECT_EQ(CountOpenDescriptors(), before);
}

}  // namespace

namespace {

TEST_F(SerialSender, AutomaticModePassCountsItsFolderAndKeepsTheCancelledRestThere) {
  const std::string work = folder_.File("work");
  std::filesystem::create_directories(work);
  for (const char* name : {"a.plt", "b.plt", "notes.txt"}) std::ofstream(work + "/" + name) << "x";
  SetAutoSendPassFolder(work);
  g_autoSendMode = 1;
  g_waitingFiles = 0;
  SimMachine sim(folder_.path(), {"--baud", "0", "--pages", "ok,cancel"});
  const std::string job = MakeJob({500, 500, 500});
  EXPECT_EQ(SendJob(sim.device(), job), 0);
  sim.Finish();
  // At each page end the status counts what waits in the pass's folder.
  EXPECT_EQ(g_waitingFiles, 3);
  // The cancelled rest goes to the pass's "unPrintedFile", not the program's.
  EXPECT_TRUE(std::filesystem::is_directory(work + "/unPrintedFile"));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("unPrintedFile")));
  EXPECT_EQ(g_autoSendMode, 0);
  SetAutoSendPassFolder("");
  g_waitingFiles = 0;
}

}  // namespace
