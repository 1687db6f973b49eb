// The serial side of the simulated cutting machine, on a pseudo-terminal pair: the program
// opens the slave as its port, the machine reads the master at the line rate of its baud and
// answers line feeds and page ends as its script says. Made for tests and trials; every state
// has a defined answer to a line feed, and no room byte is ever 0x0B or 0x0C.
#include "tools/machine-sim/SerialMode.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// OnByte gives special treatment to kQuery alone. kDone and kCancel are replies that the machine
// sends; when they come in as bytes, they count as plain job data.
constexpr unsigned char kQuery = 0x0A;
constexpr unsigned char kDone = 0x0C;
constexpr unsigned char kCancel = 0x0B;

// The handler does nothing but set this flag, which Run tests at the head of its loop. Run then
// returns normally, so RunSerialMode still closes the master and removes the link.
volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

const char kUsage[] =
    "usage: machine-sim serial [options]\n"
    "  --baud N        read at the line rate of N baud, 11 bits a byte (default 115200;\n"
    "                  0 reads as fast as the bytes come)\n"
    "  --answers LIST  answers to line feeds, in order, the last one repeating: a room byte\n"
    "                  0..255 but 11 and 12 (units of 4096 bytes), go (0x0C), stop (0x0B) or\n"
    "                  none (default 16)\n"
    "  --pages LIST    what the machine does at each page end (\"PG;\"), in order, the last\n"
    "                  repeating: ok, cancel, silent, busy:MS (answers line feeds with the busy\n"
    "                  byte for MS ms, then 0x0C), cancel@N or hangup@N (after N bytes of the\n"
    "                  page), hangup (default ok)\n"
    "  --busy-byte B   a busy machine's answer to a line feed (default 1; not 11 or 12)\n"
    "  --record FILE   appends every job byte taken (all bytes but answered line feeds)\n"
    "  --log FILE      appends one line per event\n"
    "  --link PATH     makes PATH a symbolic link to the slave device\n"
    "Prints \"PTY <slave device>\" on standard output, then runs until killed or hung up.\n";

// One entry of --answers. room is read for kRoom alone; the default of 16 stands for 16 * 4096 =
// 65536 bytes.
struct Answer {
  enum Kind { kRoom, kGo, kStop, kNone } kind = kRoom;
  unsigned char room = 16;
};

struct PageAction {
  enum Kind { kOk, kCancel, kSilent, kBusy, kCancelAt, kHangupAt, kHangup } kind = kOk;
  long value = 0;  // ms for busy, bytes for the @ forms
};

// The whole text must be one decimal number: "12x" stops at the x, so p is not end and the result
// is false. Empty text and negative numbers are refused too. out may already be changed when false
// comes back.
bool ParseNumber(const std::string& text, long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= 0;
}

// Empty items are kept, so "go," gives "go" and "". The loop condition is <= for that case: start
// is then equal to the size and one more, empty item is still taken. Both list parsers refuse an
// empty item, which makes a stray comma an error.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    items.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

// Clears out first, so a repeated --answers replaces the earlier list. A true result means at
// least one entry, which AnswerQuery needs because it indexes size() - 1.
bool ParseAnswers(const std::string& text, std::vector<Answer>& out) {
  out.clear();
  for (const auto& item : SplitList(text)) {
    Answer a;
    long n = 0;
    if (item == "go")
      a.kind = Answer::kGo;
    else if (item == "stop")
      a.kind = Answer::kStop;
    else if (item == "none")
      a.kind = Answer::kNone;
    else if (ParseNumber(item, n) && n <= 255 && n != kCancel && n != kDone)
      a.room = static_cast<unsigned char>(n);
    else
      return false;
    out.push_back(a);
  }
  return !out.empty();
}

bool ParsePages(const std::string& text, std::vector<PageAction>& out) {
  out.clear();
  for (const auto& item : SplitList(text)) {
    PageAction a;
    // Gives false both for another prefix and for a bad number. "busy:250" sets kBusy and 250;
    // "busy:x" fails here, then fails the other two prefixes as well, and so the list is refused.
    auto withValue = [&](const std::string& prefix, PageAction::Kind kind) {
      if (item.compare(0, prefix.size(), prefix) != 0) return false;
      a.kind = kind;
      return ParseNumber(item.substr(prefix.size()), a.value);
    };
    if (item == "ok")
      a.kind = PageAction::kOk;
    else if (item == "cancel")
      a.kind = PageAction::kCancel;
    else if (item == "silent")
      a.kind = PageAction::kSilent;
    else if (item == "hangup")
      a.kind = PageAction::kHangup;
    else if (!withValue("busy:", PageAction::kBusy) &&
             !withValue("cancel@", PageAction::kCancelAt) &&
             !withValue("hangup@", PageAction::kHangupAt))
      return false;
    out.push_back(a);
  }
  return !out.empty();
}

