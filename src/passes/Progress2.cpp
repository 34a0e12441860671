// Pass 2: gives every record a driving mode from the change of its target
// speed against the record before it (passes/TraceWalks.h).
#include "context/CalculateProc.h"
#include "passes/TraceWalks.h"

bool TCalculateProc::Calculate_progress2() {
  TPass2Walk pass2(CalcData);
  for (size_t i = 0; i < CalcData.size(); ++i) pass2.Step(i);
  CalcCursor = CalcData.end();
  return true;
}
