// The device list editor: its model's checks, modes and file, and the thin dialog over it.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <sys/stat.h>

#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/EditDevice.h"
#include "settings/TextTable.h"
#include "tests/app/DialogsFixture.h"
#include "tests/support/CommaLocale.h"

namespace {

// These bytes are not valid UTF-8: 0xC7 opens a two-byte sequence, but 0xD0 is no continuation
// byte. That is what sends the name down the GBK path.
const std::string kGbkName = "\xC7\xD0\xB8\xEE";  // 切割 in GBK

}  // namespace

using DeviceList = DialogsLanguageTest;
// Every test below runs once in English (0) and once in Chinese (1); GetParam() gives the
// language.
INSTANTIATE_TEST_SUITE_P(Languages, DeviceList, ::testing::Values(0, 1));

TEST_P(DeviceList, SaveChecksTheFieldsInTheirOrder) {
  struct Case {
    const char* label;
    int mode;  // add, or modify entry 0
    std::string name, length, width;
    int group, item;  // the refusal, (-1,-1) none; (0,0) our own split-character message
  };
  // The editor's limit is one byte tighter than the reader's: 59 bytes are accepted and 60
  // refused, while ParseDeviceList keeps a name of 60 bytes whole.
  const std::string n59(59, 'n'), n60(60, 'n');
  const std::vector<Case> cases = {
      {"59 bytes", kDeviceAdd, n59, "1000", "1000", -1, -1},
      {"60 bytes", kDeviceAdd, n60, "1000", "1000", 4, 4},
      {"60 bytes before empty sizes", kDeviceAdd, n60, "", "", 4, 4},
      {"empty length", kDeviceAdd, "m", "", "1000", 4, 5},
      {"length 99.9", kDeviceAdd, "m", "99.9", "1000", 4, 6},
      {"length 100", kDeviceAdd, "m", "100", "1000", -1, -1},
      {"length 10000", kDeviceAdd, "m", "10000", "1000", -1, -1},
      {"length 10000.5", kDeviceAdd, "m", "10000.5", "1000", 4, 6},
      {"length nan", kDeviceAdd, "m", "nan", "1000", 4, 6},
      {"empty width", kDeviceAdd, "m", "1000", "", 4, 7},
      {"width 100000", kDeviceAdd, "m", "1000", "100000", 4, 8},
      {"empty name", kDeviceAdd, "", "1000", "1000", 4, 9},
      {"comma", kDeviceAdd, "a,b", "1000", "1000", 0, 0},
      {"semicolon", kDeviceAdd, "a;b", "1000", "1000", 0, 0},
      {"exact duplicate after a case-only one", kDeviceAdd, "ABC", "1000", "1000", 4, 10},
      {"case-only difference", kDeviceAdd, "Abc", "1000", "1000", -1, -1},
      {"own name", kDeviceModify, "abc", "2000", "2000", -1, -1},
      {"another entry's name", kDeviceModify, "ABC", "2000", "2000", 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetDevices({{"abc", 1000, 1000}, {"ABC", 1200, 1200}});
    // Set before the model is built, because the model takes its current entry from this global.
    g_deviceEditIndex = 0;
    DeviceListModel model;
    DeviceFields shown;
    ASSERT_TRUE(c.mode == kDeviceAdd ? model.add(shown) : model.modify());
    // Forgets anything asked so far, so that the counts below belong to save() alone.
    prompter.asked.clear();
    const bool saved = model.save({c.name, c.length, c.width});
    EXPECT_EQ(saved, c.group < 0);
    if (c.group < 0) {
      EXPECT_TRUE(prompter.asked.empty());
      EXPECT_EQ(g_deviceEditMode, kDeviceBrowse);
      EXPECT_EQ(model.count(), c.mode == kDeviceAdd ? 3 : 2);
      // After a save the index points at the saved entry: 2 for an added one, 0 for the modified
      // one.
      EXPECT_EQ(model.record(g_deviceEditIndex).name, c.name);
      continue;
    }
    ASSERT_EQ(prompter.asked.size(), 1u);
    if (c.group == 0) {
      // This message is not a row of the text table, so the test looks for the quoted separator
      // instead of comparing the text. A comma or semicolon in a name would break the
      // "name,length,width;" line when it is read back.
      EXPECT_NE(prompter.asked[0].text.find(GetParam() == 1 ? "“,”" : "','"), std::string::npos);
    } else {
      EXPECT_EQ(prompter.asked[0].text, GetUIText(c.group, c.item));
    }
    EXPECT_EQ(g_deviceEditMode, c.mode);  // a refused save stays in its mode
    EXPECT_EQ(model.count(), 2);
    EXPECT_TRUE(model.enables().save);
  }
}

TEST_P(DeviceList, AddStopsAtFifteen) {
  g_deviceCount = 0;
  for (int i = 0; i < kMaxDevices; ++i) g_devices[g_deviceCount++] = {"m" + std::to_string(i), 1000, 1000};
  DeviceListModel model;
  DeviceFields fields;
  // The full list is refused when adding starts, before any field is filled in, and the mode stays
  // at browsing.
  EXPECT_FALSE(model.add(fields));
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].text, GetParam() == 1 ? "设备数量已满，上限为15" : "The list is full, the upper limit is 15");
  EXPECT_EQ(g_deviceEditMode, kDeviceBrowse);

  SetDevices({{"a", 1000, 1000}});
  DeviceListModel roomy;
  ASSERT_TRUE(roomy.add(fields));
  EXPECT_EQ(fields.name, GetUIText(4, 0));
  // The proposed size has one decimal; six decimals appear only for stored records and in the
  // file.
  EXPECT_EQ(fields.length, "1000.0");
  // While an entry is being added, the list and OK are locked, so the selection cannot change and
  // the dialog cannot be accepted with a half-entered device.
  EXPECT_FALSE(roomy.enables().list);
  EXPECT_FALSE(roomy.enables().ok);
  EXPECT_TRUE(roomy.enables().save);
}

