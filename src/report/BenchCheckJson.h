// The bench-readiness checks of one or more results as one JSON document,
// for a pipeline that decides whether cycles go onto a bench:
//   {"program": "ReportD", "version": "1.1", "status": "warn", "exit_status": 1,
//    "limits": {"max_dn_rpm_per_s": 2000, "max_dt_nm_per_s": 2000},
//    "results": [{"result": ..., "status": "warn", "checks": [{"check": ...}]}]}
// A result that could not be checked has the status "unusable" and an
// "error" instead of checks. Every text is valid UTF-8.
#ifndef CONVERTD_REPORT_BENCHCHECKJSON_H_
#define CONVERTD_REPORT_BENCHCHECKJSON_H_

#include <string>
#include <vector>

#include "analysis/BenchCheck.h"
#include "base/Escape.h"
#include "report/ReportInfo.h"

struct stCheckedResult {
  std::string Result;   // the result file, as named or found
  bool Usable = false;  // false: Error says why, the rest is empty
  std::string Error;
  stReportInfo Info;
  std::string Vehicle, Curve, Pattern;  // as DATA names them
  double TestMass = 0;  // kg
  stBenchCheck Check;
};

// The status of all results: the worst check, or 3 when one was unusable.
int CheckedExitStatus(const std::vector<stCheckedResult>& results);

std::string BenchCheckJson(const std::vector<stCheckedResult>& results,
                           const stBenchLimits& limits);

#endif  // CONVERTD_REPORT_BENCHCHECKJSON_H_
