// The converter's warning on standard error about the stretches where the
// vehicle could not follow its target speed (analysis/FollowStretches.h).
#ifndef CONVERTD_OUTPUT_FOLLOWWARNING_H_
#define CONVERTD_OUTPUT_FOLLOWWARNING_H_

#include <string>
#include <vector>

#include "analysis/FollowStretches.h"

// The warning as text lines without line ends: a summary line, then one
// line per stretch. Empty when there is no stretch.
std::vector<std::string> FollowWarningLines(const std::vector<stFollowStretch>& stretches,
                                            const std::vector<stFollowPoint>& points);

#endif  // CONVERTD_OUTPUT_FOLLOWWARNING_H_
