// Pass 1, Pass 2 and the T1/T2 setting in one walk over the trace
// (passes/TraceWalks.h). The run's pattern reader has already taken them as
// it built the trace; a trace built otherwise is walked here.
#include "context/CalculateProc.h"
#include "passes/TraceWalks.h"

bool TCalculateProc::PrepareTrace() {
  if (!TracePrepared) {
    TTracePreparation prepare(CalcData, ShiftTime);
    for (size_t i = 0; i < CalcData.size(); ++i) prepare.Feed(i);
    prepare.Finish();
    TracePrepared = true;
  }
  CalcCursor = CalcData.end();
  return true;
}
