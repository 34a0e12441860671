// A warning of an input reader as a value: the file, its line (0 when the
// warning is about the whole file), a short name of its kind, and the text
// printed after "FILE: line N: ". Readers that return their warnings hand
// back these; the caller prints them (input/InputWarnings.h), where --strict
// makes each one an error.
#ifndef CONVERTD_INPUT_WARNING_H_
#define CONVERTD_INPUT_WARNING_H_

#include <string>

struct stInputWarning {
  std::string File;
  int Line = 0;
  std::string Kind;
  std::string Text;
};

// The warning as one line, without the program's prefixes:
// "FILE: line N: text", or "FILE: text" for a warning without a line.
inline std::string WarningLine(const stInputWarning& w) {
  std::string line = w.File + ": ";
  if (w.Line > 0) line += "line " + std::to_string(w.Line) + ": ";
  return line + w.Text;
}

#endif  // CONVERTD_INPUT_WARNING_H_
