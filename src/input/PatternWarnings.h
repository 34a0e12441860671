// The warnings of a driving pattern's lines: a column read as something else
// than what was written (a decimal comma, text where a number belongs, a
// gear after a blank that is read as part of the speed), a header that
// holds data, a line without a speed column, a line split by the reader's
// buffer, a speed beyond any vehicle's, a gear below 0. The values are read as they always
// were; these only say so (input/InputWarnings.h).
#ifndef CONVERTD_INPUT_PATTERNWARNINGS_H_
#define CONVERTD_INPUT_PATTERNWARNINGS_H_

#include <string>
#include <string_view>

#include "input/InputWarnings.h"
#include "input/PatternLine.h"

// True when a data line read into values may deserve a warning: the cheap
// test of every line, before WarnOfPatternLine looks closer.
bool PatternLineSuspicious(const TPatternValues& values);

// The warnings of the data line lineNo read into values.
void WarnOfPatternLine(TInputWarnings& warnings, const std::string& file, int lineNo,
                       const TPatternValues& values);

// The warnings of a line that is not a data line: the header (line 1) when
// it reads as one, or a later line without a speed column. line is the
// line as read, its line end included.
void WarnOfSkippedPatternLine(TInputWarnings& warnings, const std::string& file, int lineNo,
                              std::string_view line);

// The warning of a line longer than the reader's buffer, split into two.
void WarnOfSplitPatternLine(TInputWarnings& warnings, const std::string& file, int lineNo,
                            size_t bufferSize);

// Line lineNo of a pattern (from 1) as the pattern reader takes it, with
// every warning of the line: line is the line as read, its line end
// included, and more says that text follows it (a line without its end
// was then split by the buffer of bufferSize). True for a data line, read
// into values; false for the header and a line without a speed column.
bool ReadCheckedPatternLine(TInputWarnings& warnings, const std::string& file, int lineNo,
                            std::string_view line, bool more, size_t bufferSize,
                            TPatternValues& values);

// The warning of a pattern without a single data line.
void WarnOfEmptyPattern(TInputWarnings& warnings, const std::string& file);

#endif  // CONVERTD_INPUT_PATTERNWARNINGS_H_
