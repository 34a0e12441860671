// Acceleration runs: every record reaches what the full-load model allows in
// its gear over the step. A vehicle still behind its target at the end of
// the run carries the phase on into the following records.
#include "context/CalculateProc.h"
#include "model/Units.h"

bool TCalculateProc::Calculate_Set_Acceleration(Pos first, Pos last) {
  if (first == CalcData.begin()) return CalcFailure(first, "an acceleration begins the trace");
  Pos rec = first;
  while (rec != last) {
    Pos before = rec - 1;
    int gear = rec->Gear;
    if (gear == 0 && before->Gear != 0) {
      rec->Gear = before->Gear;
      gear = before->Gear;
    }
    double vbefore = before->Vreal;
    int step = before->StepLength;
    int clock = before->GearTime;
    double vNew = rec->Vtarget;
    double ne = 0;
    if (!AttainableStepSpeed(rec, gear, vNew, ne)) return CalcFailure(rec, gear);
    double acc = StepAcceleration(vbefore, vNew, StepSeconds(step));
    before->AccMs2 = acc;
    if (rec->TKind == kKindGearChange) {
      if (ne < Vehicle.Nec) ne = Vehicle.Nec;
      rec->GearTime = 0;
    } else {
      if (ne < Vehicle.Nes) ne = Vehicle.Nes;
      rec->GearTime = clock + rec->StepLength;
    }
    double te;
    if (GetTe(gear, vNew, acc, ne, te, GradeForceAt(rec)) == -1) return CalcFailure(rec, gear);
    rec->Vreal = vNew;
    rec->Ne = ne;
    rec->Te = te;
    Pos done = rec;
    ++rec;
    if (rec == last && done->Vreal < done->Vtarget) {
      // Behind the target: take the next record in, unless the trace ends
      // or its target already lies below the speed reached.
      if (rec == CalcData.end()) return true;
      if (rec->Vtarget < done->Vreal) return true;
      ++last;
      if (last != CalcData.end()) last->Gear = done->Gear;
      rec->Mode = kModeDriving;
    }
  }
  return true;
}
