// The driving pattern of a conversion in any format: a legacy pattern is
// read by the pattern reader as it always was (PtnRead, byte for byte the
// same); a cycle of another format is read by its reader
// (input/CycleReaders.h) and its legacy pattern (input/LegacyPatternText.h)
// handed to the pattern reader, so that it converts exactly as that legacy
// pattern would.
//
// Standard error gets one line naming what a cycle was read as
// ("cycle.txt: read as an EPA schedule in mph"), the cycle reader's warnings
// with the cycle file's lines, and one note when the cycle has a slope: the
// grade is read but not applied, the road is taken as flat. The pattern
// reader's own warnings of the legacy pattern would repeat the cycle
// reader's with other line numbers and are not shown; a gear the vehicle
// does not have is told with the cycle's line.
#ifndef CONVERTD_INPUT_CYCLEPATTERN_H_
#define CONVERTD_INPUT_CYCLEPATTERN_H_

#include <string>

#include "context/CalculateProc.h"

// Reads the pattern name into proc's trace, in the format
// proc.PatternFormat (kCycleAuto: recognised from the file's first lines).
// False, the reason reported, when it cannot be read or converted.
bool ReadDrivingPattern(TCalculateProc& proc, const std::string& name);

// The note of a cycle whose grade is not applied, after "FILE: ".
extern const char kGradeNotApplied[];

#endif  // CONVERTD_INPUT_CYCLEPATTERN_H_
