// The trajectory-optimisation dialog in both languages: the checks of OK and Apply, what Apply
// writes, the stored direction, and the switches that act at once.
#include <QAbstractButton>
#include <QLineEdit>

#include "app/dialogs/TrajectoryDialog.h"
#include "tests/app/DialogsFixture.h"

namespace {
// The trajectory keys' lines of a settings text, in file order.
std::string TrajectoryLines(const std::string& para) {
  static const char* const keys[] = {"cutter3compen", "radius1compen", "angle3compen", "angle4compen",
                                     "length1compen", "cutter1compen", "cutter2compen", "radiuscompen",
                                     "angle5compen", "angle6compen", "lengthcompen", "pathopt",
                                     "autosetcutpoint", "cutter4compen", "cutter5deleteduplicate",
                                     "cutterdirection", "length2compen", "anglecompen"};
  // Keys are gathered in the order of the list above, and a key that is missing from the text adds
  // nothing, so a comparison with the full expected text also catches a lost line.
  std::string out;
  for (const char* key : keys) {
    // The newline before and the equals sign after make this match whole keys only. A key on the
    // very first line of the text has no newline before it and is not found.
    const std::size_t at = para.find(std::string("\n") + key + "=");
    // With the newline before the key at 10 and the next one at 28, this copies the 18 characters
    // 11 to 28, so the line keeps its own ending.
    if (at != std::string::npos) out += para.substr(at + 1, para.find('\n', at + 1) - at);
  }
  return out;
}
}  // namespace

// The parameter is the language handed to the dialog, so each TEST_P below runs once with 0 and
// once with 1.
class Trajectory : public DialogsTest, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Languages, Trajectory, ::testing::Values(0, 1));

TEST_P(Trajectory, UpCompensationTakesUpTo10000ByOkAndByApply) {
  // OK goes first because it leaves the file alone. After an Apply pass the file would already
  // hold lengthcompen=10000 and the last check of the OK pass would fail.
  for (bool byApply : {false, true}) {
    SCOPED_TRACE(byApply ? "Apply" : "OK");
    LOCUS dialog(nullptr, GetParam());
    dialog.show();
    Ctl<QAbstractButton>(&dialog, 1127)->click();  // the field takes the focus only when enabled
    auto* up = Ctl<QLineEdit>(&dialog, 1128);
    // Read after the click, so the comparison below covers just the refused value.
    const std::string before = ReadPara();
    up->setText("10001");
    EXPECT_FALSE(byApply ? dialog.apply() : dialog.tryAccept());
    ASSERT_FALSE(prompter.asked.empty());
    EXPECT_EQ(prompter.asked.back().text, "请输入一个 0 至 10000 之间的数字。");
    EXPECT_EQ(dialog.focusWidget(), up);
    EXPECT_EQ(ReadPara(), before);
    EXPECT_EQ(g_lengthCompen, 0);

    up->setText("10000");
    EXPECT_TRUE(byApply ? dialog.apply() : dialog.tryAccept());
    EXPECT_EQ(g_lengthCompen, 10000);
    // Both ways set the global, but only Apply writes the file: the line must be found when
    // byApply is true and be absent when it is false.
    EXPECT_EQ(ReadPara().find("lengthcompen=10000\r\n") != std::string::npos, byApply);
    // The globals outlive the dialog, and the next pass expects to start from 0 again.
    g_lengthCompen = 0;
    g_cutter2Compen = 0;
  }
}

TEST_P(Trajectory, ApplyTakesTheLeadingDigitsAndOkWantsAnInteger) {
  LOCUS dialog(nullptr, GetParam());
  Ctl<QLineEdit>(&dialog, 1121)->setText("");
  // Apply reads digits up to the first other character: "45deg" gives 45, and the empty field
  // above gives 0.
  Ctl<QLineEdit>(&dialog, 1050)->setText("45deg");
  ASSERT_TRUE(dialog.apply());
  EXPECT_EQ(g_radius1Compen, 0);
  EXPECT_EQ(g_angle3Compen, 45);
  const std::string para = ReadPara();
  EXPECT_NE(para.find("\nradius1compen=0\r\n"), std::string::npos);
  EXPECT_NE(para.find("\nangle3compen=45\r\n"), std::string::npos);
  // Apply also puts the number it took back into the field, so the trailing letters are gone.
  EXPECT_EQ(Ctl<QLineEdit>(&dialog, 1050)->text(), "45");

  Ctl<QLineEdit>(&dialog, 1131)->setText("");
  EXPECT_FALSE(dialog.tryAccept());
  EXPECT_EQ(prompter.asked.back().text, "请输入一个整数。");
  // One above the upper bound. Apply is lenient about letters but still refuses a number out of
  // range.
  Ctl<QLineEdit>(&dialog, 1131)->setText("91");
  EXPECT_FALSE(dialog.apply());
  EXPECT_EQ(prompter.asked.back().text, "请输入一个 0 至 90 之间的数字。");
}

