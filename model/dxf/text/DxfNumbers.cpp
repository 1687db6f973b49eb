// Locale-free number reading and "%f" writing for DXF text: std::from_chars and exact integer
// arithmetic, so a comma-decimal locale of the host program changes nothing.
#include "model/dxf/text/DxfNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

// Leading white space and a '+' sign are skipped, as atof and atoi do.
static const char* SkipLead(const char* first, const char* last) {
  while (first != last && (*first == '\t' || *first == ' ' || *first == '\v' || *first == '\f')) ++first;
  if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
  return first;
}

double DxfAtof(std::string_view text) {
  const char* last = text.data() + text.size();
  const char* first = SkipLead(text.data(), last);
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as 0; overflow is no usable number.
    for (const char* p = first; p + 1 < last; ++p)
      if ((*p == 'e' || *p == 'E') && p[1] == '-') return 0.0;
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (ec != std::errc()) return 0.0;
  return value;
}

int DxfAtoi(std::string_view text) {
  const char* last = text.data() + text.size();
  const char* first = SkipLead(text.data(), last);
  int value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc()) return 0;
  return value;
}

// "%f" is the value rounded to millionths, ties to even, on the exact binary value. For the
// plotter range that is exact integer arithmetic: v = M * 2^E, and M * 10^6 fits 128 bits.
// Larger values go through std::to_chars, which gives the same digits more slowly.
char* DxfFormatFixed(char* p, char* end, double v) {
  if (!(std::fabs(v) < 1099511627776.0) || end - p < 32) {  // 2^40
    auto [ptr, ec] = std::to_chars(p, end, v, std::chars_format::fixed, 6);
    return ec == std::errc() ? ptr : p;
  }
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(v), &exponent);  // v = mantissa * 2^exponent
  const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));  // exact, < 2^53
  const int shift = 53 - exponent;  // v = m * 2^-shift
  std::uint64_t units = 0;          // v in millionths, rounded
  const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * 1000000u;
  if (shift <= 0) {
    units = static_cast<std::uint64_t>(scaled << -shift);
  } else if (shift < 100) {
    const unsigned __int128 one = static_cast<unsigned __int128>(1) << shift;
    const unsigned __int128 rest = scaled & (one - 1);
    const unsigned __int128 half = one >> 1;
    units = static_cast<std::uint64_t>(scaled >> shift);
    if (rest > half || (rest == half && (units & 1))) ++units;
  }  // else: far below half a millionth, rounds to 0
  if (std::signbit(v)) *p++ = '-';
  const std::uint64_t whole = units / 1000000u;
  std::uint32_t frac = static_cast<std::uint32_t>(units % 1000000u);
  auto [ptr, ec] = std::to_chars(p, end, whole);
  (void)ec;  // room was checked above
  p = ptr;
  *p++ = '.';
  for (int i = 5; i >= 0; --i) {
    p[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return p + 6;
}
