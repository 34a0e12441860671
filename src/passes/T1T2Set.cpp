// Marks every departure from standstill as a start record, starts its shift
// clock and recomputes the step lengths (passes/TraceWalks.h).
#include "context/CalculateProc.h"
#include "passes/TraceWalks.h"

bool TCalculateProc::Calculate_T1T2Set() {
  TStartMarkWalk marks(CalcData, ShiftTime);
  for (size_t i = 0; i < CalcData.size(); ++i) marks.Step(i);
  CalcCursor = CalcData.end();
  return true;
}
