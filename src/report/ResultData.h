// The result file of a conversion as ReportD reads it back: one row per data
// line, with the markers of negative values kept apart from the numbers.
#ifndef CONVERTD_REPORT_RESULTDATA_H_
#define CONVERTD_REPORT_RESULTDATA_H_

#include <string>
#include <vector>

#include "output/ResultRow.h"

// Reads a result file. False, with a message naming the file, the line and
// the column, when it cannot be read, does not start with the header line
// of a result file, has no data line, or holds a line that is not a data
// line (wrong number of columns, a text where a number belongs, a time
// before the time of the line above it).
bool ReadResultFile(const std::string& fileName, std::vector<stResultRow>& rows,
                    std::string& error);

// True when the file starts with the header line of a result file.
bool LooksLikeResultFile(const std::string& fileName);

#endif  // CONVERTD_REPORT_RESULTDATA_H_
