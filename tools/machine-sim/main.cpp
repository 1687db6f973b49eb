// machine-sim: a simulated cutting machine for tests and for trying the program without one.
//   machine-sim serial ...   plays the machine on a serial line (pseudo-terminal)
//   machine-sim [tcp] ...    plays the machine over TCP: connects to the program's port, sends
//                            keep-alives, takes each page up to its "PG;" and answers by script
// The TCP side is one poll loop, so keep-alives, late answers and page bytes interleave the way
// they do on a real machine. See Usage() for the options and the script.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/TcpSocket.h"
#include "tools/machine-sim/SerialMode.h"

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

void Usage() {
  std::fprintf(stderr,
               "usage: machine-sim [tcp] --port N [options]\n"
               "  --host A        program's address (default 127.0.0.1)\n"
               "  --out DIR       write every page received to DIR/page-NNN.plt, events to DIR/events.txt\n"
               "  --keepalive MS  keep-alive every MS ms, the first at once (default 1000; 0 none)\n"
               "  --script LIST   answers for pages 1, 2, ... (the last repeats; default done):\n"
               "                  done | refuse | silent | close | closeat=N (close after N bytes\n"
               "                  of the page), each with +late=MS, +coalesce (a state frame in the\n"
               "                  same write), +split (the frame in two writes), +junk (bytes before it)\n"
               "  --pages N       leave after answering N pages\n"
               "  --timeout MS    give up after MS ms (default 60000; exit 3)\n");
}

// One script entry. kind says what happens to the page; closeAt counts for kCloseAt alone. The
// other fields shape the result frame, so they have no effect on silent or close.
struct Answer {
  enum Kind { kDone, kRefuse, kSilent, kClose, kCloseAt } kind = kDone;
  long closeAt = 0;
  int lateMs = 0;
  bool coalesce = false, split = false, junk = false;
};

