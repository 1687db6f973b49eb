// The parameter sheet and its pages: lists and texts, enable rules, the immediate writes, the
// checks that refuse a tab change or OK, and the carried fields.
#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/FieldChecks.h"
#include "app/dialogs/ParaPages.h"
#include "app/dialogs/ParaSheet.h"
#include "device/net/NetDevice.h"
#include "settings/TextTable.h"
#include "tests/app/DialogsFixture.h"

namespace {

// Takes the start values from the globals as they stand, so a test sets just the members it is
// about. Members not copied here, such as outputDevice, outputType and serialPortCode, keep the
// defaults of ParaSheetValues; with that outputDevice the machine list opens at index -1 even when
// the table holds machines.
ParaSheetValues Shipped() {
  ParaSheetValues v;
  v.dashLength = g_dashLength;
  v.deepCutP = g_deepCutP;
  v.deepCutCheck = g_deepCutCheck;
  v.halfCutType = g_halfCutType;
  v.spType = g_spType;
  v.printType = g_printType;
  v.combineLine = g_combineLine;
  v.lineLength = g_lineLength;
  v.lineAngle = g_lineAngle;
  v.juli = g_juli;
  v.buLen = g_buLen;
  v.minLen = g_minLen;
  v.angle1 = g_angle1;
  v.angle2 = g_angle2;
  return v;
}

// Keeps the list's own order, so a comparison checks the order as well as the texts. A null list
// gives an empty result, which fails against the expected texts instead of crashing.
QStringList Items(const QComboBox* list) {
  QStringList items;
  for (int i = 0; list && i < list->count(); ++i) items << list->itemText(i);
  return items;
}

}  // namespace

using ParaSheet = DialogsLanguageTest;
// Each TEST_P below runs twice, with 0 and with 1. The number prompts are compared with fixed
// texts under both values, so they do not follow the parameter, unlike the texts looked up through
// UIText().
INSTANTIATE_TEST_SUITE_P(Languages, ParaSheet, ::testing::Values(0, 1));

TEST_P(ParaSheet, TextsListsAndButtonsComeFromTheTableInTheSameOrderInBothLanguages) {
  CSetParaWnd sheet(nullptr, Shipped());
  EXPECT_EQ(sheet.windowTitle(), UIText(9, 17));
  ASSERT_EQ(sheet.tabs()->count(), 3);
  EXPECT_EQ(sheet.tabs()->tabText(0), UIText(13, 0));
  EXPECT_EQ(sheet.tabs()->tabText(1), UIText(13, 1));
  // Tab index and table item do not run in step: the third tab takes item 3, not 2.
  EXPECT_EQ(sheet.tabs()->tabText(2), UIText(13, 3));
  EXPECT_EQ(sheet.okButton()->text(), UIText(13, 4));
  EXPECT_EQ(sheet.cancelButton()->text(), UIText(13, 5));
  EXPECT_EQ(sheet.applyButton()->text(), UIText(13, 6));
  EXPECT_FALSE(sheet.applyButton()->isEnabled());
  EXPECT_EQ(sheet.okButton()->iconSize(), QSize(32, 32));

  CDlgSetParaP1* p1 = sheet.pageP1();
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(Items(Ctl<QComboBox>(p1, 1048)), QStringList({UIText(1, 0), UIText(1, 1)}));
  EXPECT_EQ(Items(Ctl<QComboBox>(p1, 1049)), QStringList({UIText(1, 11), UIText(1, 12)}));
  EXPECT_EQ(Ctl<QPushButton>(p1, 1042)->text(), UIText(1, 8));
  EXPECT_EQ(Ctl<QCheckBox>(p1, 1137)->text(), UIText(1, 14));
  // Pages are made when their tab is first shown.
  EXPECT_EQ(sheet.pageP2(), nullptr);
  EXPECT_EQ(sheet.pageP4(), nullptr);
  // Tab index 2 belongs to pageP4() and tab index 1 to pageP2(). Jumping straight from the first
  // tab to the third must build the third page alone, which the last check of this test confirms.
  ASSERT_TRUE(sheet.showPage(2));
  EXPECT_EQ(Items(Ctl<QComboBox>(sheet.pageP4(), 1106)), QStringList({UIText(15, 0), UIText(15, 1), UIText(15, 10)}));
  EXPECT_EQ(Items(Ctl<QComboBox>(sheet.pageP4(), 1111)), QStringList({UIText(15, 8), UIText(15, 9)}));
  EXPECT_EQ(sheet.pageP2(), nullptr);
}

