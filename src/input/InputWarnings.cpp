#include "input/InputWarnings.h"

void TInputWarnings::Reset(TConsole* console, bool strict) {
  console_ = console;
  strict_ = strict;
  count_ = 0;
  first_.clear();
  kinds_.clear();
}

void TInputWarnings::Add(const std::string& file, int lineNo, const std::string& kind,
                         const std::string& text) {
  ++count_;
  size_t& seen = kinds_[std::make_pair(file, kind)];
  if (++seen > kShownPerKind) return;
  std::string line = file + ": ";
  if (lineNo > 0) line += "line " + std::to_string(lineNo) + ": ";
  line += text;
  if (first_.empty()) first_ = line;
  if (console_ != nullptr) console_->ErrLine(strict_ ? line : "warning: " + line);
}

void TInputWarnings::EndFile(const std::string& file) {
  for (auto it = kinds_.lower_bound(std::make_pair(file, std::string()));
       it != kinds_.end() && it->first.first == file; ++it) {
    if (it->second <= kShownPerKind) continue;
    const size_t more = it->second - kShownPerKind;
    std::string line = file + ": ... and " + std::to_string(more) + " more " +
                       (more == 1 ? "line" : "lines") + " like this (" + it->first.second + ")";
    if (console_ != nullptr) console_->ErrLine(strict_ ? line : "warning: " + line);
  }
}
