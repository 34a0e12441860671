// The command line of the batch mode.
#include <cstdlib>

#include "base/Format.h"
#include "batch/Batch.h"
#include "input/CycleFormat.h"

namespace {

// A whole number of at least 1; false for anything else.
bool Count(const std::string& text, size_t& value) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::strtoul(text.c_str(), nullptr, 10);
  return value >= 1;
}

}  // namespace

bool IsBatchCommand(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--batch") return true;
  }
  return false;
}

bool ParseBatchArguments(const std::vector<std::string>& args, stBatchOptions& options,
                         std::string& error) {
  options = stBatchOptions();
  bool haveJobs = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value; see ConvertD --help";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--batch") {
      if (haveJobs) {
        error = "--batch is given twice";
        return false;
      }
      if (!value(options.JobsFile)) return false;
      haveJobs = true;
    } else if (a == "-j") {
      size_t n;
      if (!value(v)) return false;
      if (!Count(v, n) || n > 1024) {
        error = "-j " + v + ": the number of threads is a whole number from 1 to 1024";
        return false;
      }
      options.Threads = static_cast<int>(n);
    } else if (a == "--out") {
      if (!value(options.OutDir)) return false;
    } else if (a == "--summary") {
      if (!value(options.SummaryFile)) return false;
    } else if (a == "--slice") {
      if (!value(v)) return false;
      size_t slash = v.find('/');
      size_t k = 0, m = 0;
      if (slash == std::string::npos || !Count(v.substr(0, slash), k) ||
          !Count(v.substr(slash + 1), m) || k > m) {
        error = "--slice " + v + ": K/M runs every M-th job from job K, 1 <= K <= M";
        return false;
      }
      options.SliceK = k;
      options.SliceM = m;
    } else if (a == "--recover") {
      options.Recover = true;
    } else if (a == "--strict") {
      options.Strict = true;
    } else if (a == "--no-grade") {
      options.NoGrade = true;
    } else if (a == "--pattern-format") {
      if (!value(v)) return false;
      if (!ParseCycleFormat(v, &options.PatternFormat)) {
        error = "--pattern-format " + v + ": the formats are " + kCycleFormatWords;
        return false;
      }
    } else if (a == "--criteria") {
      if (!value(options.CriteriaFile)) return false;
    } else if (a == "--max-shift") {
      if (!value(v)) return false;
      char* end = nullptr;
      const double shift = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(shift >= 0) || !(shift <= kMaxShiftLimit)) {
        error = "--max-shift " + v + ": the largest time shift is a number of seconds from 0 "
                "to " + ShortNumber(kMaxShiftLimit);
        return false;
      }
      options.Validation.MaxShift = shift;
    } else if (a == "--max-dn" || a == "--max-dt") {
      if (!value(v)) return false;
      char* end = nullptr;
      const double limit = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(limit > 0) || !(limit < 1e9)) {
        error = a + " " + v + ": the limit is a number above 0";
        return false;
      }
      (a == "--max-dn" ? options.Limits.MaxDnPerS : options.Limits.MaxDtPerS) = limit;
    } else {
      error = "unknown argument " + a + " in batch mode; see ConvertD --help";
      return false;
    }
  }
  if (options.JobsFile.empty()) {
    error = "--batch needs the jobs file";
    return false;
  }
  return true;
}