TEST_P(DeviceList, TheFileHoldsSixDecimalsWhateverTheLocaleAndReadsBackTheSame) {
  // 1234.5 and 987.25 are exact in binary, so the sizes can be compared with == after the trip
  // through text.
  SetDevices({{"newDevice", 1000, 1000}, {kGbkName, 100, 10000}, {"m", 1234.5f, 987.25f}});
  DeviceListModel model;
  const std::string expected =
      "newDevice,1000.000000,1000.000000;\r\n" + kGbkName + ",100.000000,10000.000000;\r\nm,1234.500000,987.250000;\r\n";
  {
    // In such a locale printf would write "1000,000000", and the extra comma would be taken for a
    // field separator. The block ends the locale before the file is checked.
    CommaLocale locale;
    // Without a comma locale the test would pass without proving anything, so it is skipped.
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale installed";
    ASSERT_TRUE(model.commit());
  }
  const std::string bytes = folder.Read("deviceList.txt");
  EXPECT_EQ(bytes, expected);

  DeviceRecord back[kMaxDevices];
  int cut = 0;
  // Reads the bytes with the program's own parser, which strips the '\r' of each line ending, so
  // writer and reader are checked against each other.
  ASSERT_EQ(ParseDeviceList(bytes, back, cut), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].name, g_devices[i].name);
    EXPECT_EQ(back[i].length, g_devices[i].length);
    EXPECT_EQ(back[i].width, g_devices[i].width);
  }
}

