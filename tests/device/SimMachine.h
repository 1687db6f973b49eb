// Test helpers for the serial tests: the simulated machine as a child process on its own
// pseudo-terminal, a recording report sink, job files shaped like the page writer's, and a
// fixture that gives every test its own program folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "settings/ReportChannel.h"
#include "device/serial/SerialSender.h"
#include "tests/support/TempFolder.h"

// machine-sim serial with the given options; its record and log go into the folder.
class SimMachine {
 public:
  SimMachine(const std::string& folder, const std::vector<std::string>& options);
  ~SimMachine();
  SimMachine(const SimMachine&) = delete;
  SimMachine& operator=(const SimMachine&) = delete;

  // The slave device the program opens; empty when the machine did not start.
  const std::string& device() const { return device_; }
  // The job bytes the machine took, and its event lines.
  std::string Record() const;
  std::vector<std::string> Events() const;
  int CountEvents(const std::string& line) const;
  // Ends the machine (if still running) and waits for it.
  void Stop();
  // Lets the machine take in everything up to the program's closing of the port (or its own
  // hang-up) before it ends, so that what it recorded is complete on a loaded host too.
  void Finish();

 private:
  pid_t pid_ = -1;
  std::string device_;
  std::string recordPath_;
  std::string logPath_;
};

class RecordingSink : public ReportSink {
 public:
  void Report(int group, int item) override {
    std::lock_guard<std::mutex> lock(mutex_);
    reports_.emplace_back(group, item);
  }
  std::vector<std::pair<int, int>> reports() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<int, int>> reports_;
};

// One page as the page writer frames it: "IN;", drawing commands of about bodyBytes bytes,
// "PU;" ten times and "PU;PG;".
std::string MakePage(std::size_t bodyBytes, int seed);
std::string MakeJob(const std::vector<std::size_t>& bodySizes);
// Each page of a job, up to and including its "PG;".
std::vector<std::string> SplitPages(const std::string& job);
// Open descriptors of this process.
int CountOpenDescriptors();

// A program folder of its own, a recording sink, the global flags at rest and, unless a test
// wants the real ones, shorter waits where a test would otherwise sit for seconds.
class SerialFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the job as "temp.plt" in the program folder, opens the device at the baud rate
  // and runs SendFileBySerial as the send-job entry does; returns its result.
  int SendJob(const std::string& device, const std::string& job, int baud = 115200);
  std::string JobPath() const { return folder_.File("temp.plt"); }
  std::vector<std::string> BackupFiles() const;  // contents, in name order

  TempFolder folder_;
  RecordingSink sink_;
  ReportSink* previous_ = nullptr;
};