// The first part must name the kind, and the parts after it are modifiers in any order:
// "refuse+late=250+split" gives kRefuse, lateMs 250 and split. An empty part, as in "done+",
// matches nothing and fails.
bool ParseAnswer(const std::string& text, Answer* a) {
  std::size_t start = 0;
  bool first = true;
  while (start <= text.size()) {
    std::size_t plus = text.find('+', start);
    std::string part = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (first) {
      if (part == "done") a->kind = Answer::kDone;
      else if (part == "refuse") a->kind = Answer::kRefuse;
      else if (part == "silent") a->kind = Answer::kSilent;
      else if (part == "close") a->kind = Answer::kClose;
      else if (part.rfind("closeat=", 0) == 0) {
        a->kind = Answer::kCloseAt;
        a->closeAt = std::atol(part.c_str() + 8);
      } else {
        return false;
      }
      first = false;
    } else if (part.rfind("late=", 0) == 0) {
      a->lateMs = std::atoi(part.c_str() + 5);
    } else if (part == "coalesce") {
      a->coalesce = true;
    } else if (part == "split") {
      a->split = true;
    } else if (part == "junk") {
      a->junk = true;
    } else {
      return false;
    }
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return !first;
}

bool WriteAll(int s, const void* data, std::size_t size) {
  return TcpSendAll(s, data, size, 10000) == TcpSend::kSent;
}

// Plays the machine over one connection in one thread. Run sends what is due, waits for input and
// passes it to Take, which separates frames from page bytes; PageByte collects the page and, at
// its end, sends the answer or leaves it for Run. Run returns 0 when either side ends the
// connection, 3 on timeout and 4 when no connection was made.
class Machine {
 public:
  // An empty out turns off both the page files and the event log.
  std::string host = "127.0.0.1", out;
  int port = 0, keepAliveMs = 1000, pages = 0, timeoutMs = 60000;
  std::vector<Answer> script;

  int Run() {
    auto deadline = Clock::now() + milliseconds(timeoutMs);
    // Retries every 20 ms, so the machine may be started before the program listens. The time
    // spent here counts against the same deadline as the rest of the run.
    while ((socket_ = TcpConnect(host, static_cast<uint16_t>(port))) == kNoSocket) {
      if (Clock::now() > deadline) return 4;
      std::this_thread::sleep_for(milliseconds(20));
    }
    if (!out.empty()) std::filesystem::create_directories(out);
    Event("connected");
    auto nextKeepAlive = Clock::now();
    for (;;) {
      auto now = Clock::now();
      if (now > deadline) return Leave(3);
      if (keepAliveMs > 0 && now >= nextKeepAlive) {
        static const uint8_t kKeepAlive[8] = {0xA5, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00, 0xB2};
        if (!WriteAll(socket_, kKeepAlive, 8)) return Leave(0);
        // Counted from now and not from the missed due time, so a held-up loop sends one
        // keep-alive and not a burst.
        nextKeepAlive = now + milliseconds(keepAliveMs);
      }
      if (answerPending_ && now >= answerDue_) {
        if (!SendAnswer()) return Leave(0);
        if (pages > 0 && answered_ >= pages) return Leave(0);
      }
      // Sleeps until the nearest of the deadline, the next keep-alive and a late answer. With
      // those 5000, 700 and 250 ms away, the wait is 250 ms unless input comes first.
      auto wake = deadline;
      if (keepAliveMs > 0 && nextKeepAlive < wake) wake = nextKeepAlive;
      if (answerPending_ && answerDue_ < wake) wake = answerDue_;
      auto waitMs = std::chrono::duration_cast<milliseconds>(wake - Clock::now()).count();
      pollfd p{socket_, POLLIN, 0};
      // The cast drops the fraction, so 1 is added: 12.7 ms left becomes 13. Waiting only 12 would
      // wake the loop too early and make it spin until the due time.
      int r = ::poll(&p, 1, waitMs < 0 ? 0 : static_cast<int>(waitMs) + 1);
      if (r <= 0) continue;
      uint8_t buffer[65536];
      long n = TcpRecv(socket_, buffer, sizeof buffer);
      if (n <= 0) {
        Event("closed-by-program");
        return Leave(0);
      }
      int verdict = Take(buffer, static_cast<std::size_t>(n));
      if (verdict >= 0) return Leave(verdict);
    }
  }

 private:
  const Answer& AnswerFor(int page) const {
    static const Answer kDefault;
    if (script.empty()) return kDefault;
    // Pages count from 1, so page must be at least 1 here. With two entries, page 3 gives min(2,
    // 1) = 1, the last entry again.
    return script[std::min<std::size_t>(page - 1, script.size() - 1)];
  }

  // The file is opened and closed for each line, so an event can be read as soon as it has
  // happened, while the machine is still running.
  void Event(const std::string& line) {
    if (out.empty()) return;
    std::ofstream log(out + "/events.txt", std::ios::app);
    log << line << "\n";
  }

  void WritePage(bool whole) {
    if (out.empty() || (page_.empty() && whole)) return;
    char name[64];
    // Page 7 becomes page-007.plt when it was complete and page-007-part.plt when it was cut off.
    std::snprintf(name, sizeof name, "/page-%03d%s.plt", pageIndex_, whole ? "" : "-part");
    std::ofstream file(out + name, std::ios::binary);
    file.write(page_.data(), static_cast<std::streamsize>(page_.size()));
  }

  // Handles received bytes; returns an exit code when the machine is to leave, else -1.
  // The program's own frames (keep-alive answers, state queries) may come between or after
  // page bytes; plot text never holds 0xA5 0x09 or 0xA5 0x0C (not even GBK labels, whose
  // second bytes are 0x40 or above), so they are told apart by their first two bytes.
  int Take(const uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      // 0xA5 opens a frame only while none is being gathered; inside a frame it is taken like the
      // other bytes.
      if (frame_.empty() && data[i] != 0xA5) {
        if (int r = PageByte(data[i]); r >= 0) return r;
        continue;
      }
      // frame_ outlives the call, so a frame that is split over two reads is put together.
      frame_.push_back(data[i]);
      if (frame_.size() == 2 && frame_[1] != 0x09 && frame_[1] != 0x0C) {
        std::vector<uint8_t> bytes;
        // Not a frame after all: both bytes go to the page in their order. The swap empties frame_
        // first, so the next byte is judged afresh.
        bytes.swap(frame_);
        for (uint8_t b : bytes)
          if (int r = PageByte(b); r >= 0) return r;
      } else if (frame_.size() == 8) {
        bool answer = frame_ == std::vector<uint8_t>{0xA5, 0x09, 0x04, 0, 0, 0, 0x01, 0xB2};
        bool query = frame_ == std::vector<uint8_t>{0xA5, 0x0C, 0x04, 0, 0, 0, 0x00, 0xB2};
        // The frame is noted and dropped whatever it was. It never reaches page_, so it does not
        // add to the page's length or to a closeat count.
        Event(answer ? "keepalive-answer" : query ? "state-query" : "bad-frame");
        frame_.clear();
      }
    }
    return -1;
  }

  int PageByte(uint8_t byte) {
    // An empty page_ marks the first byte of a new page. If the page before it still waits for its
    // answer, or was met with silence, the program went on too soon and "early" is logged, once
    // for that page.
    if (page_.empty()) {
      ++pageIndex_;
      if (answerPending_ || waitingSilently_) Event("early " + std::to_string(pageIndex_));
      waitingSilently_ = false;
    }
    page_.push_back(static_cast<char>(byte));
    const Answer& a = AnswerFor(pageIndex_);
    // Tested before the page end, so closeat=N also wins when the page is exactly N bytes long. A
    // shorter page goes on to the default case below and is answered as done.
    if (a.kind == Answer::kCloseAt && static_cast<long>(page_.size()) >= a.closeAt) {
      WritePage(false);
      // Emptied so that Leave does not write the same part a second time.
      page_.clear();
      Event("close " + std::to_string(pageIndex_));
      return 0;
    }
    std::size_t n = page_.size();
    if (n < 3 || page_[n - 1] != ';' || page_[n - 2] != 'G' || page_[n - 3] != 'P') return -1;
    WritePage(true);
    // The length includes the closing "PG;".
    Event("page " + std::to_string(pageIndex_) + " " + std::to_string(n));
    page_.clear();
    switch (a.kind) {
      case Answer::kClose:
        Event("close " + std::to_string(pageIndex_));
        return 0;
      case Answer::kSilent:
        waitingSilently_ = true;
        // Silence counts as an answer for --pages, so a run whose last page is silent still comes
        // to its end.
        ++answered_;
        if (pages > 0 && answered_ >= pages) return 0;
        return -1;
      default:
        answerPending_ = true;
        answerPage_ = pageIndex_;
        answerDue_ = Clock::now() + milliseconds(a.lateMs);
        // An answer without delay goes out here, before the remaining bytes of the same read are
        // looked at, so a following page among them is not logged as early. A late one is left to
        // Run, which keeps reading until it is due.
        if (a.lateMs == 0) {
          if (!SendAnswer()) return 0;
          if (pages > 0 && answered_ >= pages) return 0;
        }
        return -1;
    }
  }

  // Builds the frame for answerPage_ and sends it. False means that the write failed, and the
  // callers then leave with 0.
  bool SendAnswer() {
    const Answer& a = AnswerFor(answerPage_);
    answerPending_ = false;
    ++answered_;
    std::vector<uint8_t> bytes;
    // The last two junk bytes are the same as the first two of the result frame, so a reader that
    // settles on the first 0xA5 0x01 starts two bytes too early.
    if (a.junk) bytes.insert(bytes.end(), {0x00, 0x13, 'j', 'u', 'n', 'k', 0xB2, 0xA5, 0x01});
    // Bytes 2..5 hold start and end marks on purpose: the program must not look at them.
    bytes.insert(bytes.end(), {0xA5, 0x01, 0xA5, 0xB2, 0x00, 0x00,
                               static_cast<uint8_t>(a.kind == Answer::kRefuse ? 0 : 1), 0xB2});
    // A state frame right behind the result, in the same write.
    if (a.coalesce) bytes.insert(bytes.end(), {0xA5, 0x0D, 0x04, 0x00, 0x00, 0x00, 0x01, 0xB2});
    Event("answer " + std::to_string(answerPage_) + (a.kind == Answer::kRefuse ? " refuse" : " done"));
    if (a.split) {
      // The cut falls after the third byte of the result frame, with or without extras. Alone it
      // is 8 - 5 = 3; with a state frame 16 - 13 = 3; with junk 17 - 5 = 12, which is 9 junk bytes
      // and 3 more.
      std::size_t half = bytes.size() - (a.coalesce ? 13 : 5);
      if (!WriteAll(socket_, bytes.data(), half)) return false;
      // The pause makes it likely that the program reads the halves separately. The whole loop
      // stands still meanwhile, so no keep-alive can fall between them.
      std::this_thread::sleep_for(milliseconds(30));
      return WriteAll(socket_, bytes.data() + half, bytes.size() - half);
    }
    return WriteAll(socket_, bytes.data(), bytes.size());
  }

  // The way out of Run once connected. A page still being received is kept as a part file before
  // the socket is closed.
  int Leave(int code) {
    if (!page_.empty()) WritePage(false);
    TcpClose(socket_);
    return code;
  }

  int socket_ = kNoSocket;
  std::string page_;
  std::vector<uint8_t> frame_;
  // answerPage_ is separate from pageIndex_ because a late answer may go out when the next page
  // has already begun.
  int pageIndex_ = 0, answered_ = 0, answerPage_ = 0;
  bool answerPending_ = false, waitingSilently_ = false;
  Clock::time_point answerDue_;
};

