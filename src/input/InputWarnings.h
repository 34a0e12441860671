// Warnings of the readers. The readers accept much that is almost certainly
// a mistake, and read some values as something else than what was written
// (a decimal comma ends a number, text where a number belongs reads as 0, a
// missing line takes a default): the conversion must not change for that,
// but the user must hear of it. Each warning is one line on standard error,
// "warning: FILE: line N: what was written, what it is read as, the likely
// fix". Of one kind in one file only the first few are shown, and the rest
// counted at the end of the file ("... and 812 more lines like this").
//
// With --strict every warning is an error: it is printed without "warning: "
// and the reading fails once the file is read, so that the user sees every
// problem of the file at once.
#ifndef CONVERTD_INPUT_INPUTWARNINGS_H_
#define CONVERTD_INPUT_INPUTWARNINGS_H_

#include <map>
#include <string>
#include <utility>

#include "base/Console.h"

class TInputWarnings {
 public:
  // At most this many warnings of a kind in a file are shown.
  static const size_t kShownPerKind = 3;

  void Reset(TConsole* console, bool strict);

  // A warning of kind (a short name of what is wrong) in file at lineNo (0:
  // none). text is what the line says after "FILE: line N: ".
  void Add(const std::string& file, int lineNo, const std::string& kind, const std::string& text);

  // The counts of the warnings of file that were not shown.
  void EndFile(const std::string& file);

  size_t Count() const { return count_; }
  bool Strict() const { return strict_; }
  // The first warning, as printed without the prefixes: the reason of a
  // strict run's failure.
  const std::string& First() const { return first_; }

 private:
  TConsole* console_ = nullptr;
  bool strict_ = false;
  size_t count_ = 0;
  std::string first_;
  std::map<std::pair<std::string, std::string>, size_t> kinds_;  // (file, kind) -> count
};

#endif  // CONVERTD_INPUT_INPUTWARNINGS_H_