TEST_P(DeviceList, AnEmptyTableWritesAnEmptyFileAndTheFirstSaveCreatesIt) {
  ASSERT_FALSE(std::filesystem::exists(folder.File("deviceList.txt")));
  SetDevices({{"a", 1000, 1000}});
  g_deviceEditIndex = 0;
  DeviceListModel model;
  // Supplies the answer to the question that remove() asks before it deletes.
  prompter.Script({PromptAnswer::Ok});
  ASSERT_TRUE(model.remove());
  EXPECT_EQ(model.count(), 0);
  EXPECT_EQ(model.currentIndex(), -1);
  // Index -1 must give empty fields and must not reach into the table, which has no entries now.
  const DeviceFields none = model.fieldsOf(model.currentIndex());
  EXPECT_TRUE(none.name.empty() && none.length.empty() && none.width.empty());
  ASSERT_TRUE(model.commit());
  EXPECT_TRUE(std::filesystem::exists(folder.File("deviceList.txt")));
  // An empty list is a valid result: the file is created with no bytes, so the next start reads
  // zero devices instead of finding no file.
  EXPECT_EQ(folder.Read("deviceList.txt"), "");
  EXPECT_EQ(g_deviceCount, 0);
  // The temporary file of the write must not be left behind.
  EXPECT_FALSE(std::filesystem::exists(folder.File("deviceList1.txt")));
}

TEST_P(DeviceList, AFailedWriteKeepsTheOldFileAndTable) {
  folder.Write("deviceList.txt", "old,1000.000000,1000.000000;\r\n");
  SetDevices({{"old", 1000, 1000}});
  // The temporary file's name is taken by a folder, so the new text cannot be written.
  std::filesystem::create_directory(folder.File("deviceList1.txt"));
  DeviceListModel model;
  DeviceFields fields;
  ASSERT_TRUE(model.add(fields));
  // save() changes the model's copy only; the file and g_devices wait for commit().
  ASSERT_TRUE(model.save({"new", "2000", "2000"}));
  prompter.asked.clear();
  EXPECT_FALSE(model.commit());
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_NE(prompter.asked[0].text.find(folder.File("deviceList.txt")), std::string::npos);
  EXPECT_EQ(folder.Read("deviceList.txt"), "old,1000.000000,1000.000000;\r\n");
  // The global table still holds one device although the model has two: a commit that cannot write
  // must leave memory and disk in agreement.
  EXPECT_EQ(g_deviceCount, 1);
  EXPECT_EQ(g_devices[0].name, "old");
}

TEST_P(DeviceList, AStaleIndexNeverDeletesARealDevice) {
  SetDevices({{"a", 1000, 1000}, {"b", 1000, 1000}});
  {
    DeviceListModel model;
    DeviceFields fields;
    ASSERT_TRUE(model.add(fields));
    ASSERT_TRUE(model.save({"c", "1000", "1000"}));
    // This index is valid only in the model's copy. Once cancel() drops the new entry, 2 would
    // point past the two real devices, which is why the global is reset to -1.
    EXPECT_EQ(model.currentIndex(), 2);
    model.cancel();  // the new entry is dropped
  }
  EXPECT_EQ(g_deviceEditIndex, -1);
  g_deviceEditIndex = 7;  // left by some other path
  DeviceListModel model;
  // An index outside the table counts as no selection, so remove() and modify() refuse without
  // asking anything.
  EXPECT_EQ(model.currentIndex(), -1);
  EXPECT_FALSE(model.remove());
  EXPECT_FALSE(model.modify());
  EXPECT_EQ(model.count(), 2);
  EXPECT_TRUE(prompter.asked.empty());
}

