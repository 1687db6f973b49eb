// The field readers and prompts the dialogs share.
#include <gtest/gtest.h>

#include "app/dialogs/FieldChecks.h"

// Strict parsing, lenient digit reading and the choice of message are checked without building a
// dialog. The strict readers return an empty optional for refused text, LeadingInt falls back to
// 0, and CheckField returns either ok or the prompt to show.
TEST(FieldChecks, StrictReadersTakeOnlyWholeNumbers) {
  struct Case {
    const char* text;
    std::optional<int> integer;
    std::optional<double> real;
  };
  // Braces without a value mean refused. 2147483648 is one past the largest int, so the integer
  // reader refuses it while the real reader takes it.
  const Case cases[] = {
      {"42", 42, 42.0},       {"  -7 ", -7, -7.0},     {"+5", 5, 5.0},
      {"", {}, {}},           {" ", {}, {}},           {"12a", {}, {}},
      {"1.5", {}, 1.5},       {"1e3", {}, 1000.0},     {"nan", {}, {}},
      {"inf", {}, {}},        {"2147483647", 2147483647, 2147483647.0},
      {"2147483648", {}, 2147483648.0},                {"-2147483648", -2147483647 - 1, -2147483648.0},
      {"+-1", {}, {}},        {"1,5", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseFieldInt(c.text), c.integer) << c.text;
    EXPECT_EQ(ParseFieldReal(c.text), c.real) << c.text;
  }
}

TEST(FieldChecks, LeadingDigitsAsTheSettingsReaderTakesThem) {
  EXPECT_EQ(LeadingInt(""), 0);
  EXPECT_EQ(LeadingInt("abc"), 0);
  EXPECT_EQ(LeadingInt("  45deg"), 45);
  EXPECT_EQ(LeadingInt("-12"), -12);
  // Nine digits are read and the rest dropped, so the result still fits an int.
  EXPECT_EQ(LeadingInt("12345678901"), 123456789);
}

TEST(FieldChecks, PromptsCarryTheirBounds) {
  EXPECT_EQ(IntegerRangePrompt(1, 99), "请输入一个 1 至 99 之间的整数。");
  EXPECT_EQ(NumberRangePrompt(0, 10000), "请输入一个 0 至 10000 之间的数字。");
  EXPECT_EQ(NumberRangePrompt(0.0025, 0.25), "请输入一个 0.0025 至 0.25 之间的数字。");
  EXPECT_EQ(CheckField("100", {FieldKind::Real, 100, 10000, true}).ok, true);
  EXPECT_EQ(CheckField("99.99", {FieldKind::Real, 100, 10000, true}).prompt, NumberRangePrompt(100, 10000));
  EXPECT_EQ(CheckField("x", {FieldKind::Real, 100, 10000, true}).prompt, "请输入一个数字。");
  // This kind reports its bounds with the number prompt, not the integer one.
  EXPECT_EQ(CheckField("10001", {FieldKind::IntRealRange, 0, 10000, true}).prompt, NumberRangePrompt(0, 10000));
  // With false as the last member the bounds 0 and 0 are not applied, so 70000 passes.
  EXPECT_EQ(CheckField("70000", {FieldKind::Int, 0, 0, false}).ok, true);
}
