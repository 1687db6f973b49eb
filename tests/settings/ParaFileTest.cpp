// The settings file store: the line rules that existing files depend on, and the safe rewrite
// (whole or not at all, mode and links kept, no injected lines, failures reported).
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "settings/ParaFile.h"
#include "SettingsFixture.h"

namespace fs = std::filesystem;

using ParaFileTest = SettingsTest;

TEST_F(ParaFileTest, ReadsByPrefixWithOneSkippedCharacter) {
  struct Case {
    const char* file;
    const char* key;
    int number;
    const char* text;
  };
  const Case cases[] = {
      {"outputport=SERIAL\r\n", "outputport", 0, "SERIAL"},
      {"baud\r\n", "baud", 0, ""},
      {"bau\r\nbaud=9600\r\n", "baud", 9600, "9600"},     // shorter line belongs to no key
      {"angle1=5\r\n", "angle", 0, "=5"},                 // longer key on the line: value starts at '='
      {"baud =5\r\n", "baud", 0, "=5"},                   // blank before '=' is the skipped character
      {"juli=3\r\njuli=4\r\n", "juli", 3, "3"},           // first line wins
      {"minlen=  42abc\r\n", "minlen", 42, "  42abc"},
      {"minlen=-7\r\n", "minlen", -7, "-7"},
      {"minlen=12345678901\r\n", "minlen", 123456789, "12345678901"},
      {"minlen=         12\r\n", "minlen", 0, "         12"},  // the digits lie past nine characters
      {"outfilepath=D:\\work\r\r\n", "outfilepath", 0, "D:\\work"},  // CR of a Windows line end
      {"outfilepath=D:\\work", "outfilepath", 0, "D:\\work"},        // last line without line end
      {"Baud=1\r\n", "baud", 0, ""},                                  // case matters
      {"\r\n\r\nbaud=19200\n", "baud", 19200, "19200"},
      {"x=1\r\n", "baud", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WritePara(c.file);
    EXPECT_EQ(ReadParaValue(c.key), c.number);
    EXPECT_EQ(ReadParaString(c.key), c.text);
  }
}

TEST_F(ParaFileTest, NulByteIsAnOrdinaryByte) {
  WritePara(std::string("a=1\0x\r\nb=2\r\n", 11));
  EXPECT_EQ(ReadParaString("a"), std::string("1\0x", 3));
  EXPECT_EQ(ReadParaValue("b"), 2);
}

TEST_F(ParaFileTest, MissingFileReadsEmptyAndIsNeverCreated) {
  EXPECT_EQ(ReadParaValue("baud"), 0);
  EXPECT_EQ(ReadParaString("baud"), "");
  EXPECT_FALSE(WriteParaValue("baud", 9600));
  EXPECT_FALSE(WriteParaString("outputport", "SERIAL"));
  EXPECT_FALSE(fs::exists(folder.File("Para.ini")));
  EXPECT_FALSE(fs::exists(folder.File("Para1.ini")));
}

TEST_F(ParaFileTest, WriteReplacesEveryLineDropsBlankLinesAndEndsWithCrLf) {
  struct Case {
    const char* before;
    bool number;
    const char* key;
    const char* value;
    bool stored;
    const char* after;
  };
  const Case cases[] = {
      {"juli=3\n\njuli=4\nbaud=1", true, "juli", "-12", true, "juli=-12\r\njuli=-12\r\nbaud=1\r\n"},
      {"angle1=5\r\nangle2=6\r\n", true, "angle", "9", true, "angle=9\r\nangle=9\r\n"},
      {"a=1\r\n\r\n\nb=2\r\n", true, "missing", "5", false, "a=1\r\nb=2\r\n"},
      {"baud\r\n", true, "baud", "9600", true, "baud=9600\r\n"},
      {"outfilepath=old\r\n", false, "outfilepath", "D:\\新建", true, "outfilepath=D:\\新建\r\n"},
      {"outfilepath=old\r\n", false, "outfilepath", "", true, "outfilepath=\r\n"},
      {"", true, "baud", "1", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    WritePara(c.before);
    const bool stored = c.number ? WriteParaValue(c.key, std::stoi(c.value)) : WriteParaString(c.key, c.value);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(ReadPara(), c.after);
    EXPECT_FALSE(fs::exists(folder.File("Para1.ini")));
  }
}

TEST_F(ParaFileTest, LineBreaksAndEmptyKeysAreRefusedAndLeaveTheFileAlone) {
  const std::string before = "outfilepath=old\r\n\r\nbaud=1\r\n";
  for (const char* value : {"x\r\nbaud=0", "x\nlanguage=9", "x\r"}) {
    WritePara(before);
    EXPECT_FALSE(WriteParaString("outfilepath", value));
    EXPECT_EQ(ReadPara(), before);
  }
  EXPECT_FALSE(WriteParaValue("", 1));
  EXPECT_FALSE(WriteParaValue("baud\r\nx", 1));
  EXPECT_EQ(ReadPara(), before);
}

TEST_F(ParaFileTest, BatchWriteEqualsSingleWritesInOrder) {
  const std::string start = "a=1\r\n\r\nab=2\r\nb=3\r\nc=4";
  WritePara(start);
  EXPECT_TRUE(WriteParaString("a", "x"));
  EXPECT_TRUE(WriteParaValue("b", 7));
  EXPECT_TRUE(WriteParaValue("a", 8));
  const std::string sequential = ReadPara();
  WritePara(start);
  EXPECT_TRUE(WriteParaEntries({{"a", "x"}, {"b", "7"}, {"a", "8"}}));
  EXPECT_EQ(ReadPara(), sequential);
  // A refused or missing entry is reported; the others still land.
  WritePara(start);
  EXPECT_FALSE(WriteParaEntries({{"c", "9"}, {"zz", "1"}, {"b", "x\ny"}}));
  EXPECT_EQ(ReadPara(), "a=1\r\nab=2\r\nb=3\r\nc=9\r\n");
}

TEST_F(ParaFileTest, RewriteKeepsModeAndFollowsLink) {
  WritePara("baud=1\r\n");
  ASSERT_EQ(chmod(folder.File("Para.ini").c_str(), 0640), 0);
  EXPECT_TRUE(WriteParaValue("baud", 2));
  struct stat st {};
  ASSERT_EQ(stat(folder.File("Para.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // "Para.ini" as a link to the real file elsewhere: the file is rewritten, the link stays, and
  // the copy is made next to the real file.
  fs::create_directory(folder.File("real"));
  folder.Write("real/settings.ini", "baud=1\r\n");
  fs::remove(folder.File("Para.ini"));
  fs::create_symlink("real/settings.ini", folder.File("Para.ini"));
  EXPECT_TRUE(WriteParaValue("baud", 3));
  EXPECT_TRUE(fs::is_symlink(folder.File("Para.ini")));
  EXPECT_EQ(folder.Read("real/settings.ini"), "baud=3\r\n");
  EXPECT_EQ(ReadParaValue("baud"), 3);
  EXPECT_FALSE(fs::exists(folder.File("real/Para1.ini")));

  // A dangling link is a missing file.
  fs::remove(folder.File("real/settings.ini"));
  EXPECT_FALSE(WriteParaValue("baud", 4));
  EXPECT_FALSE(fs::exists(folder.File("real/settings.ini")));
}

TEST_F(ParaFileTest, StaleCopyIsReplacedAndALinkInItsPlaceIsNotFollowed) {
  WritePara("baud=1\r\n");
  folder.Write("victim.txt", "keep me");
  fs::create_symlink(folder.File("victim.txt"), folder.File("Para1.ini"));
  EXPECT_TRUE(WriteParaValue("baud", 2));
  EXPECT_EQ(folder.Read("victim.txt"), "keep me");
  EXPECT_EQ(ReadPara(), "baud=2\r\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.File("Para1.ini"))));
}

TEST_F(ParaFileTest, UnwritableFileOrFolderReportsFailureAndKeepsTheOldText) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  WritePara("baud=1\r\n");
  ASSERT_EQ(chmod(folder.File("Para.ini").c_str(), 0444), 0);
  EXPECT_FALSE(WriteParaValue("baud", 2));
  EXPECT_EQ(ReadPara(), "baud=1\r\n");
  // The file may be written but the copy cannot be made beside it.
  ASSERT_EQ(chmod(folder.File("Para.ini").c_str(), 0644), 0);
  ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
  EXPECT_FALSE(WriteParaValue("baud", 2));
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  EXPECT_EQ(ReadPara(), "baud=1\r\n");
}

TEST_F(ParaFileTest, AFolderNamedParaIniIsNoFile) {
  fs::create_directory(folder.File("Para.ini"));
  EXPECT_EQ(ReadParaString("baud"), "");
  EXPECT_FALSE(WriteParaValue("baud", 1));
}