TEST_P(DeviceList, DeleteAsksFirstAndMovesTheRestUp) {
  SetDevices({{"a", 1000, 1000}, {"b", 1100, 1100}, {"c", 1200, 1200}});
  g_deviceEditIndex = 1;
  DeviceListModel model;
  // The answers are used in order: the first remove() is cancelled and changes nothing, the second
  // goes through.
  prompter.Script({PromptAnswer::Cancel, PromptAnswer::Ok});
  EXPECT_FALSE(model.remove());
  // The question is put together from two texts with the device's name between them.
  EXPECT_EQ(prompter.asked[0].text, GetUIText(4, 2) + "b" + GetUIText(4, 3));
  EXPECT_EQ(prompter.asked[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(model.count(), 3);
  ASSERT_TRUE(model.remove());
  EXPECT_EQ(model.count(), 2);
  EXPECT_EQ(model.record(1).name, "c");
  // The selection goes to entry 0 and does not stay on row 1, where "c" has moved up.
  EXPECT_EQ(model.currentIndex(), 0);
}

TEST_P(DeviceList, AGbkNameIsShownDecodedAndKeepsItsBytesWhenOnlyTheSizeChanges) {
  SetDevices({{kGbkName, 1000, 1000}});
  g_deviceEditIndex = 0;
  CEditDevice dialog(nullptr);
  auto* list = Ctl<QListWidget>(&dialog, 1041);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("切割"));
  EXPECT_EQ(Ctl<QLineEdit>(&dialog, 1047)->text(), QString::fromUtf8("切割"));
  EXPECT_EQ(Ctl<QLineEdit>(&dialog, 1048)->text(), "1000.000000");
  EXPECT_FALSE(Ctl(&dialog, 1045)->isEnabled());
  EXPECT_FALSE(Ctl(&dialog, 1)->isEnabled());
  EXPECT_FALSE(Ctl(&dialog, 1047)->isEnabled());

  // Starts modifying the selected entry: the fields open and the list locks until the entry is
  // saved.
  Ctl<QPushButton>(&dialog, 1068)->click();
  EXPECT_TRUE(Ctl(&dialog, 1045)->isEnabled());
  EXPECT_FALSE(Ctl(&dialog, 1041)->isEnabled());
  Ctl<QLineEdit>(&dialog, 1048)->setText("2000");
  // The name field holds the decoded text, so storing it as it stands would turn the name into
  // UTF-8. An unchanged name has to keep its original bytes.
  ASSERT_TRUE(dialog.save());
  ASSERT_TRUE(dialog.tryAccept());
  EXPECT_EQ(dialog.result(), CEditDevice::kSaved);
  EXPECT_EQ(g_devices[0].name, kGbkName);
  EXPECT_EQ(g_devices[0].length, 2000.0f);
  // The file gets the same GBK bytes, so the device keeps its name for programs that read the list
  // as GBK.
  EXPECT_EQ(folder.Read("deviceList.txt"), kGbkName + ",2000.000000,1000.000000;\r\n");
}

TEST_P(DeviceList, TheDialogShowsTheModelAndCancelLeavesTheTable) {
  SetDevices({{"a", 1000, 1000}});
  CEditDevice dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), UIText(4, 20));
  EXPECT_EQ(Ctl<QPushButton>(&dialog, 1043)->text(), UIText(4, 15));
  EXPECT_EQ(Ctl<QPushButton>(&dialog, 1043)->iconSize(), QSize(32, 32));
  EXPECT_TRUE(Ctl<QLineEdit>(&dialog, 1047)->text().isEmpty());  // no entry chosen yet
  Ctl<QPushButton>(&dialog, 1043)->click();
  EXPECT_EQ(Ctl<QLineEdit>(&dialog, 1047)->text(), UIText(4, 0));
  Ctl<QLineEdit>(&dialog, 1047)->setText("b");
  ASSERT_TRUE(dialog.save());
  // The list shows the model, which already has the new entry, while g_devices still holds one.
  EXPECT_EQ(Ctl<QListWidget>(&dialog, 1041)->count(), 2);
  EXPECT_EQ(Ctl<QListWidget>(&dialog, 1041)->currentRow(), 1);
  dialog.cancel();
  EXPECT_EQ(dialog.result(), CEditDevice::kCancelled);
  EXPECT_EQ(g_deviceCount, 1);
  EXPECT_EQ(g_deviceEditIndex, -1);
  // Cancelling writes nothing at all, so a folder without a list stays without one.
  EXPECT_FALSE(std::filesystem::exists(folder.File("deviceList.txt")));
}
