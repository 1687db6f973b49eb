// The checks of number fields: strict readers for what a field must hold, the lenient reader the
// settings use, and the four prompts. Nothing here follows the process locale.
#include "app/dialogs/FieldChecks.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<int> ParseFieldInt(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> ParseFieldReal(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  // Only decimal notation: from_chars would also take "inf" and "nan".
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
      return std::nullopt;
    }
  }
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

int LeadingInt(std::string_view text, std::size_t maxChars) {
  text = text.substr(0, maxChars);
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;  // at most 9 digits by default; bounded below for longer limits
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

std::string FormatFieldInt(int value) { return std::to_string(value); }

std::string FormatFieldReal(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

std::string IntegerPrompt() { return "请输入一个整数。"; }
std::string NumberPrompt() { return "请输入一个数字。"; }

std::string IntegerRangePrompt(int low, int high) {
  return "请输入一个 " + FormatFieldInt(low) + " 至 " + FormatFieldInt(high) + " 之间的整数。";
}

std::string NumberRangePrompt(double low, double high) {
  return "请输入一个 " + FormatFieldReal(low) + " 至 " + FormatFieldReal(high) + " 之间的数字。";
}

FieldVerdict CheckField(std::string_view text, const FieldRule& rule) {
  FieldVerdict verdict;
  if (rule.kind == FieldKind::Real) {
    const std::optional<double> value = ParseFieldReal(text);
    if (!value) {
      verdict.prompt = NumberPrompt();
      return verdict;
    }
    verdict.value = *value;
    // Fields hold 32-bit floats: the bounds are compared as the field will store them.
    const float stored = static_cast<float>(*value);
    if (rule.ranged && !(stored >= static_cast<float>(rule.low) && stored <= static_cast<float>(rule.high))) {
      verdict.prompt = NumberRangePrompt(rule.low, rule.high);
      return verdict;
    }
    verdict.ok = true;
    return verdict;
  }
  const std::optional<int> value = ParseFieldInt(text);
  if (!value) {
    verdict.prompt = IntegerPrompt();
    return verdict;
  }
  verdict.value = *value;
  if (rule.ranged && !(verdict.value >= rule.low && verdict.value <= rule.high)) {
    verdict.prompt = rule.kind == FieldKind::IntRealRange
                         ? NumberRangePrompt(rule.low, rule.high)
                         : IntegerRangePrompt(static_cast<int>(rule.low), static_cast<int>(rule.high));
    return verdict;
  }
  verdict.ok = true;
  return verdict;
}
