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

std::string TimeText(double time10) { return ShortNumber(time10 / 10); }
