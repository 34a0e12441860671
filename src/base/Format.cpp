#include "base/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string Format(const char* format, double value) {
  char buf[128];
  const int n = std::snprintf(buf, sizeof buf, format, value);
  if (n >= 0 && static_cast<size_t>(n) < sizeof buf) return std::string(buf, n);
  // "%f" of a huge value: print it again into a buffer that holds it.
  std::string text(n > 0 ? n : 0, '\0');
  if (n > 0) std::snprintf(&text[0], text.size() + 1, format, value);
  return text;
}

std::string ShortNumber(double value) { return Format("%g", value); }

std::string NumberText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buf[32];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

namespace {

const double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
// Digits below this fit a long long.
const double kDigitsLimit = 9e18;
// Below this a scaled value's half ulp is far below one half.
const double kProductLimit = 0x1p51;

}  // namespace

bool FixedDigits(double value, int decimals, long long* digits) {
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * kPowersOfTen[decimals];
  if (!(scaled < kDigitsLimit)) return false;
  if (scaled < kProductLimit) {
    // printf rounds the exact value to the nearest whole number of the last
    // digit. scaled lies within half an ulp, less than scaled * 2^-52, of
    // the exact product: unless its fraction is that close to one half, the
    // exact product rounds as scaled does. The whole part and the fraction
    // are exact.
    const long long whole = static_cast<long long>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) > scaled * 0x1p-52) {
      *digits = whole + (fraction > 0.5 ? 1 : 0);
      return true;
    }
  }
  // On a tie or next to one, and for large values: the text's own digits.
  char buf[48];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return false;
  long long n = 0;
  for (const char* c = buf; c != r.ptr; ++c) {
    if (*c != '.') n = n * 10 + (*c - '0');
  }
  *digits = n;
  return true;
}

std::string TimeText(double time10) { return ShortNumber(time10 / 10); }
