#include "base/Console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

const char kPrefix[] = "ConvertD: ";

std::string Format(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  char small[256];
  int len = std::vsnprintf(small, sizeof small, format, args);
  std::string text;
  if (len < 0) {
    text.clear();
  } else if (static_cast<size_t>(len) < sizeof small) {
    text.assign(small, static_cast<size_t>(len));
  } else {
    std::vector<char> big(static_cast<size_t>(len) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    text.assign(big.data(), static_cast<size_t>(len));
  }
  va_end(again);
  return text;
}

}  // namespace

void TConsole::Printf(const char* format, ...) {
  if (!KeepsOut()) return;
  va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  Out(text);
}

void TConsole::Errorf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  ErrLine(text);
}

void TStdConsole::Out(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void TStdConsole::Flush() { std::fflush(stdout); }

void TStdConsole::ErrLine(std::string_view line) {
  std::fflush(stdout);
  std::string text = kPrefix;
  text.append(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void TBufferConsole::Out(std::string_view text) {
  if (keepOut_) Stdout.append(text);
}

void TBufferConsole::ErrLine(std::string_view line) {
  Stderr += kPrefix;
  Stderr.append(line);
  Stderr += '\n';
}
