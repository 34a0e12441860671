// A cycle written as a legacy pattern: the header line
// "time(s)<TAB>speed(km/h)" (with "<TAB>gear" when the cycle has gears),
// then per point its time, a tab and its speed in km/h, each the shortest
// text that reads back as exactly the same double, and the gear ("N" for
// neutral). The grade and a distance-based cycle's distances have no place
// in a legacy pattern and are left out.
//
// This is the text ConvertD --import writes, and the text the conversion
// of a cycle hands to the pattern reader, so that a cycle converts exactly
// as its legacy pattern does.
#ifndef CONVERTD_INPUT_LEGACYPATTERNTEXT_H_
#define CONVERTD_INPUT_LEGACYPATTERNTEXT_H_

#include <string>

#include "input/Cycle.h"

std::string LegacyPatternText(const stCycle& cycle);

// The line of the legacy pattern that holds point i of the cycle.
inline int LegacyPatternLine(size_t i) { return static_cast<int>(i) + 2; }

#endif  // CONVERTD_INPUT_LEGACYPATTERNTEXT_H_