TEST_F(DialogsTest, BothLanguagesWriteTheSameFile) {
  std::string files[2];
  for (int language : {0, 1}) {
    // Each language starts from the shipped file; otherwise the second pass would build on what
    // the first one wrote.
    folder.Write("Para.ini", ShippedPara());
    g_autoSetCutPoint = 1;
    g_cutterDirection = 2;
    // The click on 1129 below toggles this switch, so it has to start at 0 in both passes to end
    // as cutter4compen=1.
    g_cutter4Compen = 0;
    LOCUS dialog(nullptr, language);
    Ctl<QAbstractButton>(&dialog, 1129)->click();
    Ctl<QLineEdit>(&dialog, 1130)->setText("1500");
    Ctl<QLineEdit>(&dialog, 1122)->setText("800");
    ASSERT_TRUE(dialog.apply());
    files[language] = ReadPara();
  }
  EXPECT_EQ(files[0], files[1]);
  // The 800 typed into 1122 is stored although its switch, cutter3compen, is still 0: Apply saves
  // the fields of groups that are switched off too.
  EXPECT_EQ(TrajectoryLines(files[0]),
            "cutter3compen=0\r\nradius1compen=0\r\nangle3compen=0\r\nangle4compen=0\r\nlength1compen=800\r\n"
            "cutter1compen=0\r\ncutter2compen=0\r\nradiuscompen=0\r\nangle5compen=0\r\nangle6compen=0\r\n"
            "lengthcompen=0\r\npathopt=0\r\nautosetcutpoint=1\r\ncutter4compen=1\r\ncutter5deleteduplicate=0\r\n"
            "cutterdirection=2\r\nlength2compen=1500\r\nanglecompen=0\r\n");
  g_autoSetCutPoint = 0;
  g_cutterDirection = 0;
  g_cutter4Compen = 0;
  g_length2Compen = 0;
  g_length1Compen = 0;
}

TEST_P(Trajectory, TheStoredDirectionTicksItsRadioAndAnUnknownOneTicksKeep) {
  // 3 is the unknown value; it must tick the first radio, 1145, just as 0 does.
  for (int stored : {0, 1, 2, 3}) {
    g_cutterDirection = stored;
    LOCUS dialog(nullptr, GetParam());
    // The radios have consecutive ids, so a stored 2 expects 1147 ticked and the other two clear.
    for (int choice = 0; choice < 3; ++choice)
      EXPECT_EQ(Ctl<QAbstractButton>(&dialog, 1145 + choice)->isChecked(), choice == (stored == 3 ? 0 : stored))
          << stored << " " << choice;
  }
  g_cutterDirection = 0;
}

TEST_P(Trajectory, ADirectionClickRunsTheChecksFirst) {
  LOCUS dialog(nullptr, GetParam());
  // One above the limit, so the click that follows must be refused.
  Ctl<QLineEdit>(&dialog, 1126)->setText("181");
  Ctl<QAbstractButton>(&dialog, 1146)->click();
  EXPECT_EQ(prompter.asked.back().text, "请输入一个 0 至 180 之间的数字。");
  EXPECT_EQ(g_cutterDirection, 0);
  // The refused click must not leave its own radio ticked: the tick goes back to the stored
  // direction, 0.
  EXPECT_TRUE(Ctl<QAbstractButton>(&dialog, 1145)->isChecked());
  Ctl<QLineEdit>(&dialog, 1126)->setText("180");
  Ctl<QAbstractButton>(&dialog, 1146)->click();
  EXPECT_EQ(g_cutterDirection, 1);
  // The accepted click stores the checked field along with the direction, without OK or Apply.
  EXPECT_EQ(g_angle5Compen, 180);
  g_cutterDirection = 0;
  g_angle5Compen = 0;
}

TEST_P(Trajectory, SwitchesActAtOnceAndCancelKeepsThemInMemoryOnly) {
  const std::string before = ReadPara();
  {
    LOCUS dialog(nullptr, GetParam());
    EXPECT_FALSE(Ctl(&dialog, 1121)->isEnabled());
    Ctl<QAbstractButton>(&dialog, 1120)->click();
    EXPECT_EQ(g_cutter3Compen, 1);
    // One switch opens four fields; 1125, checked next, is not among them and stays disabled.
    for (int id : {1121, 1050, 1049, 1122}) EXPECT_TRUE(Ctl(&dialog, id)->isEnabled()) << id;
    EXPECT_FALSE(Ctl(&dialog, 1125)->isEnabled());
    Ctl<QAbstractButton>(&dialog, 1144)->click();
    EXPECT_EQ(g_pathOpt, 1);
    dialog.reject();
  }
  // Checked after the dialog is gone: neither reject() nor its destruction takes the switches
  // back, and the file is still as it was.
  EXPECT_EQ(g_cutter3Compen, 1);
  EXPECT_EQ(ReadPara(), before);
  g_cutter3Compen = 0;
  g_pathOpt = 0;
}
