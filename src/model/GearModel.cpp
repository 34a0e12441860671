// A gear's model, from the same members and in the same order as the
// per-call operations of Gearing.cpp, Weight.cpp and Torque.cpp.
#include "model/GearModel.h"

#include "context/CalculateProc.h"

TGearModels::Scope::Scope(TGearModels& models, TCalculateProc& proc) : models_(models) {
  models_.Clear();
  TGearModel m;
  for (int gear = 1; MakeGearModel(proc, gear, m); ++gear) models_.models_.push_back(m);
  models_.count_ = models_.models_.size();
}

bool MakeGearModel(TCalculateProc& proc, int gear, TGearModel& m) {
  double g;
  if (!proc.GetKG(g)) return false;
  double iN;
  if (proc.GetGeariN(gear, iN) == -1) return false;
  m.iN = iN;
  m.wheel = 2 * proc.Pi * proc.Vehicle.TireRadius;
  m.factor = (g * proc.Vehicle.TireRadius) / (iN * proc.GetGearPass(gear) * proc.FinalEfficiency);
  m.massPerG = proc.GetCarWeight(true, gear) / g;
  m.rolling = proc.RollingTerm();
  m.flatRolling = RollingResistance(proc.GetCarWeight(false, 0));
  m.airCoefficient = AirCoefficient(proc.Vehicle.Width, proc.Vehicle.Height);
  return true;
}