// Plays the machine on an open master descriptor. Run reads and paces the bytes and passes them
// one by one to OnByte, which answers line feeds by state and gathers the rest into pages; at
// "PG;" PageEnd carries out the page's scripted action. The public fields are set before Run, and
// both lists must hold at least one entry.
class Machine {
 public:
  int master = -1;
  int recordFd = -1;
  int logFd = -1;
  long baud = 115200;
  unsigned char busyByte = 1;
  std::vector<Answer> answers{Answer{}};
  std::vector<PageAction> pages{PageAction{}};

  int Run();

 private:
  // The first data byte leads from kIdle to kInPage, and PageEnd picks the state after it.
  // kWaitBusy ends by time in Run, or early by new data, as kWaitSilent does. kCancelled is left
  // only through Reset, when the slave has been closed.
  enum class State { kIdle, kInPage, kWaitSilent, kWaitBusy, kCancelled };

  void Log(const std::string& line) {
    if (logFd < 0) return;
    const std::string text = line + "\n";
    [[maybe_unused]] ssize_t n = ::write(logFd, text.data(), text.size());
  }
  void Send(unsigned char b) { [[maybe_unused]] ssize_t n = ::write(master, &b, 1); }
  void Record(unsigned char b) {
    if (recordFd < 0) return;
    [[maybe_unused]] ssize_t n = ::write(recordFd, &b, 1);
  }
  // Past its end the list repeats its last entry: with "ok,cancel", page index 0 gives ok, and 1,
  // 2 and later give cancel.
  const PageAction& ActionOfPage(std::size_t page) const {
    return pages[page < pages.size() ? page : pages.size() - 1];
  }
  // false when the machine hangs up.
  bool OnByte(unsigned char b);
  bool PageEnd();
  void AnswerQuery();
  // Forgets the unfinished page but keeps page_ and answer_, so both scripts run on over several
  // jobs instead of starting again with each one.
  void Reset() {
    state_ = State::kIdle;
    tail_.clear();
    pageBytes_ = 0;
  }

  State state_ = State::kIdle;
  std::string tail_;        // last data bytes, to find "PG;"
  long pageBytes_ = 0;      // data bytes of the current page
  // PageEnd alone advances this, so while a page comes in it is that page's index from zero. The
  // log adds 1 to it.
  std::size_t page_ = 0;    // pages begun so far
  std::size_t answer_ = 0;  // answers given so far
  Clock::time_point busyUntil_{};
};

void Machine::AnswerQuery() {
  const Answer& a = answers[answer_ < answers.size() ? answer_ : answers.size() - 1];
  // Counted before the kind is looked at, so a "none" uses up its entry too. With "none,16" the
  // first line feed gets nothing and the later ones get 16.
  ++answer_;
  switch (a.kind) {
    case Answer::kRoom:
      Send(a.room);
      Log("query " + std::to_string(a.room));
      break;
    case Answer::kGo:
      Send(kDone);
      Log("query go");
      break;
    case Answer::kStop:
      Send(kCancel);
      Log("query stop");
      break;
    case Answer::kNone:
      Log("query none");
      break;
  }
}

bool Machine::PageEnd() {
  // Must be fetched before page_ moves on, or the next page's action would be carried out.
  const PageAction& action = ActionOfPage(page_);
  const std::string name = "page " + std::to_string(page_ + 1);
  ++page_;
  tail_.clear();
  pageBytes_ = 0;
  switch (action.kind) {
    // The @ forms arrive here when their byte count did not strike within the page. With
    // cancel@500, a page of 120 bytes is simply answered as done.
    case PageAction::kOk:
    case PageAction::kCancelAt:
    case PageAction::kHangupAt:
      Send(kDone);
      Log(name + " done");
      state_ = State::kIdle;
      return true;
    case PageAction::kCancel:
      Send(kCancel);
      Log(name + " cancel");
      state_ = State::kCancelled;
      return true;
    case PageAction::kSilent:
      Log(name + " silent");
      state_ = State::kWaitSilent;
      return true;
    case PageAction::kBusy:
      Log(name + " busy");
      // Only the deadline is set here. Run sends kDone when it has passed, and until then OnByte
      // answers line feeds with busyByte.
      busyUntil_ = Clock::now() + std::chrono::milliseconds(action.value);
      state_ = State::kWaitBusy;
      return true;
    case PageAction::kHangup:
      Log(name + " hangup");
      return false;
  }
  return true;
}

