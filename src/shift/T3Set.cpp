// The gears of an acceleration run. After a start or a gear change the gear
// stays for ShiftTime seconds; then, at every record, the engine speed and
// torque needed to follow the target in the gear in use decide which shift
// search runs. A gear change at a record marks it with TKind 3.
//
// The searches rewrite Vreal and AccMs2 of the records they pass, candidate
// by candidate, and later steps read what they left: the order of the steps
// below is part of the result.
#include "context/CalculateProc.h"
#include "model/Units.h"

bool TCalculateProc::Calculate_T3Set(Pos first, Pos& last) {
  if (first == CalcData.begin()) return CalcFailure(first, "an acceleration begins the trace");
  const Pos before = first - 1;
  int gear = before->Gear;
  int clock = before->GearTime;  // GearTime of the record before the one evaluated
  bool reselected = false;       // the start gear was chosen anew
  if (!ChooseStartGear(first, last, gear, clock, reselected)) return false;
  for (Pos x = first; x != last; ++x) {
    x->Gear = gear;
    if (reselected) x->GearTime = 0;
  }

  for (Pos x = first; x != last; ++x) {
    if (x->Gear == 0) continue;
    const Pos prev = x - 1;
    if (x != first) {
      clock = prev->GearTime;
      gear = prev->Gear;
    }
    const int gearBefore = gear;
    const int step = prev->StepLength;
    double vreal, ne, acc;
    if (!StepUpdateOrScan(x, gear, vreal, ne, acc)) return CalcFailure(x, gear);
    // No shift is considered until ShiftTime has passed since the last one.
    const bool evaluated = !(StepSeconds(clock + step) < ShiftTime);
    if (evaluated && !DecideShift(x, last, gearBefore, ne, acc, gear)) return false;
    BookGear(x, last, gear, gearBefore, evaluated, reselected, clock, step);
  }
  BtwnCarASet(first, last);
  return true;
}

// The gear of the run's first record: after neutral the gear-up search
// chooses it from LowestShiftGear up; after engine braking a downshift
// search may lower it (and the shift clock starts anew); otherwise it stays
// the gear of the record before the run.
bool TCalculateProc::ChooseStartGear(Pos first, Pos last, int& gear, int& clock,
                                     bool& reselected) {
  const Pos before = first - 1;
  if (before->Fixed == 1 && before->Gear == 0) {
    gear = LowestShiftGear;
    double deficit;
    Calculate_GearUp(first, WindowEnd(first, ShiftTime), deficit, gear);
    if (Recover && !Stopped()) gear = RecoverReengagement(first, gear);
    reselected = true;
  } else if (before->Te < 0 && before->Gear != 0) {
    int newGear;
    if (Calculate_RatedDown(first, last, newGear, gear)) gear = newGear;
    if (gear != before->Gear) {
      reselected = true;
      clock = 0;
    }
  }
  return !Stopped();
}

// The shift decision at record x, whose step update in gearBefore gave the
// engine speed ne and the acceleration acc: up at Nex, down at Ndown or when
// the demand exceeds full load, else a gear-up search where the gear in use
// delivers the demand. x ends updated in the gear chosen, which comes back in
// gear. False when the calculation stopped.
bool TCalculateProc::DecideShift(Pos x, Pos last, int gearBefore, double ne, double acc,
                                 int& gear) {
  const Pos prev = x - 1;
  const double vbefore = prev->Vreal;
  const double dt = StepSeconds(prev->StepLength);
  double ndown;
  if (!GearDown(gearBefore, ndown)) return CalcFailure(x, gearBefore);
  int newGear;
  if (ne >= Vehicle.Nex) {
    if (Calculate_RatedUp(x, last, newGear, gear)) gear = newGear;
  } else {
    const double vtarget = x->Vtarget;
    acc = StepAcceleration(vbefore, vtarget, dt);
    if (GetNe(gear, vtarget, ne) == -1) return CalcFailure(x, gear);
    if (ne <= ndown && Calculate_RatedDown(x, last, newGear, gear)) gear = newGear;
    double te;
    if (GetTe_NotRevise(gear, vtarget, acc, ne, te, GradeForceAt(x)) == -1) {
      return CalcFailure(x, gear);
    }
    const double fullLoad = GetLineReviseMaxTorque(ne);
    if (te > fullLoad && gear - 1 >= LowestShiftGear) {
      for (int i = 0; i < 3; ++i) {
        if (Calculate_TeMinGear(x, i, gear)) break;
      }
    }
  }
  if (Stopped()) return false;

  double vreal;
  if (gear != gearBefore) {
    if (!StepUpdateOrScan(x, gear, vreal, ne, acc)) return CalcFailure(x, gear);
    x->Gear = gear;
    return true;
  }
  // A search may have left the attainable speed of its last candidate in
  // Vreal; the check runs on what is there now.
  const double vreached = x->Vreal;
  if (GetNe(gear, vreached, ne) == -1) return CalcFailure(x, gear);
  double te;
  if (GetTe_NotRevise(gear, vreached, acc, ne, te, GradeForceAt(x)) == -1) {
    return CalcFailure(x, gear);
  }
  if (te <= GetLineReviseMaxTorque(ne)) {
    double deficit;
    Calculate_GearUp(x, WindowEnd(x, ShiftTime), deficit, gear);
    if (Stopped()) return false;
  }
  if (!StepUpdateOrScan(x, gear, vreal, ne, acc)) return CalcFailure(x, gear);
  x->Gear = gear;
  if (Recover && gear == gearBefore) {
    gear = RecoverGovernorUpshift(x, gearBefore, ne);
    if (Stopped()) return false;
    if (gear != gearBefore) {
      if (!StepUpdateOrScan(x, gear, vreal, ne, acc)) return CalcFailure(x, gear);
      x->Gear = gear;
    }
  }
  return true;
}

// The gear and shift clock of x: a change decided at x starts a new shift
// period there and carries the gear to the end of the run and into the first
// record of the next; a start gear chosen anew keeps the clock it started;
// otherwise the clock runs on by the step from the record before.
void TCalculateProc::BookGear(Pos x, Pos last, int gear, int gearBefore, bool evaluated,
                              bool& reselected, int clock, int step) {
  if (evaluated && gear != gearBefore) {
    reselected = false;
    x->GearTime = 0;
    x->TKind = kKindGearChange;
    for (Pos y = x; y != last; ++y) {
      y->Gear = gear;
      if (y != x) y->GearTime = (y - 1)->GearTime + (y - 1)->StepLength;
    }
    if (last != CalcData.end()) {
      last->Gear = gear;
      last->GearTime = (last - 1)->GearTime + (last - 1)->StepLength;
    }
  } else if (reselected) {
    reselected = false;
    if (clock != 0) x->GearTime = clock + step;
  } else {
    x->Gear = gear;
    x->GearTime = clock + step;
  }
}
