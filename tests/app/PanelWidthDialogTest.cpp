// The panel-width dialog: what OK stores, how the page split then uses it, and its checks.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/PanelWidthDialog.h"
#include "model/document/DocGlobals.h"
#include "model/document/Document.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageWriter.h"
#include "settings/TextTable.h"
#include "tests/app/DialogsFixture.h"

using PanelWidths = DialogsLanguageTest;
// Each test runs once for language 0 and once for language 1. The dialog is filled in through its
// fields and accepted with tryAccept, which stores the widths in globals and calls the change
// handler; the page split then reads those globals. The first test follows the widths as far as
// the borders, the second covers refused input.
INSTANTIATE_TEST_SUITE_P(Languages, PanelWidths, ::testing::Values(0, 1));

TEST_P(PanelWidths, OkStoresTheWidthsThatGiveTheBorderTableAndThePageCount) {
  CBrelunsoft1Doc doc(CBRHPGLFile::NoSettings{});
  // 5000 mm wide: one line from x = 0 to 200000 plotter units.
  ASSERT_TRUE(doc.LoadBytes("IN;SP1;PU0,0;PD200000,0;PD200000,4000;", false));
  g_fileLoaded = 1;  // as the open sets it
  g_visionFlag = 1;
  int changed = 0;
  // The handler refers to locals of this test, so it must be cleared before the test returns.
  SetPanelWidthsChangedHandler([&] {
    ++changed;
    doc.UpdateModelExtents();
  });

  VisionWithSet dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), UIText(1, 16));
  auto* count = Ctl<QComboBox>(&dialog, 1001);
  ASSERT_EQ(count->count(), 10);
  EXPECT_EQ(count->itemText(0), UIText(8, 3));
  EXPECT_EQ(count->itemText(9), UIText(8, 12));
  dialog.setPanelCount(3);
  EXPECT_TRUE(dialog.widthField(1)->isEnabled());
  EXPECT_FALSE(dialog.widthField(2)->isEnabled());  // the last panel takes the rest
  dialog.widthField(0)->setText("1000");
  dialog.widthField(1)->setText("1500");
  dialog.widthField(2)->setText("0");  // not in use, not checked
  // The sum covers 1000 and 1500 but not the last panel, which has no width of its own.
  EXPECT_EQ(Ctl<QLabel>(&dialog, 1020)->text(), UIText(1, 18) + "2500 mm");
  ASSERT_TRUE(dialog.tryAccept());

  EXPECT_EQ(changed, 1);
  EXPECT_EQ(g_visionPageCount, 3);
  EXPECT_EQ(g_pageCount, 3);
  // Entries without a value are zero, so the unused panels are expected to hold 0.
  const int expectedWidths[kPanelCount] = {1000, 1500};
  for (int k = 0; k < kPanelCount; ++k) EXPECT_EQ(g_panelWidths[k], expectedWidths[k]) << k;
  int32_t borders[kPageBorderCount];
  // At 40 units per millimetre, 1000 mm ends at 40000 and 2500 mm at 100000. Border 3 and those
  // after it lie one unit past the model's right edge: 200000 + 1.
  PageBordersFor(g_modelMaxX, borders);
  EXPECT_EQ(borders[0], 0);
  EXPECT_EQ(borders[1], 40000);
  EXPECT_EQ(borders[2], 100000);
  for (int k = 3; k < kPageBorderCount; ++k) EXPECT_EQ(borders[k], 200001) << k;

  SetPanelWidthsChangedHandler(nullptr);
  g_visionFlag = 0;
  g_fileLoaded = 0;
}

TEST_P(PanelWidths, AWidthOfAPanelInUseMustBeAPositiveNumberOfMillimetres) {
  // Starting from zero shows that a refused width is not stored.
  std::fill(std::begin(g_panelWidths), std::end(g_panelWidths), 0);
  g_fileLoaded = 0;
  VisionWithSet dialog(nullptr);
  dialog.show();
  dialog.setPanelCount(2);
  // The first two are just outside the range, the third is not a whole number, so the prompts
  // differ.
  for (const char* refused : {"0", "10001", "12a"}) {
    dialog.widthField(0)->setText(refused);
    EXPECT_FALSE(dialog.tryAccept()) << refused;
    EXPECT_EQ(dialog.focusWidget(), dialog.widthField(0));
  }
  EXPECT_EQ(prompter.asked[0].text, "请输入一个 1 至 10000 之间的整数。");
  EXPECT_EQ(prompter.asked[2].text, "请输入一个整数。");
  EXPECT_EQ(g_panelWidths[0], 0);
  dialog.widthField(0)->setText("800");
  ASSERT_TRUE(dialog.tryAccept());
  EXPECT_EQ(g_panelWidths[0], 800);
  EXPECT_EQ(g_visionPageCount, 2);
}
