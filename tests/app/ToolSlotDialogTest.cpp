// The tool-slot dialog offscreen: what it shows for each type, the refusal without a knife and
// the stored slots, with "Para.ini" in a folder of the test's own.
#include "app/dialogs/ToolSlotDialog.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/dialogs/DialogSupport.h"
#include "settings/AppGlobals.h"
#include "settings/ParaFile.h"
#include "settings/TextTable.h"
#include "tests/app/FakePrompter.h"
#include "tests/app/ShotSupport.h"
#include "tests/support/TempFolder.h"

namespace {

class ToolSlotDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDir_ = g_currentDir;
    g_currentDir = folder.path();
    g_language = 0;
    folder.Write("Para.ini", "sp1=1\r\nsp2=0\r\nsp3=2\r\nsp4=1\r\nsp5=1\r\nsp6=1\r\nsp7=1\r\nsp8=1\r\n");
    const uint8_t initial[9] = {0, 1, 0, 2, 1, 1, 1, 1, 1};
    for (int n = 0; n < 9; ++n) g_spSlotType[n] = initial[n];
    CountSlotTypes();
  }
  void TearDown() override { g_currentDir = savedDir_; }
  TempFolder folder;
  FakePrompter prompter;
  std::string savedDir_;
};

TEST_F(ToolSlotDialogTest, ShowsTheEditedTypesSlotsAndStoresTheChoice) {
  ToolSlotDialog dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), UIText(12, 10));
  ASSERT_EQ(dialog.typeList()->count(), 4);
  EXPECT_EQ(dialog.typeList()->item(3)->text(), UIText(12, 3));
  EXPECT_EQ(dialog.okButton()->text(), UIText(12, 8));

  // Cut is edited first: SP3 ticked, the kiss-cut and draw slots taken.
  EXPECT_EQ(dialog.typeList()->currentRow(), kToolCut);
  EXPECT_TRUE(dialog.slotBox(3)->isChecked());
  EXPECT_TRUE(dialog.slotBox(3)->isEnabled());
  EXPECT_FALSE(dialog.slotBox(2)->isEnabled());
  EXPECT_FALSE(dialog.slotBox(8)->isEnabled());
  SaveShot(dialog, "19-tool-slots");

  // Draw lets SP8 go; Deep Cut takes it.
  dialog.typeList()->setCurrentRow(kToolDraw);
  EXPECT_TRUE(dialog.slotBox(8)->isChecked());
  dialog.slotBox(8)->click();
  EXPECT_FALSE(dialog.slotBox(8)->isChecked());
  dialog.typeList()->setCurrentRow(kToolDeepCut);
  EXPECT_TRUE(dialog.slotBox(8)->isEnabled());
  EXPECT_FALSE(dialog.slotBox(8)->isChecked());
  EXPECT_FALSE(dialog.slotBox(3)->isEnabled());
  dialog.slotBox(8)->click();
  EXPECT_TRUE(dialog.slotBox(8)->isChecked());
  dialog.typeList()->setCurrentRow(kToolDraw);
  EXPECT_FALSE(dialog.slotBox(8)->isEnabled());

  // Cut lets SP3 go and Draw too: still a knife (SP8 deep cut), SP3 is stored as Draw.
  dialog.typeList()->setCurrentRow(kToolCut);
  dialog.slotBox(3)->click();
  EXPECT_TRUE(dialog.tryAccept());
  EXPECT_TRUE(prompter.asked.empty());
  EXPECT_EQ(g_spSlotType[3], kToolDraw);
  EXPECT_EQ(g_spSlotType[8], kToolDeepCut);
  EXPECT_EQ(ReadParaValue("sp3"), 1);
  EXPECT_EQ(ReadParaValue("sp8"), 3);
  EXPECT_EQ(g_spTypeCount[2], 0);
  EXPECT_EQ(g_spTypeCount[3], 1);
}

TEST_F(ToolSlotDialogTest, OkWithoutAKnifeSlotIsRefusedAndStaysOpen) {
  ToolSlotDialog dialog(nullptr);
  dialog.slotBox(3)->click();  // Cut lets SP3 go
  EXPECT_FALSE(dialog.tryAccept());
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].text, GetUIText(12, 4));
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(g_spSlotType[3], kToolCut);
  EXPECT_EQ(ReadParaValue("sp3"), 2);
}

TEST_F(ToolSlotDialogTest, ChineseTexts) {
  g_language = 1;
  ToolSlotDialog dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), UIText(12, 10));
  EXPECT_EQ(dialog.typeList()->item(0)->text(), Utf8(GetUIText(12, 0, 1)));
  SaveShot(dialog, "19-tool-slots-zh");
  g_language = 0;
}

}  // namespace
