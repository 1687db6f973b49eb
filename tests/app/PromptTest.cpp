/*
 * Checks prompts with and without a prompter in place, and that table texts in language 1 reach Qt
 * correctly decoded.
 */
#include "app/Prompter.h"

#include <gtest/gtest.h>

#include "app/dialogs/DialogSupport.h"
#include "settings/AppGlobals.h"
#include "settings/TextTable.h"
#include "tests/app/FakePrompter.h"

TEST(Prompter, TableBoxesCarryTheirTextAndOriginAndWithoutAPrompterTheSafeAnswerIsTaken) {
  {
    FakePrompter prompter;
    prompter.Script({PromptAnswer::No});
    EXPECT_EQ(PromptTable(9, 22, PromptButtons::YesNoCancel, PromptIcon::Question), PromptAnswer::No);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, GetUIText(9, 22));
    EXPECT_EQ(prompter.asked[0].group, 9);
    EXPECT_EQ(prompter.asked[0].item, 22);
  }
  // The fake went with its block, so each button set now gives its fixed answer: Cancel if
  // offered, otherwise No, and Ok for the default box.
  EXPECT_EQ(PromptText("x", PromptButtons::YesNoCancel), PromptAnswer::Cancel);
  EXPECT_EQ(PromptText("x", PromptButtons::YesNo), PromptAnswer::No);
  EXPECT_EQ(PromptText("x"), PromptAnswer::Ok);
}

TEST(DialogSupport, ChineseTableTextsReachTheWidgetsAsUnicode) {
  int saved = g_language;
  g_language = 1;
  QString text = UIText(5, 0);
  g_language = saved;
  EXPECT_EQ(text, QString::fromUtf8(GetUIText(5, 0, 1).c_str()));
  // Equality alone would also hold for two empty texts.
  EXPECT_TRUE(text.contains(QChar(0x88c1)));  // 裁
}
