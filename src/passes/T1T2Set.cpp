// Marks every departure from standstill as a start record, starts its shift
// clock and recomputes the step lengths.
#include "context/CalculateProc.h"

// The marking of a record reads only the mode of the record before it, and
// the shift clock and step length of a record only what the marking left on
// it and the time of the next: one walk does both, record by record, as two
// walks one after the other would.
bool TCalculateProc::Calculate_T1T2Set() {
  int prevMode = 0;
  for (CalcCursor = CalcData.begin(); CalcCursor != CalcData.end(); ++CalcCursor) {
    Pos r = CalcCursor;
    if (prevMode == 0 && r->Mode == 5 && r->TKind == 0) {
      r->Mode = 1;
      r->TKind = 2;
      r->Fixed = 0;
      r->StepLength = 0;
    }
    prevMode = r->Mode;
    if (r->TKind == 2) r->GearTime = static_cast<int>(ShiftTime * 10);
    Pos n = r + 1;
    r->StepLength = n != CalcData.end() ? static_cast<int>(n->Time10 - r->Time10) : 0;
  }
  return true;
}
