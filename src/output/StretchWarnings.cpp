// The warnings after a successful conversion: the stretches far behind the
// target and the stretches above Nex, on standard error. Standard output and
// the result file do not change.
#include "context/CalculateProc.h"
#include "output/FollowWarning.h"
#include "output/OverspeedWarning.h"

void TCalculateProc::WarnStretches() {
  // The result writer gathers the lines as it writes them; without it, the
  // trace is walked here.
  if (!StretchPoints.Complete()) {
    StretchPoints.Start(Vehicle.Nex);
    for (Pos r = CalcData.begin(); r != CalcData.end(); ++r) {
      if (r->PrintMark == 1) StretchPoints.Add(*r);
    }
    StretchPoints.Finish();
  }
  const std::vector<stFollowPoint>& follow = StretchPoints.Follow();
  std::vector<stFollowStretch> behind = FindFollowStretches(follow);
  for (const std::string& line : FollowWarningLines(behind, follow)) Warn(line);
  if (!Recover && HeldAtNexInALowGear(behind, follow, Vehicle.GearNum, Vehicle.Nex)) {
    Warn(kRecoverHint);
  }
  const std::vector<stFollowPoint>& over = StretchPoints.Over();
  std::vector<stOverspeedStretch> above = FindOverspeedStretches(over, Vehicle.Nex);
  for (const std::string& line : OverspeedWarningLines(above, over, Vehicle.Nex)) Warn(line);
}

void TCalculateProc::Warn(const std::string& line) {
  Console->ErrLine("warning: " + line);
  StretchWarnings.push_back(line);
}