bool Machine::OnByte(unsigned char b) {
  // Line feeds are taken out before any page handling, so they are neither recorded nor counted,
  // and one in the middle of "PG;" does not hide the page end.
  if (b == kQuery) {
    switch (state_) {
      case State::kIdle:
      case State::kInPage:
        AnswerQuery();
        break;
      case State::kWaitSilent:
        Log("poll");
        break;
      case State::kWaitBusy:
        Send(busyByte);
        Log("poll busy");
        break;
      case State::kCancelled:
        Log("poll cancelled");
        break;
    }
    return true;
  }
  if (state_ == State::kCancelled) return true;  // the rest of a cancelled job is dropped
  if (state_ == State::kWaitSilent || state_ == State::kWaitBusy) {
    // The program must wait for the page result before it goes on.
    Log("data before the page result");
    // The byte now counts as the first of the next page. Leaving kWaitBusy also drops the
    // outstanding kDone, since Run sends it in that state alone.
    state_ = State::kIdle;
  }
  if (state_ == State::kIdle) state_ = State::kInPage;
  Record(b);
  ++pageBytes_;
  tail_.push_back(static_cast<char>(b));
  // Three bytes are enough to match "PG;", and because they outlast the call, a page end split
  // over two reads is still found.
  if (tail_.size() > 3) tail_.erase(0, tail_.size() - 3);
  const PageAction& action = ActionOfPage(page_);
  // The byte counts are tested before the page end. If N is exactly the length of the page, the
  // cancel or hangup wins and no kDone is sent.
  if (action.kind == PageAction::kCancelAt && pageBytes_ == action.value) {
    Send(kCancel);
    Log("page " + std::to_string(page_ + 1) + " cancel at " + std::to_string(pageBytes_));
    state_ = State::kCancelled;
    return true;
  }
  if (action.kind == PageAction::kHangupAt && pageBytes_ == action.value) {
    Log("page " + std::to_string(page_ + 1) + " hangup at " + std::to_string(pageBytes_));
    return false;
  }
  if (tail_ == "PG;") return PageEnd();
  return true;
}

int Machine::Run() {
  // At 9600 baud a byte takes 11 / 9600 s, about 1.15 ms; at 115200 about 95 us.
  const double byteSeconds = baud > 0 ? 11.0 / static_cast<double>(baud) : 0.0;
  const auto byteTime =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(byteSeconds));
  // The moment at which the last byte taken had fully passed the line. Each read moves it on by
  // the time of its bytes.
  Clock::time_point lineClock = Clock::now();
  bool open = false;
  // The size bounds one pacing step: 16 bytes at 9600 baud are about 18 ms of sleep. Bytes beyond
  // that stay queued in the terminal until the next turn.
  unsigned char buffer[16];
  while (!g_stop) {
    // An upper limit for one wait, so that g_stop is looked at again even when a signal came just
    // before poll.
    int timeout = 100;
    if (state_ == State::kWaitBusy) {
      // Rounded up, so 0.3 ms left becomes a wait of 1 ms. Rounding down would give 0 and send
      // kDone too early.
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(busyUntil_ - Clock::now()).count();
      if (left <= 0) {
        Send(kDone);
        Log("done");
        state_ = State::kIdle;
        continue;
      }
      if (left < timeout) timeout = static_cast<int>(left);
    }
    pollfd p{master, POLLIN, 0};
    // Bytes already queued follow the previous ones on the wire without a gap; bytes that come
    // after a pause start when they come.
    int n = poll(&p, 1, 0);
    // The poll without waiting tells queued bytes from new ones: if it already finds input, the
    // bytes were there before this turn began to wait.
    const bool backToBack = n > 0 && (p.revents & POLLIN);
    if (n == 0) n = poll(&p, 1, timeout);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return 1;
    if (n == 0) continue;
    ssize_t got = 0;
    if (p.revents & POLLIN) {
      got = ::read(master, buffer, sizeof buffer);
      // On Linux, reading a master whose slave side is closed fails with EIO. That is a normal
      // state here, so it goes on to the handling below and does not end the run.
      if (got < 0 && errno != EIO && errno != EAGAIN && errno != EINTR) return 1;
    }
    if (got <= 0) {
      // No slave open (before the program opens the port, or after it closed it): the next
      // open is a new job.
      if (open) {
        Log("closed");
        open = false;
        Reset();
      }
      // With the slave closed, poll reports the hangup at once each time, and without this pause
      // the loop would spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (!open) {
      // Logged with the first bytes that arrive, not when the slave is opened.
      Log("open");
      open = true;
    }
    if (baud > 0) {
      // These bytes are on the wire one after another from when they came in.
      const auto now = Clock::now();
      // For queued bytes a lag of up to 100 ms is kept and made up, so oversleeping does not lower
      // the average rate. After a pause or a longer lag the clock starts again from now.
      if (!backToBack || lineClock < now - std::chrono::milliseconds(100))
        lineClock = std::max(lineClock, now);
      lineClock += byteTime * got;
      // The sleep comes before the bytes are handled, so no answer goes out before the line would
      // have delivered them.
      std::this_thread::sleep_until(lineClock);
    }
    for (ssize_t i = 0; i < got; ++i)
      if (!OnByte(buffer[i])) {
        ::close(master);
        // Tells RunSerialMode that the master is already closed. A second close could hit a
        // descriptor number that has been given out again.
        master = -1;
        return 0;
      }
  }
  return 0;
}

