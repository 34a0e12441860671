// The bench-readiness check of a converted cycle: before a result file goes
// onto an engine test bench as its set-point cycle, is every point inside
// the engine's limits, is the time grid regular, can the bench follow its
// ramps, does the vehicle follow its target, and what does the bench's
// validation need to know (work, idle, motoring and full-load points).
//
// The check is a pure function of the result rows, the vehicle, their
// statistics and the limits, so that ReportD and the batch mode give the
// same verdicts. Values are compared as the result file prints them.
#ifndef CONVERTD_ANALYSIS_BENCHCHECK_H_
#define CONVERTD_ANALYSIS_BENCHCHECK_H_

#include <string>
#include <vector>

#include "analysis/Statistics.h"
#include "model/Curve.h"
#include "model/Vehicle.h"
#include "output/ResultRow.h"

// The verdict of one check line and of a whole check, ordered by severity;
// the value is ReportD's exit status for it.
enum TCheckStatus { kCheckOk = 0, kCheckWarn = 1, kCheckError = 2 };

// "ok", "warn" or "error".
const char* CheckStatusName(TCheckStatus status);

// The ramps a dynamic test bench is taken to follow, per second of the
// cycle. The defaults are explained in docs/reportd.md.
const double kDefaultMaxDnPerS = 2000;  // rpm/s
const double kDefaultMaxDtPerS = 2000;  // N·m/s

struct stBenchLimits {
  double MaxDnPerS = kDefaultMaxDnPerS;  // largest engine-speed change, rpm/s
  double MaxDtPerS = kDefaultMaxDtPerS;  // largest torque change, N·m/s
};

struct stCheckLine {
  std::string Key;      // stable name for scripts: "speed_above_nex", ...
  std::string Title;    // what is checked: "engine speed above Nex"
  TCheckStatus Status = kCheckOk;
  bool HasValue = false;
  double Value = 0;     // the value checked, in Unit
  std::string Unit;     // "rpm", "s", "kWh", "lines", ...
  std::string ValueText;  // the value in words, with its unit: "4860.9 rpm"
  int Time = -1;        // s, the line the value belongs to; -1 for none
  std::string Where;    // where in the cycle, in words: "at 12 s; 4 lines ..."
  bool HasLimit = false;
  double Limit = 0;     // in Unit
  std::string LimitText;  // "Nex 2700 rpm"; says so when there is none
};

struct stBenchCheck {
  std::vector<stCheckLine> Lines;  // in a fixed order, one per check
  TCheckStatus Status = kCheckOk;  // the worst of the lines

  size_t Count(TCheckStatus status) const;
};

// Checks the rows of a result file (at least one, times not decreasing, as
// ReadResultFile gives them, with their trace times set: TraceTimes.h) made
// for vehicle with the full-load curve curve, whose statistics stats are
// (ComputeStatistics with the vehicle's gears and Nex). The lines, in order:
//   speed_above_nex     error: a printed engine speed above Nex (the
//                       overspeed stretches of the statistics)
//   speed_below_nidle   warn: in gear, a printed engine speed below Nidle
//   time_at_or_above_nrate  always ok: the time at N_norm of 100 % or more,
//                       as the statistics count it
//   torque_above_full_load  error: a torque above the full-load torque at
//                       its engine speed by more than the printing of both
//                       can explain (0.05 N·m, and the curve's slope over
//                       0.05 rpm)
//   time_grid           warn: a step other than 1 s between lines (lines of
//                       the same second, gaps)
//   speed_ramp, torque_ramp  warn: a change per second above the limit,
//                       between consecutive lines over their step of trace
//                       time (Seconds: the sub-second steps of a pattern
//                       included; lines of one trace time are no step); M
//                       counts as 0 N·m, so a change into or out of
//                       motoring is a lower bound
//   far_behind          warn: the stretches more than 10 km/h behind the
//                       target for more than 10 s
//   cycle_work          always ok: the positive engine work
//   idle_points, motoring_points, full_load_points  always ok: the lines in
//                       neutral, with negative torque (M), at T_norm of
//                       99.5 % or more, with the time they stand for
stBenchCheck CheckForBench(const std::vector<stResultRow>& rows, const stVehicle& vehicle,
                           const stCurve& curve, const stReportStats& stats,
                           const stBenchLimits& limits);

// The verdict of CheckForBench on the same arguments, its Status, told
// without the lines, their texts and the counts of the checks that cannot
// fail: what the batch summary shows of the check. It stops at the first
// line that decides it.
TCheckStatus BenchCheckStatus(const std::vector<stResultRow>& rows, const stVehicle& vehicle,
                              const stCurve& curve, const stReportStats& stats,
                              const stBenchLimits& limits);

// The lines as console text, one per check without line ends: the status,
// the title, the value and where, and the limit, aligned.
std::vector<std::string> BenchCheckText(const stBenchCheck& check);

// "error: 2 errors, 1 warning", "warn: 1 warning", "ok: all 12 checks".
std::string BenchCheckSummary(const stBenchCheck& check);

// The lines, errors first, then warnings, then the rest, each group in the
// check's order.
std::vector<const stCheckLine*> WorstFirst(const stBenchCheck& check);

#endif  // CONVERTD_ANALYSIS_BENCHCHECK_H_
