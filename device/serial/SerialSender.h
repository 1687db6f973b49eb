// The serial job protocol: the job file goes to the machine page by page, paced by one-byte
// replies (free room after a line feed, 0x0C page done, 0x0B cancel). One call sends the whole
// rest of the job or fails with a message to the view; it never reports a partial job as sent.
#pragma once

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>

#include "device/serial/SerialPort.h"

// ---- program-wide values of the serial line (defined in SerialSender.cpp) ----
// A serial cycle job went out and the next Print is its repeat: the sender first waits for
// the machine's go (0x0C) or cancel (0x0B). Set by the send thread, cleared by normal output.
extern std::atomic<int> g_cyclePending;
// Bytes of the current job file that the serial sender has handed to the line; the send-job
// entry resets it at the end of a job.
extern std::atomic<long long> g_serialSentOffset;

// Reply bytes of the machine and the program's question.
constexpr unsigned char kSerialQuery = 0x0A;   // line feed: "how much room have you?"
constexpr unsigned char kSerialDone = 0x0C;    // page done, go on
constexpr unsigned char kSerialCancel = 0x0B;  // cancel the job
constexpr long kSerialRoomUnit = 4096;         // a room byte counts units of this many bytes

// The protocol's waits. The defaults are the machine's; tests shorten them.
struct SerialTimings {
  int firstWaitMs = 1000;     // after the first line feed, before reading the room byte
  int pollStepMs = 50;        // one poll for a page result; one step of the cycle gate
  int pollCount = 25;         // unanswered polls before a page counts as unanswered
  int otherByteWaitMs = 500;  // after a byte that is neither done nor cancel
  int replyWaitMs = 1000;     // for the room byte of a later question
  int fullRetryMs = 1000;     // between questions while the machine is full for now
};
SerialTimings GetSerialTimings();
// Set before a job starts, not while one runs.
void SetSerialTimings(const SerialTimings& timings);

// Sends the job file from its current position over the open port. jobPath names the job for
// the backup copies. 1 when the whole job has gone out, 0 after a report to the view: (6,10)
// machine full, (6,16) cancelled, (6,12)/(6,13)/(6,17) through a pending message for no reply
// or a failed port, (6,2) an unreadable job.
int SendFileBySerial(SerialPortRecord& port, std::FILE* job, const std::string& jobPath);
void ResetSerialSentOffset();

// Ends the serial job that runs, and any that starts afterwards, within 100 ms: its waits and
// its byte loop stop, SendFileBySerial returns 0 and reports nothing. For the program's exit,
// which must never wait on a silent machine. The stop holds until ResumeSerialSending.
void StopSerialSending();
void ResumeSerialSending();
bool SerialSendingStopped();

// "brelunfileback" in the program's folder: per-page copies of the pages the machine took.
std::string SerialBackupFolder();
// The backup name of a job: its name without extension cut to 6 bytes, "_", the local time
// as "%Y%m%d%H%M%S", and the last 4 characters of the name ("temp.plt" -> "temp_<time>.plt").
std::string SerialBackupName(const std::string& jobPath, std::time_t when);
// Writes bytes as a new file in folder under the backup name of jobPath; when that name is
// taken, "_2", "_3", ... goes before the last 4 characters. The path written, or "" on failure.
std::string WriteSerialBackup(const std::string& folder, const std::string& jobPath,
                              const char* bytes, std::size_t count);
