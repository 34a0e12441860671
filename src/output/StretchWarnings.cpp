// The warnings after a successful conversion: the stretches far behind the
// target and the stretches above Nex, on standard error. Standard output and
// the result file do not change.
#include "context/CalculateProc.h"
#include "input/CommFun.h"
#include "output/FollowWarning.h"
#include "output/OverspeedWarning.h"

namespace {

// A raw engine speed at or below this much under Nex prints at or below
// Nex - 0.04 rpm: the two-stage rounding moves a value by less than 0.06.
const double kOverspeedMargin = 0.2;

}  // namespace

void TCalculateProc::WarnStretches() {
  // The warnings need the first and the last line (the cycle) and the
  // stretches. A stretch holds only lines that may lag (or may lie above
  // Nex), so only those are gathered, each run of them with the line after
  // it, which cannot and keeps the run apart from the next: the stretches
  // found are those among all lines, with the same times and gears. Most
  // conversions gather two lines of each kind.
  std::vector<stFollowPoint> follow, over;
  stFollowPoint last;
  bool followLast = false, overLast = false;
  bool afterLagging = false, afterOver = false;
  for (Pos r = CalcData.begin(); r != CalcData.end(); ++r) {
    if (r->PrintMark != 1) continue;
    stFollowPoint p;
    p.Time = static_cast<int>(r->Time10 / 10);
    p.Vtarget = r->Vtarget;
    p.Vreal = r->Vreal;
    p.Gear = r->Gear;
    p.Ne = r->Ne;
    const bool mayLag = !WithinGap(p.Vtarget, p.Vreal);
    followLast = follow.empty() || mayLag || afterLagging;
    if (followLast) follow.push_back(p);
    const bool mayExceed = !(r->Ne <= Nex - kOverspeedMargin);
    if (mayExceed) p.Ne = PrintedEngineSpeed(r->Ne);
    overLast = over.empty() || mayExceed || afterOver;
    if (overLast) over.push_back(p);
    last = p;
    afterLagging = mayLag;
    afterOver = mayExceed;
  }
  if (!followLast && !follow.empty()) follow.push_back(last);
  if (!overLast && !over.empty()) over.push_back(last);

  std::vector<stFollowStretch> behind = FindFollowStretches(follow);
  for (const std::string& line : FollowWarningLines(behind, follow)) {
    Console->Errorf("warning: %s", line.c_str());
  }
  if (!behind.empty() && !Recover) {
    Console->Errorf(
        "warning:   where a low gear is held at Nex far below the target, ConvertD --recover "
        "lets the gear searches leave it");
  }
  std::vector<stOverspeedStretch> above = FindOverspeedStretches(over, Nex);
  for (const std::string& line : OverspeedWarningLines(above, over, Nex)) {
    Console->Errorf("warning: %s", line.c_str());
  }
}
