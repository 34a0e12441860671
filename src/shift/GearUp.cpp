// The upward gear searches over a look-ahead window: the gear in use and up
// to three gears above it, compared by the distance they fall behind the
// target speed.
#include <algorithm>

#include "context/CalculateProc.h"
#include "model/Units.h"
#include "shift/ShiftCommon.h"

// A higher gear must keep the engine inside its band, deliver the demand at
// full load and keep the driving-force reserve; the gear in use is spared the
// torque tests and, while scanned, asks for the rated-speed shifts. Equal
// deficits go to the higher gear.
bool TCalculateProc::Calculate_GearUp(Pos first, Pos end, double& deficit, int& gear) {
  const int inUse = gear;
  deficit = 0;
  if (inUse > Vehicle.GearNum) return false;
  TSearchScope scope(*this);
  if (!scope.Entered()) return false;
  GearDeficit table[4];
  int entries = 0;
  Pos before = first - 1;
  const double dt = StepSeconds(before->StepLength);
  for (int candidate = std::min(inUse + 3, Vehicle.GearNum); candidate >= inUse; --candidate) {
    double ndown;
    double ne, vreal, acc, te;
    const double vtarget = first->Vtarget;
    double accTarget = StepAcceleration(before->Vreal, vtarget, dt);
    if (!GearDown(candidate, ndown) || GetNe(candidate, vtarget, ne) == -1) {
      gear = candidate;
      return false;
    }
    if (ne >= Vehicle.Nex || ne <= ndown) continue;
    if (GetTe_NotRevise(candidate, vtarget, accTarget, ne, te, GradeForceAt(first)) == -1) {
      gear = candidate;
      return false;
    }
    if (te > GetLineReviseMaxTorque(ne) && candidate != inUse) continue;
    if (!StepUpdate(first, candidate, vreal, ne, acc)) {
      gear = candidate;
      return false;
    }
    if (candidate != inUse) {
      accTarget = StepAcceleration(before->Vreal, first->Vtarget, dt);
      if (!CheckForce(candidate, first->Vtarget, accTarget, GradeForceAt(first))) continue;
    }

    int held = candidate;
    bool rejected = false;
    deficit = 0;
    for (Pos x = first; x != end; ++x) {
      if (!StepUpdate(x, held, vreal, ne, acc)) {
        gear = candidate;
        return false;
      }
      if (acc < 0) break;
      if (held != inUse) {
        if (ne >= Vehicle.Nex || ne <= ndown) {
          rejected = true;
          break;
        }
      } else {
        int newGear;
        if (ne >= Vehicle.Nex && Calculate_RatedUp(x, end, newGear, held)) {
          held = newGear;
          if (!StepUpdate(x, held, vreal, ne, acc)) {
            gear = candidate;
            return false;
          }
        }
        if (ne <= ndown && Calculate_RatedDown(x, end, newGear, held)) {
          held = newGear;
          if (!StepUpdate(x, held, vreal, ne, acc)) {
            gear = candidate;
            return false;
          }
        }
        if (Stopped()) return false;
      }
      deficit = deficit + StepDeficit(x);
    }
    if (!rejected) table[entries++] = GearDeficit{candidate, deficit};
  }
  if (entries == 0) {
    gear = inUse;
    return false;
  }
  const GearDeficit& chosen = table[ChooseGear(table, entries, true)];
  gear = chosen.gear;
  deficit = chosen.deficit;
  return deficit == 0;
}

// The engine-speed band alone decides here; equal deficits go to the lower
// gear.
bool TCalculateProc::Calculate_MaxNeGearUp(Pos first, Pos end, int& gear) {
  const int inUse = gear;
  if (inUse > Vehicle.GearNum) return false;
  GearDeficit table[4];
  int entries = 0;
  for (int candidate = inUse; candidate <= Vehicle.GearNum && candidate <= inUse + 3; ++candidate) {
    double ndown, ne, vreal, acc;
    if (!GearDown(candidate, ndown) || GetNe(candidate, first->Vtarget, ne) == -1) {
      gear = candidate;
      return false;
    }
    if (ne >= Vehicle.Nex || ne <= ndown) continue;
    if (!StepUpdate(first, candidate, vreal, ne, acc)) {
      gear = candidate;
      return false;
    }
    if (ne >= Vehicle.Nex) continue;
    double windowDeficit = 0;
    bool rejected = false;
    for (Pos x = first; x != end; ++x) {
      if (!StepUpdate(x, candidate, vreal, ne, acc)) {
        gear = candidate;
        return false;
      }
      if (acc < 0) break;
      if (ne >= Vehicle.Nex || ne <= ndown) {
        rejected = true;
        break;
      }
      windowDeficit = windowDeficit + StepDeficit(x);
    }
    if (!rejected) table[entries++] = GearDeficit{candidate, windowDeficit};
  }
  if (entries == 0) {
    gear = inUse;
    return false;
  }
  gear = table[ChooseGear(table, entries, false)].gear;
  return true;
}
