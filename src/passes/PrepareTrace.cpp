// Pass 1, Pass 2 and the T1/T2 setting in one walk over the trace
// (passes/TraceWalks.h): a record goes to Pass 2 when Pass 1 has finished
// it, and to the T1/T2 setting when Pass 2 has taken the record after it.
#include "context/CalculateProc.h"
#include "passes/TraceWalks.h"

bool TCalculateProc::PrepareTrace() {
  TPass2Walk pass2(CalcData.begin());
  TStartMarkWalk marks(CalcData.end(), ShiftTime);
  Pos waiting = nullptr;  // taken by Pass 2, not yet by the T1/T2 setting
  TPass1Walk pass1([&](Pos r) {
    pass2.Step(r);
    if (waiting != nullptr) marks.Step(waiting);
    waiting = r;
  });
  for (Pos r = CalcData.begin(); r != CalcData.end(); ++r) pass1.Step(r);
  pass1.Finish(CalcData.end());
  if (waiting != nullptr) marks.Step(waiting);
  CalcCursor = CalcData.end();
  return true;
}
