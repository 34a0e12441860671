// The initialisation and the fixed order of the conversion stages.
#include "context/CalculateProc.h"

bool TCalculateProc::Init() {
  if (!DataClear()) return false;
  return EnvRead();
}

bool TCalculateProc::Init(const std::string& outFileName) {
  OutFileName = outFileName;
  return Init();
}

int TCalculateProc::CalculateProcess() {
  // Passes 1 and 2 and the T1/T2 setting take one walk over the trace, which
  // the pattern reader took as it built the trace.
  bool ok = PrepareTrace() && Calculate_progress3();
  if (!ok) {
    Failure = kCalculationFailed;
    ReportError("%s", CalcError.empty() ? "calculation stopped" : CalcError.c_str());
    return -1;
  }
  DispCalculateData();
  // A result file that could not be written is a failed run: the user must
  // not take an old or missing file for this run's result.
  if (WriteAllCalculateData() != 1) {
    Failure = kOutputFailed;
    return -1;
  }
  WarnStretches();
  return 1;
}