int OpenAppend(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

}  // namespace

// Reads the options, sets up the terminal pair and then runs the machine. Returns 2 for bad
// options, 1 when the set-up fails, and otherwise the result of Run.
int RunSerialMode(int argc, char** argv) {
  Machine machine;
  std::string link;
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    if (opt == "--help" || opt == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "machine-sim serial: %s needs a value\n%s", opt.c_str(), kUsage);
      return 2;
    }
    const std::string value = argv[++i];
    long n = 0;
    bool ok = true;
    if (opt == "--baud")
      ok = ParseNumber(value, machine.baud);
    else if (opt == "--answers")
      ok = ParseAnswers(value, machine.answers);
    else if (opt == "--pages")
      ok = ParsePages(value, machine.pages);
    else if (opt == "--busy-byte") {
      ok = ParseNumber(value, n) && n <= 255 && n != kCancel && n != kDone;
      machine.busyByte = static_cast<unsigned char>(n);
    } else if (opt == "--record")
      ok = (machine.recordFd = OpenAppend(value.c_str())) >= 0;
    else if (opt == "--log")
      ok = (machine.logFd = OpenAppend(value.c_str())) >= 0;
    else if (opt == "--link")
      link = value;
    else
      ok = false;
    if (!ok) {
      std::fprintf(stderr, "machine-sim serial: bad option %s %s\n%s", opt.c_str(), value.c_str(),
                   kUsage);
      return 2;
    }
  }

  machine.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // The slave cannot be opened until it has been granted and unlocked.
  if (machine.master < 0 || grantpt(machine.master) != 0 || unlockpt(machine.master) != 0) {
    std::perror("machine-sim serial: pseudo-terminal");
    return 1;
  }
  const char* slave = ptsname(machine.master);
  if (slave == nullptr) {
    std::perror("machine-sim serial: ptsname");
    return 1;
  }
  // Copied because ptsname returns a pointer to storage that a later call may overwrite.
  const std::string slavePath = slave;
  // Raw from the start, so nothing is echoed or translated before the program sets the line.
  termios tio{};
  if (tcgetattr(machine.master, &tio) == 0) {
    cfmakeraw(&tio);
    tcsetattr(machine.master, TCSANOW, &tio);
  }
  if (!link.empty()) {
    ::unlink(link.c_str());
    if (symlink(slavePath.c_str(), link.c_str()) != 0) {
      std::perror("machine-sim serial: --link");
      return 1;
    }
  }
  struct sigaction sa {};
  // sa_flags stays zero, and poll is interrupted by the signal in any case, so Run gets EINTR and
  // comes back to its g_stop test.
  sa.sa_handler = OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);

  // Printed after the link and the signal handlers are in place, so whoever waits for this line
  // can use the link or stop the process at once. The flush matters because output to a pipe is
  // held back in a buffer.
  std::printf("PTY %s\n", slavePath.c_str());
  std::fflush(stdout);
  const int rc = machine.Run();
  if (machine.master >= 0) ::close(machine.master);
  if (!link.empty()) ::unlink(link.c_str());
  return rc;
}
