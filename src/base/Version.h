// ReportD's own version, printed by --version and named in every report
// and check, so that a report can be traced to the program that made it.
// It changes whenever the report's content or the check's verdicts change.
#ifndef CONVERTD_BASE_VERSION_H_
#define CONVERTD_BASE_VERSION_H_

const char kReportDVersion[] = "1.1";

#endif  // CONVERTD_BASE_VERSION_H_