TEST_P(ParaSheet, TheButtonsSitInGreenFrames) {
  CSetParaWnd sheet(nullptr, Shipped());
  sheet.show();
  // The events are run before the grab so that the layout has given the buttons their final
  // places.
  QApplication::processEvents();
  const QImage picture = sheet.grab().toImage();
  for (QPushButton* b : {sheet.okButton(), sheet.cancelButton(), sheet.applyButton()}) {
    // The frame lies outside the button, 1 pixel to the left and right and 2 above and below. A
    // button at (100,200) of 80 by 30 is probed at (99,198) and, below its middle, at (139,231).
    // The geometry is relative to the button's parent, so using it in the sheet's picture needs
    // both to share an origin.
    const QRect frame = b->geometry().adjusted(-1, -2, 1, 2);
    EXPECT_EQ(picture.pixelColor(frame.topLeft()), QColor(10, 101, 10));
    EXPECT_EQ(picture.pixelColor(frame.center().x(), frame.bottom()), QColor(10, 101, 10));
  }
}

TEST_P(ParaSheet, AnEmptyDeviceTableGivesTheDefaultSizeAndNoMachine) {
  SetDevices({});
  ParaSheetValues values = Shipped();
  // Index 2 points past the empty table. The page must not carry it through: it comes back as -1,
  // with the default 1500 by 1200.
  values.outputDevice = 2;
  CSetParaWnd sheet(nullptr, values);
  CDlgSetParaP1* p1 = sheet.pageP1();
  EXPECT_EQ(Ctl<QComboBox>(p1, 1009)->count(), 0);
  EXPECT_EQ(Ctl<QLineEdit>(p1, 1010)->text(), "1500");
  EXPECT_EQ(Ctl<QLineEdit>(p1, 1011)->text(), "1200");
  ASSERT_TRUE(sheet.tryAccept());
  EXPECT_EQ(sheet.values().outputDevice, -1);
  EXPECT_EQ(sheet.values().deviceLength, 1500.0f);
  EXPECT_EQ(sheet.values().deviceWidth, 1200.0f);
}

TEST_P(ParaSheet, VariableIsWrittenAtOnceAndStaysAfterCancel) {
  CSetParaWnd sheet(nullptr, Shipped());
  CDlgSetParaP1* p1 = sheet.pageP1();
  EXPECT_FALSE(Ctl<QPushButton>(p1, 1041)->isEnabled());
  EXPECT_TRUE(Ctl<QComboBox>(p1, 1009)->isEnabled());
  // click() acts as the operator does and emits clicked; setChecked() would emit toggled alone and
  // could miss the handler.
  Ctl<QCheckBox>(p1, 1137)->click();
  EXPECT_EQ(g_visionFlag, 1);
  EXPECT_TRUE(Ctl<QPushButton>(p1, 1041)->isEnabled());
  // The tick swaps the two sides: 1041 becomes usable while the machine list, both size fields and
  // the button to the device editor are closed.
  for (int id : {1042, 1009, 1010, 1011}) EXPECT_FALSE(Ctl(p1, id)->isEnabled()) << id;
  sheet.reject();
  // The stored parameters are read after reject(), so this shows that Cancel undoes neither the
  // stored line nor the global.
  EXPECT_NE(ReadPara().find("VisionFlag=1\r\n"), std::string::npos);
  EXPECT_EQ(g_visionFlag, 1);
}

TEST_P(ParaSheet, DashLengthIsEnabledOnlyWithDashedHalfCuts) {
  CSetParaWnd sheet(nullptr, Shipped());
  CDlgSetParaP1* p1 = sheet.pageP1();
  auto* style = Ctl<QComboBox>(p1, 1049);
  auto* dash = Ctl<QLineEdit>(p1, 1012);
  EXPECT_EQ(style->currentIndex(), 0);
  EXPECT_FALSE(dash->isEnabled());
  style->setCurrentIndex(1);
  EXPECT_TRUE(dash->isEnabled());
  style->setCurrentIndex(0);
  EXPECT_FALSE(dash->isEnabled());

  // A second sheet that opens with dashed cuts shows that the rule is also applied when the page
  // is filled, not just when the list changes.
  ParaSheetValues dashed = Shipped();
  dashed.halfCutType = 1;
  CSetParaWnd second(nullptr, dashed);
  EXPECT_TRUE(Ctl<QLineEdit>(second.pageP1(), 1012)->isEnabled());
}

