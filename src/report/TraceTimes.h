// The trace times of a result read back. The result file prints whole
// seconds, so the lines of a pattern given at sub-second steps share their
// printed second; the statistics need the real step between two lines. The
// pattern named by the DATA of the result's folder, read by ConvertD's own
// reader (a cycle of any format, as ConvertD reads it), gives the trace
// times exactly: its records are the result's lines, in order. Without it,
// the lines of one printed second are spread evenly over that second,
// which is exact for 1 Hz and half-second patterns.
//
// The same reading gives the grade of every line, for a cycle that has one
// (model/Grade.h): the result file has no grade, the cycle has. The grade
// is the cycle's road, also for a result converted with --no-grade, which
// the result file does not record.
#ifndef CONVERTD_REPORT_TRACETIMES_H_
#define CONVERTD_REPORT_TRACETIMES_H_

#include <string>
#include <vector>

#include "output/ResultRow.h"

// Sets the Seconds of rows from the trace that the pattern file builds,
// and, when grade is not null, grade to the grade of every row (% each;
// empty for a flat road). False, rows and grade unchanged and the reason in
// why, when the pattern cannot be read or its trace is not the one of the
// rows (another count of records, or a record whose whole second is not the
// row's).
bool TraceTimesFromPattern(const std::string& patternFile, std::vector<stResultRow>& rows,
                           std::string& why, std::vector<double>* grade = nullptr);

// Sets the Seconds of rows by spreading the rows of each printed second
// evenly over it: k rows of second T get T, T + 1/k, ... Returns true when
// a second held more than one row, so that the spreading changed a time.
bool SpreadPrintedSeconds(std::vector<stResultRow>& rows);

#endif  // CONVERTD_REPORT_TRACETIMES_H_
