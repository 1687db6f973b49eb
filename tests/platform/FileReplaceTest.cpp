// The whole-file writer that makes a file new or replaces it, both through a renamed copy.
#include "platform/FileReplace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

// Writes through WriteFileAtomically in a temporary folder of each test's own, then checks the
// target's bytes, its mode and what lies beside it. The first test writes the same path twice, so
// that the second call has to replace a file; the second test blocks the copy or the target's
// folder and expects the old state to stay.
TEST(WriteFileAtomically, MakesANewFileOrReplacesAnOldOneAndLeavesNoCopy) {
  TempFolder folder;
  const std::string path = folder.File("list.txt");
  ASSERT_TRUE(WriteFileAtomically(path, "list1.txt", "first\r\n"));
  EXPECT_EQ(folder.Read("list.txt"), "first\r\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // umask can only be read by setting it, hence the second call that puts it back. A mask of 022
  // gives an expected mode of 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(path, "list1.txt", ""));
  EXPECT_EQ(folder.Read("list.txt"), "");
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replaced file keeps its permissions
  EXPECT_FALSE(std::filesystem::exists(folder.File("list1.txt")));
}

TEST(WriteFileAtomically, AFailureLeavesTheOldFileOrNoFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("list1.txt"));  // the copy cannot be made
  EXPECT_FALSE(WriteFileAtomically(folder.File("list.txt"), "list1.txt", "new"));
  EXPECT_FALSE(std::filesystem::exists(folder.File("list.txt")));
  folder.Write("list.txt", "old");
  EXPECT_FALSE(WriteFileAtomically(folder.File("list.txt"), "list1.txt", "new"));
  EXPECT_EQ(folder.Read("list.txt"), "old");
  EXPECT_FALSE(WriteFileAtomically(folder.File("missing/list.txt"), "list1.txt", "new"));
}