TEST_P(ParaSheet, AWrongDashLengthKeepsTheOperatorOnThePageWithTheFocusOnIt) {
  ParaSheetValues values = Shipped();
  values.halfCutType = 1;
  CSetParaWnd sheet(nullptr, values);
  // The sheet has to be shown, because the test later asks whether it is still visible after a
  // refused OK.
  sheet.show();
  CDlgSetParaP1* p1 = sheet.pageP1();
  auto* dash = Ctl<QLineEdit>(p1, 1012);
  dash->setText("0");

  // The page being left is checked before the change is made, so the tab index stays at 0 and the
  // target page is not even built.
  EXPECT_FALSE(sheet.showPage(1));
  EXPECT_EQ(sheet.currentPage(), 0);
  EXPECT_EQ(sheet.pageP2(), nullptr);
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(Prompted(0), "请输入一个 1 至 99 之间的整数。");
  EXPECT_EQ(sheet.focusWidget(), dash);

  EXPECT_FALSE(sheet.tryAccept());
  EXPECT_EQ(Prompted(1), "请输入一个 1 至 99 之间的整数。");
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.focusWidget(), dash);

  // Text that is no integer gets its own message; the range message is for numbers outside 1 to
  // 99.
  dash->setText("x");
  EXPECT_FALSE(sheet.tryAccept());
  EXPECT_EQ(Prompted(2), "请输入一个整数。");

  dash->setText("99");
  // 99 is the upper limit and is accepted. Leaving the page is enough to bring the number into
  // values(); no OK is needed.
  EXPECT_TRUE(sheet.showPage(1));
  EXPECT_EQ(sheet.values().dashLength, 99);

  // Checked with solid half cuts too, where the field is disabled until Dashed is chosen.
  ASSERT_TRUE(sheet.showPage(0));
  Ctl<QComboBox>(p1, 1049)->setCurrentIndex(0);
  // "00" reads as the integer 0, so it is refused by the range and not as text.
  dash->setText("00");
  EXPECT_FALSE(sheet.tryAccept());
  EXPECT_EQ(prompter.asked.back().text, "请输入一个 1 至 99 之间的整数。");
}

TEST_P(ParaSheet, TheHiddenDeepCutValueAndTheMachineSizeNeverBlockOk) {
  SetDevices({{"small", 50.0f, 50.0f}});
  ParaSheetValues values = Shipped();
  // The deep cut value 0 and the 50 by 50 machine must pass through OK as they are: no prompt
  // comes up and both are returned unchanged.
  values.deepCutP = 0;
  values.outputDevice = 0;
  CSetParaWnd sheet(nullptr, values);
  EXPECT_EQ(Ctl<QLineEdit>(sheet.pageP1(), 1010)->text(), "50");
  EXPECT_TRUE(Ctl<QLineEdit>(sheet.pageP1(), 1010)->isReadOnly());
  EXPECT_FALSE(Ctl<QLineEdit>(sheet.pageP1(), 1013)->isVisible());
  ASSERT_TRUE(sheet.tryAccept());
  EXPECT_TRUE(prompter.asked.empty());
  EXPECT_EQ(sheet.values().deepCutP, 0);
  EXPECT_EQ(sheet.values().outputDevice, 0);
  EXPECT_EQ(sheet.values().deviceLength, 50.0f);
}

