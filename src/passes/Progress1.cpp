// Pass 1: cuts the trace into segments between pattern points and gives every
// record of a segment the segment's acceleration and its target speed on the
// straight line between the two pattern speeds (passes/TraceWalks.h).
#include "context/CalculateProc.h"
#include "model/Units.h"
#include "passes/TraceWalks.h"

bool TCalculateProc::Calculate_progress1() {
  TPass1Walk pass1(CalcData);
  size_t from, to;
  for (size_t i = 0; i < CalcData.size(); ++i) pass1.Step(i, from, to);
  pass1.Finish(from, to);
  CalcCursor = CalcData.end();
  return true;
}

// Recomputes record accelerations from the reached speeds as forward
// differences, from the record before first up to the one before last.
void TCalculateProc::BtwnCarASet(Pos first, Pos last) {
  if (first != CalcData.begin()) {
    --first;
    --last;
  }
  for (Pos x = first; x != last; ++x) {
    Pos next = x + 1;
    if (next == CalcData.end()) break;
    double dv = next->Vreal - x->Vreal;
    double dt = next->Time10 / 10 - x->Time10 / 10;
    double slope = dv == 0 || dt == 0 ? 0 : dv / dt;
    x->AccMs2 = KmhPerSecondToMs2(slope);
  }
}
