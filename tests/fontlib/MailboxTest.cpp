// The shared-memory mailboxes: ints and strings round-trip, long strings are cut at a character
// boundary, unknown names and wrong keys, and a mailbox that ends with the process that posted.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "fontlib/Tesmar.h"
#include "fontlib/TesmarKeys.h"

namespace fs = std::filesystem;
using namespace tesmar;

namespace {

std::string Unique(const std::string& what) {
  return "test-" + what + "-" + std::to_string(::getpid());
}

std::set<std::string> OurShm() {
  std::set<std::string> names;
  const std::string prefix = "tesmar-" + std::to_string(::getuid()) + "-";
  for (const auto& e : fs::directory_iterator("/dev/shm"))
    if (e.path().filename().string().rfind(prefix, 0) == 0) names.insert(e.path().filename());
  return names;
}

std::string ReceiveString() {
  std::unique_ptr<char[]> buffer(new char[304]);  // exactly what the receiver may write
  char* out = buffer.get();
  if (_dov_ReceiveMSG_String(out, kMailboxKey) != 1) return "<none>";
  return out;
}

TEST(Mailbox, IntsAndStringsRoundTrip) {
  EXPECT_EQ(_dov_PostMSG(5, kMailboxKey), 5);
  EXPECT_EQ(_dov_ReceiveMSG(kMailboxKey), 5);
  EXPECT_EQ(_dov_PostMSG(7, kMailboxKey), 7);
  EXPECT_EQ(_dov_ReceiveMSG(kMailboxKey), 7);

  const std::string named = Unique("a/b c%");
  EXPECT_EQ(_dov_PostMSG_Ex(-3, kMailboxKey, named.c_str()), -3);
  EXPECT_EQ(_dov_ReceiveMSG_Ex(kMailboxKey, named.c_str()), -3);
  EXPECT_EQ(OurShm().count("tesmar-" + std::to_string(::getuid()) + "-test-a%2Fb%20c%25-" +
                           std::to_string(::getpid())),
            1u);
  EXPECT_EQ(_dov_ReceiveMSG_Ex(kMailboxKey, Unique("never posted").c_str()), -1);

  EXPECT_EQ(_dov_PostMSG_String("0123456789", kMailboxKey), 1);
  EXPECT_EQ(ReceiveString(), "0123456789");
  EXPECT_EQ(_dov_PostMSG_String("", kMailboxKey), 1);
  EXPECT_EQ(ReceiveString(), "");
}

TEST(Mailbox, LongStringsAreCutToThreeHundredAndThreeBytes) {
  EXPECT_EQ(_dov_PostMSG_String(std::string(400, 'x').c_str(), kMailboxKey), 1);
  EXPECT_EQ(ReceiveString(), std::string(303, 'x'));
  // A double-byte character that would end past byte 303 is left out whole.
  const std::string gbk = std::string(302, 'a') + "\xd6\xd0" + "tail";
  EXPECT_EQ(_dov_PostMSG_String(gbk.c_str(), kMailboxKey), 1);
  EXPECT_EQ(ReceiveString(), std::string(302, 'a'));
  const std::string fits = std::string(301, 'a') + "\xd6\xd0" + "tail";
  EXPECT_EQ(_dov_PostMSG_String(fits.c_str(), kMailboxKey), 1);
  EXPECT_EQ(ReceiveString(), std::string(301, 'a') + "\xd6\xd0");
}

TEST(Mailbox, AWrongKeyCreatesNothing) {
  const std::set<std::string> before = OurShm();
  const std::string name = Unique("wrong key");
  EXPECT_EQ(_dov_PostMSG(1, "TsmMai"), kRefusedKey);
  EXPECT_EQ(_dov_PostMSG_Ex(1, nullptr, name.c_str()), kRefusedKey);
  EXPECT_EQ(_dov_PostMSG_String("x", kTesmarPathKey), kRefusedStringKey);
  EXPECT_EQ(_dov_ReceiveMSG("tsmmail"), kRefusedKey);
  EXPECT_EQ(_dov_ReceiveMSG_Ex("", name.c_str()), kRefusedKey);
  char buffer[304];
  char* out = buffer;
  EXPECT_EQ(_dov_ReceiveMSG_String(out, "TsmMail "), kRefusedKey);
  EXPECT_EQ(OurShm(), before);
}

TEST(Mailbox, AMailboxEndsWithItsPoster) {
  const std::string name = Unique("poster");
  int posted[2], done[2];
  ASSERT_EQ(::pipe(posted), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const char ok = _dov_PostMSG_Ex(42, kMailboxKey, name.c_str()) == 42 ? '1' : '0';
    (void)!::write(posted[1], &ok, 1);
    char c;
    (void)!::read(done[0], &c, 1);
    std::exit(0);  // unloading takes the mailbox with it
  }
  char ok = 0;
  ASSERT_EQ(::read(posted[0], &ok, 1), 1);
  EXPECT_EQ(ok, '1');
  EXPECT_EQ(_dov_ReceiveMSG_Ex(kMailboxKey, name.c_str()), 42);
  (void)!::write(done[1], "x", 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(_dov_ReceiveMSG_Ex(kMailboxKey, name.c_str()), -1);
  for (int fd : {posted[0], posted[1], done[0], done[1]}) ::close(fd);
}

}  // namespace
