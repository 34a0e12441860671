// The rated-speed shifts: an upshift when the engine would reach Nex, a
// downshift when it falls to the gear's downshift speed, and the acceptance
// test of a candidate gear over a window.
#include <algorithm>

#include "context/CalculateProc.h"
#include "model/Units.h"
#include "shift/ShiftCommon.h"

bool TCalculateProc::Calculate_RatedUp(Pos first, Pos last, int& newGear, int gear) {
  TSearchScope scope(*this);
  if (!scope.Entered()) return false;
  int chosen = gear;
  Pos until = std::min(WindowEnd(first, ShiftTime), last);
  double deficit;
  Calculate_GearUp(first, until, deficit, chosen);
  if (chosen == gear && chosen + 1 <= Vehicle.GearNum) {
    for (int i = 0; i < 3 && !Stopped(); ++i) {
      const int tried = chosen;
      Pos shorter = std::min(WindowEnd(first, ShiftTime - i), last);
      Calculate_MaxNeGearUp(first, shorter, chosen);
      if (chosen != tried) break;
    }
  }
  newGear = chosen;
  return chosen != gear;
}

bool TCalculateProc::Calculate_RatedDown(Pos first, Pos /*last*/, int& newGear, int gear) {
  TSearchScope scope(*this);
  if (!scope.Entered()) return false;
  Pos until = WindowEnd(first, ShiftTime);
  int chosen = gear;
  bool passed = false;
  for (; chosen >= LowestShiftGear; --chosen) {
    if (Calculate_T3Check(first, until, chosen, gear)) {
      passed = true;
      break;
    }
  }
  if (!passed) chosen = LowestShiftGear;
  if (chosen == LowestShiftGear) {
    for (int i = 0; i < 3; ++i) {
      const int tried = chosen;
      Calculate_MaxNeGearUp(first, WindowEnd(first, ShiftTime - i), chosen);
      if (chosen != tried) break;
    }
  }
  newGear = chosen;
  return chosen != gear;
}

// Whether gear candidate can drive the window [first, end): the engine
// strictly between Ndown and Nex, and, for a gear other than the one in use,
// the demand within full load and the driving-force reserve kept.
bool TCalculateProc::Calculate_T3Check(Pos first, Pos end, int candidate, int inUse) {
  if (candidate > Vehicle.GearNum) return false;
  double ndown;
  if (!GearDown(candidate, ndown)) return false;
  Pos before = first - 1;
  double dt = StepSeconds(before->StepLength);
  double vtarget = first->Vtarget;
  double accTarget = StepAcceleration(before->Vreal, vtarget, dt);
  double ne, te, vreal, acc;
  if (GetNe(candidate, vtarget, ne) == -1) return false;
  if (ne >= Vehicle.Nex) return false;
  if (ne <= ndown) return false;
  if (GetTe_NotRevise(candidate, vtarget, accTarget, ne, te, GradeForceAt(first)) == -1) {
    return false;
  }
  if (te > GetLineReviseMaxTorque(ne) && candidate != inUse) return false;
  if (!StepUpdate(first, candidate, vreal, ne, acc)) return false;
  if (candidate != inUse) {
    accTarget = StepAcceleration(before->Vreal, first->Vtarget, dt);
    if (!CheckForce(candidate, first->Vtarget, accTarget, GradeForceAt(first))) return false;
  }
  for (Pos x = first; x != end; ++x) {
    if (!StepUpdate(x, candidate, vreal, ne, acc)) return false;
    if (acc < 0) return true;
    if (ne >= Vehicle.Nex) return false;
    if (ne <= ndown) return false;
    if (candidate != inUse) {
      Pos prev = x - 1;
      double vtargetAt = x->Vtarget;
      double accAt = StepAcceleration(prev->Vreal, vtargetAt, StepSeconds(prev->StepLength));
      if (GetTe_NotRevise(candidate, vtargetAt, accAt, ne, te, GradeForceAt(x)) == -1) {
        return false;
      }
      if (te > GetLineReviseMaxTorque(ne)) return false;
    }
  }
  return true;
}
