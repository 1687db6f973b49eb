// The unit calibration dialog offscreen: the factors a measured size gives, the refusal of sizes
// whose factors the settings would not keep, and the factors kept where a size is left as shown.
#include "app/dialogs/UnitCheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/FieldChecks.h"
#include "settings/AppGlobals.h"
#include "tests/app/FakePrompter.h"
#include "tests/app/ShotSupport.h"

namespace {

const CalibrationArea kJob{40000, 20000};  // 1000 x 500 mm at the nominal factor

TEST(UnitCheck, AdjustedSizesGiveTheirFactors) {
  g_language = 0;
  FakePrompter prompter;
  CUnitCheck dialog(nullptr, 0.025f, 0.025f, kJob);
  EXPECT_EQ(dialog.windowTitle(), UIText(14, 13));
  EXPECT_EQ(dialog.adjustedX()->text(), "1000");
  EXPECT_EQ(dialog.adjustedY()->text(), "500");
  dialog.adjustedX()->setText("1010");
  dialog.adjustedY()->setText("495");
  ASSERT_TRUE(dialog.showFactors());
  EXPECT_FLOAT_EQ(dialog.factorX(), 0.02525f);
  EXPECT_FLOAT_EQ(dialog.factorY(), 0.02475f);
  EXPECT_EQ(dialog.resultLabel()->text(), "X 0.025250  Y 0.024750");
  SaveShot(dialog, "19-unit-check");
  EXPECT_TRUE(dialog.tryAccept());
  EXPECT_TRUE(prompter.asked.empty());
}

TEST(UnitCheck, SizesOutsideTheFactorRangeAreRefused) {
  g_language = 0;
  FakePrompter prompter;
  CUnitCheck dialog(nullptr, 0.025f, 0.025f, kJob);
  // 0.26 mm per unit: refused with the sizes that are allowed.
  dialog.adjustedX()->setText("10400");
  EXPECT_FALSE(dialog.tryAccept());
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].text, NumberRangePrompt(100, 10000));
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FLOAT_EQ(dialog.factorX(), 0.025f);
  dialog.adjustedX()->setText("99");
  EXPECT_FALSE(dialog.showFactors());
  dialog.adjustedX()->setText("abc");
  EXPECT_FALSE(dialog.showFactors());
  EXPECT_EQ(prompter.asked.size(), 3u);
  EXPECT_FLOAT_EQ(dialog.factorX(), 0.025f);
  // The bounds are taken.
  dialog.adjustedX()->setText("10000");
  dialog.adjustedY()->setText("50");
  EXPECT_TRUE(dialog.showFactors());
  EXPECT_FLOAT_EQ(dialog.factorX(), 0.25f);
  EXPECT_FLOAT_EQ(dialog.factorY(), 0.0025f);
}

TEST(UnitCheck, SizeLeftAsShownKeepsItsFactorExactly) {
  g_language = 1;
  FakePrompter prompter;
  // 40123 units at 0.0252 show rounded; OK untouched keeps both factors.
  CUnitCheck dialog(nullptr, 0.0252f, 0.0249f, {40123, 20011});
  SaveShot(dialog, "19-unit-check-zh");
  EXPECT_TRUE(dialog.tryAccept());
  EXPECT_EQ(dialog.factorX(), 0.0252f);
  EXPECT_EQ(dialog.factorY(), 0.0249f);
  g_language = 0;
}

}  // namespace
