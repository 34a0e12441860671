#include "input/Cycle.h"

bool CycleHasSlope(const stCycle& cycle) {
  if (!cycle.HasGrade) return false;
  for (const stCyclePoint& p : cycle.Points) {
    if (p.Grade != 0) return true;
  }
  return false;
}