TEST_P(ParaSheet, AfterTheDeviceEditorTheMachineInUseIsFoundAgainByItsName) {
  // Each case starts with B selected at index 1 of the table A, B. Result 100 alone makes the page
  // read the table again. B is then searched by name, ignoring letter case; without a match the
  // index becomes -1 and the size falls back to 1500 by 1200.
  struct Case {
    const char* label;
    int result;                       // what the editor returns
    std::vector<DeviceRecord> after;  // the table it leaves
    int index;                        // machine index on the page afterwards
    float length;
  };
  // The old index must not be trusted. In "saved, moved" B is found at 0 with length 2700. In
  // "saved, renamed" index 1 still exists but holds C, so the answer is -1 and not C's 3000.
  const std::vector<Case> cases = {
      {"cancelled", 1, {{"A", 1000, 900}, {"B", 2000, 1800}}, 1, 2000},
      {"saved, same name", 100, {{"A", 1000, 900}, {"B", 2500, 2400}}, 1, 2500},
      {"saved, case changed", 100, {{"A", 1000, 900}, {"b", 2600, 2400}}, 1, 2600},
      {"saved, moved", 100, {{"B", 2700, 2400}}, 0, 2700},
      {"saved, renamed", 100, {{"A", 1000, 900}, {"C", 3000, 2000}}, -1, 1500},
      {"saved, emptied", 100, {}, -1, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The table is global and the editor stub of the previous case has overwritten it, so it is
    // filled again for each case.
    SetDevices({{"A", 1000, 900}, {"B", 2000, 1800}});
    ParaSheetValues values = Shipped();
    values.outputDevice = 1;
    values.spType = 1;
    CSetParaWnd sheet(nullptr, values);
    CDlgSetParaP1* p1 = sheet.pageP1();
    // The list now differs from the 1 the sheet was opened with. The 0 expected after the editor
    // therefore has to come from the choice noted at the click, not from values.spType.
    Ctl<QComboBox>(p1, 1048)->setCurrentIndex(0);  // the editor restores the noted choice
    // Takes the place of the editor dialog and runs inside the click() below, so the references it
    // captures are still alive. It disturbs list 1048 on purpose and leaves the case's table in
    // the globals.
    p1->runDeviceEditor = [&](QWidget*) {
      Ctl<QComboBox>(p1, 1048)->setCurrentIndex(1);
      // The count is also the write index: from 0 it grows with each record and ends as the new
      // table size.
      g_deviceCount = 0;
      for (const DeviceRecord& r : c.after) g_devices[g_deviceCount++] = r;
      return c.result;
    };
    Ctl<QPushButton>(p1, 1042)->click();
    auto* list = Ctl<QComboBox>(p1, 1009);
    if (c.result != 100) {
      EXPECT_EQ(list->currentText(), "B");  // nothing on the page changes
      EXPECT_EQ(Ctl<QLineEdit>(p1, 1010)->text(), "2000");
      continue;
    }
    EXPECT_EQ(list->count(), static_cast<int>(c.after.size()));
    EXPECT_EQ(list->currentIndex(), c.index);
    EXPECT_EQ(Ctl<QComboBox>(p1, 1048)->currentIndex(), 0);
    // QString::number() prints a whole length without decimals, so 2700.0f is compared as "2700".
    EXPECT_EQ(Ctl<QLineEdit>(p1, 1010)->text(), QString::number(c.length));
    ASSERT_TRUE(sheet.tryAccept());
    EXPECT_EQ(sheet.values().outputDevice, c.index);
    EXPECT_EQ(sheet.values().deviceLength, c.length);
    if (c.index < 0) {
      EXPECT_EQ(sheet.values().deviceWidth, 1200.0f);
    }
  }
}

TEST_P(ParaSheet, ChoosingAnotherMachineShowsItsSize) {
  SetDevices({{"A", 1000, 900}, {"B", 2000, 1800}});
  CSetParaWnd sheet(nullptr, Shipped());
  auto* list = Ctl<QComboBox>(sheet.pageP1(), 1009);
  EXPECT_EQ(list->currentIndex(), -1);
  list->setCurrentIndex(1);
  EXPECT_EQ(Ctl<QLineEdit>(sheet.pageP1(), 1011)->text(), "1800");
  ASSERT_TRUE(sheet.tryAccept());
  EXPECT_EQ(sheet.values().outputDevice, 1);
  EXPECT_EQ(sheet.values().deviceWidth, 1800.0f);
}

TEST_P(ParaSheet, ThePortSwitchesExcludeEachOtherAtOnce) {
  // The switches are set before showPage(1), since the page takes its ticks and enable states from
  // them when it is built.
  g_netPort1Enabled = 1;
  g_netPort2Enabled = 0;
  CSetParaWnd sheet(nullptr, Shipped());
  ASSERT_TRUE(sheet.showPage(1));
  CDlgSetParaP2* p2 = sheet.pageP2();
  EXPECT_TRUE(Ctl(p2, 1131)->isEnabled());
  EXPECT_FALSE(Ctl(p2, 1132)->isEnabled());

  // Ticking the second port clears the first and moves both globals on the spot. 1131 and 1133
  // follow the first port, 1132 and 1134 the second.
  Ctl<QCheckBox>(p2, 1130)->click();
  EXPECT_EQ(g_netPort1Enabled, 0);
  EXPECT_EQ(g_netPort2Enabled, 1);
  EXPECT_FALSE(Ctl<QCheckBox>(p2, 1129)->isChecked());
  EXPECT_FALSE(Ctl(p2, 1131)->isEnabled());
  EXPECT_FALSE(Ctl(p2, 1133)->isEnabled());
  EXPECT_TRUE(Ctl(p2, 1132)->isEnabled());
  EXPECT_TRUE(Ctl(p2, 1134)->isEnabled());

  // Exclusion does not mean that one port is always on: unticking the second leaves both off, and
  // the first does not come back.
  Ctl<QCheckBox>(p2, 1130)->click();
  EXPECT_EQ(g_netPort1Enabled, 0);
  EXPECT_EQ(g_netPort2Enabled, 0);
  for (int id : {1131, 1132, 1133, 1134}) EXPECT_FALSE(Ctl(p2, id)->isEnabled()) << id;
  sheet.reject();
  EXPECT_EQ(g_netPort2Enabled, 0);
}

TEST_P(ParaSheet, PortNumbersAreTcpPorts) {
  CSetParaWnd sheet(nullptr, Shipped());
  ASSERT_TRUE(sheet.showPage(1));
  auto* port1 = Ctl<QLineEdit>(sheet.pageP2(), 1131);
  EXPECT_EQ(port1->text(), "9001");
  // One value above the range, one just below it and one with a sign. "-1" still reads as an
  // integer, so all three get the range message, and the stored port stays at 9001 each time.
  for (const char* refused : {"70000", "0", "-1"}) {
    port1->setText(refused);
    EXPECT_FALSE(sheet.tryAccept()) << refused;
    EXPECT_EQ(prompter.asked.back().text, "请输入一个 1 至 65535 之间的整数。");
    EXPECT_EQ(g_netPort1, 9001);
  }
  port1->setText("65535");
  ASSERT_TRUE(sheet.tryAccept());
  EXPECT_EQ(g_netPort1, 65535);

  // Leaving the page stores the port at once; Cancel does not take it back.
  CSetParaWnd second(nullptr, Shipped());
  ASSERT_TRUE(second.showPage(1));
  Ctl<QLineEdit>(second.pageP2(), 1131)->setText("9100");
  ASSERT_TRUE(second.showPage(2));
  second.reject();
  EXPECT_EQ(g_netPort1, 9100);
  // The port is a global that outlives the sheet, and this test itself starts by expecting 9001.
  g_netPort1 = 9001;
}

TEST_P(ParaSheet, AddressesShowTheConnectedMachinesAndAreNeverWrittenBack) {
  g_deviceIp1.Set("10.0.0.5");
  CSetParaWnd sheet(nullptr, Shipped());
  ASSERT_TRUE(sheet.showPage(1));
  auto* ip1 = Ctl<QLineEdit>(sheet.pageP2(), 1133);
  EXPECT_EQ(ip1->text(), "10.0.0.5");
  EXPECT_TRUE(ip1->isReadOnly());
  // A read-only QLineEdit blocks typing but not setText(), so a foreign address can be planted
  // here to show that OK ignores it.
  ip1->setText("1.2.3.4");
  ASSERT_TRUE(sheet.tryAccept());
  EXPECT_EQ(g_deviceIp1.Get(), "10.0.0.5");
  g_deviceIp1.Set("0.0.0.0");
}

TEST_P(ParaSheet, AStoredUsbOutputTicksNeitherRadioAndReadsAsMinusOne) {
  ParaSheetValues values = Shipped();
  // Type 2 has no radio button on the page. Once the page has been shown it is read back, and no
  // tick reads as -1, so the stored 2 is lost.
  values.outputType = 2;
  CSetParaWnd sheet(nullptr, values);
  ASSERT_TRUE(sheet.showPage(1));
  // Control ids are unique within a page only: 1012 and 1013 are radio buttons here, but the dash
  // length and the deep cut field on the first page.
  EXPECT_FALSE(Ctl<QAbstractButton>(sheet.pageP2(), 1012)->isChecked());
  EXPECT_FALSE(Ctl<QAbstractButton>(sheet.pageP2(), 1013)->isChecked());
  ASSERT_TRUE(sheet.tryAccept());
  EXPECT_EQ(sheet.values().outputType, -1);
}

TEST_P(ParaSheet, OnlyShownPagesAreReadBack) {
  ParaSheetValues values = Shipped();
  values.serialPortCode = 3;
  values.juli = 0;  // outside 1..20, but the page is never shown
  CSetParaWnd sheet(nullptr, values);
  ASSERT_TRUE(sheet.showPage(1));
  // List index 5 becomes port code 5. The page is read back although another tab is in front when
  // OK comes, while juli keeps its 0 because its page was not built.
  Ctl<QComboBox>(sheet.pageP2(), 1015)->setCurrentIndex(5);
  ASSERT_TRUE(sheet.showPage(0));
  ASSERT_TRUE(sheet.tryAccept());
  EXPECT_EQ(sheet.values().serialPortCode, 5);
  EXPECT_EQ(sheet.values().juli, 0);
  EXPECT_EQ(sheet.pageP4(), nullptr);
}

TEST_P(ParaSheet, TemplateMachinesGetTwoOutputOrders) {
  // With type 1 the order (15,1) drops out, so (15,10) moves from index 2 to index 1. Code that
  // turns the list index into an output order has to allow for this shift.
  g_deviceType = 1;
  CSetParaWnd sheet(nullptr, Shipped());
  ASSERT_TRUE(sheet.showPage(2));
  EXPECT_EQ(Items(Ctl<QComboBox>(sheet.pageP4(), 1106)), QStringList({UIText(15, 0), UIText(15, 10)}));
}

TEST_P(ParaSheet, OutputModeChecksItsRangesAndTheCompensationSwitchesActAtOnce) {
  CSetParaWnd sheet(nullptr, Shipped());
  ASSERT_TRUE(sheet.showPage(2));
  CDlgSetParaP4* p4 = sheet.pageP4();
  EXPECT_EQ(Ctl<QLineEdit>(p4, 1113)->text(), "1");  // the shipped close-point distance
  EXPECT_FALSE(Ctl(p4, 1115)->isEnabled());
  EXPECT_FALSE(Ctl(p4, 1107)->isEnabled());
  // The second entry opens field 1107 and comes back as combineLine 1 after OK.
  Ctl<QComboBox>(p4, 1111)->setCurrentIndex(1);
  EXPECT_TRUE(Ctl(p4, 1107)->isEnabled());

  // Each switch writes its global at the click and opens just its own field: 1116 opens 1115, and
  // 1117 opens 1118.
  Ctl<QCheckBox>(p4, 1116)->click();
  EXPECT_EQ(g_knifeCom, 1);
  EXPECT_TRUE(Ctl(p4, 1115)->isEnabled());
  EXPECT_FALSE(Ctl(p4, 1118)->isEnabled());
  Ctl<QCheckBox>(p4, 1117)->click();
  EXPECT_EQ(g_checkMinLen, 1);
  EXPECT_TRUE(Ctl(p4, 1118)->isEnabled());

  Ctl<QLineEdit>(p4, 1115)->setText("499");
  // Going back to an earlier tab is checked like going forward. 499 is one below the lower limit.
  EXPECT_FALSE(sheet.showPage(0));
  EXPECT_EQ(prompter.asked.back().text, "请输入一个 500 至 5000 之间的整数。");
  EXPECT_EQ(sheet.focusWidget(), Ctl<QLineEdit>(p4, 1115));
  // The first field is put right before the second is spoiled, so the next prompt can come from
  // 1113 alone. 5000 and 20 are the upper limits and are accepted.
  Ctl<QLineEdit>(p4, 1115)->setText("5000");
  Ctl<QLineEdit>(p4, 1113)->setText("21");
  EXPECT_FALSE(sheet.tryAccept());
  EXPECT_EQ(prompter.asked.back().text, "请输入一个 1 至 20 之间的整数。");
  Ctl<QLineEdit>(p4, 1113)->setText("20");
  ASSERT_TRUE(sheet.tryAccept());
  EXPECT_EQ(sheet.values().buLen, 5000);
  EXPECT_EQ(sheet.values().juli, 20);
  EXPECT_EQ(sheet.values().combineLine, 1);
  // Both switches are globals written at once, so they are cleared here for the tests that follow.
  g_knifeCom = 0;
  g_checkMinLen = 0;
}
