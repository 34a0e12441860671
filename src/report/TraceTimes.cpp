#include "report/TraceTimes.h"

#include <cstdio>

#include "base/Format.h"
#include "context/CalculateProc.h"
#include "input/CyclePattern.h"

bool TraceTimesFromPattern(const std::string& patternFile, std::vector<stResultRow>& rows,
                           std::string& why, std::vector<double>* grade) {
  TBufferConsole console(false);
  TCalculateProc proc(console);
  proc.SetConstants();
  if (!ReadDrivingPattern(proc, patternFile)) {
    why = proc.FirstError.empty() ? patternFile + ": cannot be read" : proc.FirstError;
    return false;
  }
  if (proc.CalcData.size() != rows.size()) {
    why = patternFile + ": its trace has " + std::to_string(proc.CalcData.size()) +
          " points, the result " + std::to_string(rows.size()) + " lines";
    return false;
  }
  size_t i = 0;
  for (const stCalculateData& rec : proc.CalcData) {
    if (static_cast<int>(rec.Time10 / 10) != rows[i].Time) {
      why = patternFile + ": its point at " + Format("%g s", rec.Time10 / 10) +
            " is not the result's line " + std::to_string(rows[i].LineNo);
      return false;
    }
    ++i;
  }
  i = 0;
  for (const stCalculateData& rec : proc.CalcData) rows[i++].Seconds = rec.Time10 / 10;
  if (grade != nullptr) grade->swap(proc.RecordGrade);
  return true;
}

bool SpreadPrintedSeconds(std::vector<stResultRow>& rows) {
  bool spread = false;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    while (j < rows.size() && rows[j].Time == rows[i].Time) ++j;
    const size_t k = j - i;
    for (size_t n = 0; n < k; ++n) {
      rows[i + n].Seconds = rows[i].Time + static_cast<double>(n) / static_cast<double>(k);
    }
    spread = spread || k > 1;
    i = j;
  }
  return spread;
}
