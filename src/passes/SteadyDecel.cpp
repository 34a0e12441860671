// The steady-state run at the start of a trace that begins in motion, and
// deceleration runs, whose records reach their target speed exactly (under
// --recover, a record behind a target above the speed before it reaches
// what the full load allows: passes/SpeedRecovery.cpp).
#include "context/CalculateProc.h"
#include "model/Units.h"

bool TCalculateProc::Calculate_Set_SteadyState(Pos first, Pos last) {
  Pos from = first == CalcData.begin() ? first : first - 1;
  const int gear = from->Gear;
  int clock = from->GearTime;
  int step = from->StepLength;
  double vbefore = from->Vreal;
  for (Pos rec = first; rec != last; ++rec) {
    // The first record of the trace has no record before it: its own
    // acceleration, the slope of its first segment, drives the step.
    double acc = rec == CalcData.begin() ? rec->AccMs2 : (rec - 1)->AccMs2;
    double vNew = SpeedAfter(vbefore, acc, StepSeconds(step));
    double ne, te;
    if (GetNe(gear, vNew, ne) == -1) return CalcFailure(rec, gear);
    if (ne < Vehicle.Nec) {
      rec->Fixed = 1;
      ne = Vehicle.Nec;
      te = 0;
    } else if (GetTe(gear, vNew, acc, ne, te, GradeForceAt(rec)) == -1) {
      return CalcFailure(rec, gear);
    }
    rec->GearTime = clock + rec->StepLength;
    rec->Vreal = vNew;
    rec->Ne = ne;
    rec->Te = te;
    rec->Gear = gear;
    clock = rec->GearTime;
    step = rec->StepLength;
    vbefore = rec->Vreal;
  }
  return true;
}

bool TCalculateProc::Calculate_Set_Deceleration(Pos first, Pos last) {
  if (first == CalcData.begin()) return CalcFailure(first, "a deceleration begins the trace");
  // The stretch of records held below their target (--recover), named on
  // standard error where it ends.
  Pos heldFrom = CalcData.end(), heldTo = CalcData.end();
  int heldCount = 0, heldGear = 0;
  for (Pos rec = first; rec != last; ++rec) {
    const int gear = rec->Gear;
    bool held = false;
    const bool ok = DecelerateRecord(rec, held);
    if (held) {
      if (heldCount++ == 0) {
        heldFrom = rec;
        heldGear = gear;
      }
      heldTo = rec;
    }
    if (heldCount > 0 && (!held || !ok)) {
      ReportHeldBelowTarget(heldFrom, heldTo, heldCount, heldGear);
      heldCount = 0;
    }
    if (!ok) return false;
  }
  if (heldCount > 0) ReportHeldBelowTarget(heldFrom, heldTo, heldCount, heldGear);
  return true;
}

// The record reaches its target; under --recover one still behind a target
// above the speed before it reaches what the full load allows (held).
bool TCalculateProc::DecelerateRecord(Pos rec, bool& held) {
  const int gear = rec->Gear;
  Pos before = rec - 1;
  double vbefore = before->Vreal;
  int step = before->StepLength;
  int clock = before->GearTime;
  double acc = StepAcceleration(vbefore, rec->Vtarget, StepSeconds(step));
  double vNew;
  held = Recover && acc > 0 && HoldBelowTarget(rec, gear, vNew);
  if (held) {
    acc = StepAcceleration(vbefore, vNew, StepSeconds(step));
  } else {
    vNew = SpeedAfter(vbefore, acc, StepSeconds(step));
  }
  before->AccMs2 = acc;
  double ne, te;
  if (GetNe(gear, vNew, ne) == -1) return CalcFailure(rec, gear);
  if (ne < Vehicle.Nec) {
    // The clutch is released: the record idles in neutral.
    rec->Mode = kModeStandstill;
    rec->Fixed = 1;
    rec->Gear = 0;
    ne = Vehicle.Nidle;
    te = 0;
    rec->GearTime = 0;
  } else {
    if (GetTe(gear, vNew, acc, ne, te, GradeForceAt(rec)) == -1) return CalcFailure(rec, gear);
    rec->GearTime = clock + rec->StepLength;
  }
  rec->Vreal = vNew;
  rec->Ne = ne;
  rec->Te = te;
  return true;
}
