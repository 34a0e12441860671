// Vehicle test mass and running resistance.
#include "context/CalculateProc.h"
#include "model/GearModel.h"

// The test mass: the vehicle with half its payload and one person, plus,
// with withRotating, the rotating-mass equivalent of the gear.
double TCalculateProc::GetCarWeight(bool withRotating, int gear) {
  if (!withRotating) return Vehicle.TestPayload + Vehicle.TestW0 + Vehicle.CrewUnitWeight;
  double i;
  GetGearHi(gear, i);  // a gear without ratio counts with 1.0
  return Vehicle.TestW0 * RotCoefB + Vehicle.TestW0 + Vehicle.TestW0 * RotCoefA * i * i + Vehicle.TestPayload + Vehicle.CrewUnitWeight;
}

double TCalculateProc::RollingTerm() {
  return RollingResistance(GetCarWeight(false, 0)) + RollingTermShift;
}

// Rolling plus air resistance at v km/h, in kgf; the grade force joins the
// rolling term first.
double TCalculateProc::CalcRL(double v, double gradeForce) {
  return RunningResistance(RollingTerm() + gradeForce,
                           AirCoefficient(Vehicle.Width, Vehicle.Height), v);
}
