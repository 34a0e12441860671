// Standstill runs idle without torque; a departure record idles in neutral
// before the start following moves the vehicle off.
#include "context/CalculateProc.h"

bool TCalculateProc::Calculate_SetIDLE(Pos first, Pos last) {
  for (Pos rec = first; rec != last; ++rec) {
    rec->Ne = Vehicle.Nidle;
    rec->Te = 0;
    rec->Fixed = 1;
  }
  return true;
}

bool TCalculateProc::Calculate_Set_Start(Pos first, Pos last) {
  for (Pos rec = first; rec != last; ++rec) {
    rec->Ne = Vehicle.Nidle;
    rec->Te = 0;
    rec->Gear = 0;
  }
  return true;
}
