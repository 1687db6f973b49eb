// The checks of a dialog's number fields without any window: how a field's text reads as an
// integer or a real number, whether it lies in its range, and the prompt the operator gets when
// it does not. The prompts are the same four texts in both interface languages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Blanks, an optional sign, decimal digits, blanks; nothing else, and the value fits an int.
std::optional<int> ParseFieldInt(std::string_view text);
// Blanks, a finite decimal number (sign, point and exponent allowed), blanks; nothing else.
std::optional<double> ParseFieldReal(std::string_view text);

// The digits at the start of a text as the settings reader takes them: at most the first
// `maxChars` characters, leading blanks and one sign allowed, conversion stops at the first
// character that is not a digit; no digits give 0.
int LeadingInt(std::string_view text, std::size_t maxChars = 9);

// A number as the prompts and the fields show it: integers as "%d", reals as "%g" (100, 0.5,
// 10000).
std::string FormatFieldInt(int value);
std::string FormatFieldReal(double value);

// "请输入一个整数。" and "请输入一个数字。"
std::string IntegerPrompt();
std::string NumberPrompt();
// "请输入一个 %1 至 %2 之间的整数。" / "...数字。" with the bounds filled in.
std::string IntegerRangePrompt(int low, int high);
std::string NumberRangePrompt(double low, double high);

// One field's rule: how its text reads and which range it must lie in.
enum class FieldKind {
  Int,          // integer, integer-range prompt
  Real,         // real number, real-range prompt
  IntRealRange  // integer text, range checked as a real number with the real-range prompt
};
struct FieldRule {
  FieldKind kind = FieldKind::Int;
  double low = 0.0, high = 0.0;
  bool ranged = true;  // false: any value that reads is taken
};
struct FieldVerdict {
  bool ok = false;
  double value = 0.0;   // the value read (an integer for Int and IntRealRange)
  std::string prompt;   // what the operator is told when !ok
};
FieldVerdict CheckField(std::string_view text, const FieldRule& rule);
