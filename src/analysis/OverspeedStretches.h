// Stretches where the engine runs above its upper limit Nex. The method
// lets a deceleration in gear 1 after a spike in the target turn the engine
// far beyond Nex, and a test bench must not be asked for that: the
// converter warns about these stretches on standard error and ReportD marks
// them in its report. Both compare the engine speed as the result file
// prints it (to 0.1 rpm), so both name the same stretches.
#ifndef CONVERTD_ANALYSIS_OVERSPEEDSTRETCHES_H_
#define CONVERTD_ANALYSIS_OVERSPEEDSTRETCHES_H_

#include <string>
#include <vector>

#include "analysis/FollowStretches.h"

// A maximal run of consecutive lines whose printed engine speed lies above
// Nex, lasting from the time of its first line to the time of its last.
struct stOverspeedStretch {
  size_t First = 0;      // index of its first line
  size_t Last = 0;       // index of its last line
  int Start = 0;         // s
  int End = 0;           // s
  double MaxNe = 0;      // rpm, as printed
  int MaxNeTime = 0;     // s, the first line with the largest engine speed
  std::vector<int> Gears;  // the gears of its lines, in order of first use

  int Duration() const { return End - Start; }
};

// The engine speed as the result file prints it, read back: the two-stage
// rounding to 0.1 rpm of the result file.
double PrintedEngineSpeed(double ne);

// Every stretch of points whose Ne lies above nex, in time order. The
// points' Ne must be the printed engine speed.
std::vector<stOverspeedStretch> FindOverspeedStretches(const std::vector<stFollowPoint>& points,
                                                       double nex);

#endif  // CONVERTD_ANALYSIS_OVERSPEEDSTRETCHES_H_