int RunTcpMode(int argc, char** argv) {
  Machine m;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the argument after the option and moves i past it, so the loop does not read the value
    // as an option. If there is none, the process ends with 1.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "machine-sim: %s needs a value\n", name);
        std::exit(1);
      }
      return argv[++i];
    };
    if (arg == "tcp") continue;
    if (arg == "--port") m.port = std::atoi(value("--port"));
    else if (arg == "--host") m.host = value("--host");
    else if (arg == "--out") m.out = value("--out");
    else if (arg == "--keepalive") m.keepAliveMs = std::atoi(value("--keepalive"));
    else if (arg == "--pages") m.pages = std::atoi(value("--pages"));
    else if (arg == "--timeout") m.timeoutMs = std::atoi(value("--timeout"));
    else if (arg == "--script") {
      std::string list = value("--script");
      std::size_t start = 0;
      for (;;) {
        std::size_t comma = list.find(',', start);
        Answer a;
        if (!ParseAnswer(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start), &a)) {
          std::fprintf(stderr, "machine-sim: bad script entry in \"%s\"\n", list.c_str());
          return 1;
        }
        // Entries are appended, so a second --script continues the first one.
        m.script.push_back(a);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else {
      Usage();
      return 1;
    }
  }
  // Also catches a missing --port, since the default is 0, and text without a number, for which
  // atoi gives 0.
  if (m.port < 1 || m.port > 65535) {
    Usage();
    return 1;
  }
  return m.Run();
}
}  // namespace

int main(int argc, char** argv) {
  // Shifted by one so that "serial" becomes argv[0], as RunSerialMode expects; it reads its
  // options from index 1, while RunTcpMode reads from index 0.
  if (argc > 1 && std::strcmp(argv[1], "serial") == 0) return RunSerialMode(argc - 1, argv + 1);
  return RunTcpMode(argc - 1, argv + 1);
}
