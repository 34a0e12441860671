#include "analysis/BenchCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/FollowStretches.h"
#include "base/Format.h"

namespace {

// How far a printed engine speed or torque may lie from the value it was
// printed from (0.1 with the two-stage rounding of the result file).
const double kTenthSlack = 0.051;
// Stretches named one by one before "and N more".
const size_t kListedStretches = 3;

std::string Seconds(int t) { return std::to_string(t) + " s"; }

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "12 s to 15 s, 20 s to 22 s and 2 more" for runs of times.
std::string StretchList(const std::vector<std::pair<int, int>>& runs) {
  std::string text;
  for (size_t i = 0; i < runs.size() && i < kListedStretches; ++i) {
    if (i > 0) text += ", ";
    text += runs[i].first == runs[i].second
                ? "at " + Seconds(runs[i].first)
                : Seconds(runs[i].first) + " to " + Seconds(runs[i].second);
  }
  if (runs.size() > kListedStretches) {
    text += " and " + std::to_string(runs.size() - kListedStretches) + " more";
  }
  return text;
}

// "; 4 lines above Nex in 1 stretch: 12 s to 15 s", or "" for a single
// line, whose time the text names already.
std::string Spread(size_t lines, const char* what, const std::vector<std::pair<int, int>>& runs) {
  if (lines <= 1) return "";
  return "; " + Plural(lines, "line", "lines") + " " + what + " in " +
         Plural(runs.size(), "stretch", "stretches") + ": " + StretchList(runs);
}

// A share of the cycle's duration, "(4.4 % of the cycle)".
std::string Share(double seconds, double duration) {
  if (!(duration > 0)) return "";
  return " (" + Format("%.1f", seconds / duration * 100) + " % of the cycle)";
}

stCheckLine Line(const char* key, const char* title) {
  stCheckLine line;
  line.Key = key;
  line.Title = title;
  return line;
}

void SetValue(stCheckLine& line, double value, const char* unit) {
  line.HasValue = true;
  line.Value = value;
  line.Unit = unit;
}

void SetLimit(stCheckLine& line, double limit, const std::string& text) {
  line.HasLimit = true;
  line.Limit = limit;
  line.LimitText = text;
}

stCheckLine SpeedAboveNex(const std::vector<stResultRow>& rows, const stVehicle& v,
                          const stReportStats& stats) {
  stCheckLine line = Line("speed_above_nex", "engine speed above Nex");
  SetLimit(line, v.Nex, "Nex " + Format("%g", v.Nex) + " rpm");
  if (stats.Overspeed.empty()) {
    size_t top = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
      if (rows[i].Ne > rows[top].Ne) top = i;
    }
    SetValue(line, rows[top].Ne, "rpm");
    line.Time = rows[top].Time;
    line.ValueText = "never; highest " + Format("%.1f", rows[top].Ne) + " rpm";
    line.Where = "at " + Seconds(line.Time);
    return line;
  }
  line.Status = kCheckError;
  const stOverspeedStretch* top = &stats.Overspeed.front();
  std::vector<std::pair<int, int>> runs;
  for (const stOverspeedStretch& s : stats.Overspeed) {
    if (s.MaxNe > top->MaxNe) top = &s;
    runs.push_back({s.Start, s.End});
  }
  SetValue(line, top->MaxNe, "rpm");
  line.Time = top->MaxNeTime;
  line.ValueText = Format("%.1f", top->MaxNe) + " rpm";
  line.Where = "at " + Seconds(line.Time) + Spread(stats.OverspeedLines, "above Nex", runs);
  return line;
}

// In gear with the engine below idle.
bool BelowNidleInGear(const stResultRow& r, const stVehicle& v) {
  return r.Gear > 0 && r.Ne < v.Nidle;
}

stCheckLine SpeedBelowNidle(const std::vector<stResultRow>& rows, const stVehicle& v) {
  stCheckLine line = Line("speed_below_nidle", "engine speed below Nidle in gear");
  SetLimit(line, v.Nidle, "Nidle " + Format("%g", v.Nidle) + " rpm");
  const stResultRow* low = nullptr;
  size_t below = 0;
  std::vector<std::pair<int, int>> runs;
  bool inRun = false;
  for (const stResultRow& r : rows) {
    const bool under = BelowNidleInGear(r, v);
    if (under) {
      ++below;
      if (inRun) {
        runs.back().second = r.Time;
      } else {
        runs.push_back({r.Time, r.Time});
      }
    }
    inRun = under;
    if (r.Gear > 0 && (low == nullptr || r.Ne < low->Ne)) low = &r;
  }
  if (low == nullptr) {
    line.ValueText = "no line in gear";
    return line;
  }
  SetValue(line, low->Ne, "rpm");
  line.Time = low->Time;
  if (below == 0) {
    line.ValueText = "never; lowest in gear " + Format("%.1f", low->Ne) + " rpm";
    line.Where = "at " + Seconds(low->Time);
    return line;
  }
  line.Status = kCheckWarn;
  line.ValueText = Format("%.1f", low->Ne) + " rpm in gear " + std::to_string(low->Gear);
  line.Where = "at " + Seconds(low->Time) + Spread(below, "below Nidle", runs);
  return line;
}

// At or above Nrate as the statistics count it: N_norm of 100 % or more.
bool AtOrAboveNrate(const stResultRow& r) { return !r.NnormNegative && r.Nnorm >= 100; }

stCheckLine TimeAtOrAboveNrate(const std::vector<stResultRow>& rows, const stVehicle& v,
                               const std::vector<double>& weights, double duration) {
  stCheckLine line = Line("time_at_or_above_nrate", "time at or above Nrate");
  line.LimitText = "none; Nrate " + Format("%g", v.MaxNe) + " rpm to Nex " + Format("%g", v.Nex) +
                   " rpm is the governor's range";
  double seconds = 0;
  size_t count = 0;
  int runStart = 0, bestStart = -1, bestEnd = -1;
  bool inRun = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool above = AtOrAboveNrate(rows[i]);
    if (above) {
      seconds += weights[i];
      ++count;
      if (!inRun) runStart = rows[i].Time;
      if (bestStart < 0 || rows[i].Time - runStart > bestEnd - bestStart) {
        bestStart = runStart;
        bestEnd = rows[i].Time;
      }
    }
    inRun = above;
  }
  SetValue(line, seconds, "s");
  line.ValueText = Format("%.1f", seconds) + " s" + Share(seconds, duration) + ", " +
                   Plural(count, "line", "lines");
  if (bestStart >= 0) {
    line.Time = bestStart;
    line.Where = "longest " + (bestStart == bestEnd ? "at " + Seconds(bestStart)
                                                    : Seconds(bestStart) + " to " +
                                                          Seconds(bestEnd));
  }
  return line;
}

// The highest full-load torque within the print rounding of an engine
// speed: the curve is straight between its points, so the ends of the
// interval and the points inside it are enough.
double FullLoadNear(const stCurve& c, double ne) {
  double full = std::max(c.FullLoad(ne - kTenthSlack), c.FullLoad(ne + kTenthSlack));
  for (const MAX_TORQUE& p : c.Points) {
    if (p.Ne > ne - kTenthSlack && p.Ne < ne + kTenthSlack) full = std::max(full, c.FullLoad(p.Ne));
  }
  return full;
}

// A torque above the full-load torque at its engine speed by more than the
// printing of both can explain. The full load at the lower end of the
// engine speed's interval is one of the values FullLoadNear takes the
// largest of: a torque not above it (most lines) is not above that either.
bool AboveFullLoad(const stResultRow& r, const stCurve& curve) {
  if (r.TeNegative) return false;
  if (r.Te <= curve.FullLoad(r.Ne - kTenthSlack) + kTenthSlack) return false;
  return r.Te > FullLoadNear(curve, r.Ne) + kTenthSlack;
}

stCheckLine TorqueAboveFullLoad(const std::vector<stResultRow>& rows, const stCurve& curve) {
  stCheckLine line = Line("torque_above_full_load", "torque above full load");
  SetLimit(line, 0, "the full-load torque at the engine speed (print rounding allowed)");
  // The line with the largest excess over full load, among the offending
  // lines when there are any.
  const stResultRow* worst = nullptr;
  const stResultRow* worstOver = nullptr;
  double worstExcess = 0, overExcess = 0;
  size_t above = 0;
  std::vector<std::pair<int, int>> runs;
  bool inRun = false;
  for (const stResultRow& r : rows) {
    if (r.TeNegative) {
      inRun = false;
      continue;
    }
    const double excess = r.Te - curve.FullLoad(r.Ne);
    if (worst == nullptr || excess > worstExcess) {
      worst = &r;
      worstExcess = excess;
    }
    const bool over = AboveFullLoad(r, curve);
    if (over) {
      ++above;
      if (inRun) {
        runs.back().second = r.Time;
      } else {
        runs.push_back({r.Time, r.Time});
      }
      if (worstOver == nullptr || excess > overExcess) {
        worstOver = &r;
        overExcess = excess;
      }
    }
    inRun = over;
  }
  if (worstOver != nullptr) {
    worst = worstOver;
    worstExcess = overExcess;
  }
  const double worstFull = worst == nullptr ? 0 : curve.FullLoad(worst->Ne);
  if (worst == nullptr) {
    line.ValueText = "every line motoring (M)";
    return line;
  }
  SetValue(line, worstExcess, "N\u00b7m");
  line.Time = worst->Time;
  const std::string point = Format("%.1f", worst->Te) + " N\u00b7m at " + Format("%.1f", worst->Ne) +
                            " rpm, full load " + Format("%.1f", worstFull) + " N\u00b7m";
  if (above == 0) {
    line.ValueText = worstExcess > 0 ? "never; closest " + Format("%.1f", worstExcess) +
                                           " N\u00b7m above (print rounding): " + point
                                     : "never; closest " + Format("%.1f", -worstExcess) +
                                           " N\u00b7m below: " + point;
    line.Where = "at " + Seconds(worst->Time);
    return line;
  }
  line.Status = kCheckError;
  line.ValueText = Format("%.1f", worstExcess) + " N\u00b7m above: " + point;
  line.Where = "at " + Seconds(worst->Time) + Spread(above, "above full load", runs);
  return line;
}

stCheckLine TimeGrid(const std::vector<stResultRow>& rows) {
  stCheckLine line = Line("time_grid", "time grid");
  SetLimit(line, 0, "every step 1 s");
  size_t same = 0, gaps = 0;
  int firstSame = -1, largestGap = 0, gapAt = -1, firstOff = -1;
  for (size_t i = 1; i < rows.size(); ++i) {
    const int step = rows[i].Time - rows[i - 1].Time;
    if (step == 1) continue;
    if (firstOff < 0) firstOff = rows[i - 1].Time;
    if (step == 0) {
      if (same++ == 0) firstSame = rows[i].Time;
    } else {
      ++gaps;
      if (step > largestGap) {
        largestGap = step;
        gapAt = rows[i - 1].Time;
      }
    }
  }
  SetValue(line, static_cast<double>(same + gaps), "steps");
  const std::string span = Plural(rows.size(), "line", "lines") + " from " +
                           Seconds(rows.front().Time) + " to " + Seconds(rows.back().Time);
  if (same + gaps == 0) {
    line.ValueText = span + ", every step 1 s";
    return line;
  }
  line.Status = kCheckWarn;
  line.Time = firstOff;
  std::string text;
  if (same > 0) {
    text = Plural(same, "line repeats", "lines repeat") + " the second of the line above";
  }
  if (gaps > 0) {
    if (!text.empty()) text += ", ";
    text += Plural(gaps, "gap", "gaps") + " (longest " + std::to_string(largestGap) + " s)";
  }
  line.ValueText = text + "; " + span;
  std::string where;
  if (same > 0) where = "first repeat at " + Seconds(firstSame);
  if (gaps > 0) {
    if (!where.empty()) where += ", ";
    where += "longest gap " + Seconds(gapAt) + " to " + Seconds(gapAt + largestGap);
  }
  line.Where = where;
  return line;
}

// A trace time: whole seconds as "12 s", others to the millisecond.
std::string TraceTime(double t) {
  if (t == std::floor(t) && std::fabs(t) < 1e9) return Seconds(static_cast<int>(t));
  std::string text = Format("%.3f", t);
  while (text.back() == '0') text.pop_back();
  return text + " s";
}

// The change per second of value from line a to the next line b, over
// their step of trace time; false when they are no step of time.
bool RampRate(const stResultRow& a, const stResultRow& b, double (*value)(const stResultRow&),
              double& rate) {
  const double step = b.Seconds - a.Seconds;
  if (!(step > 0)) return false;
  rate = std::fabs(value(b) - value(a)) / step;
  return true;
}

// The largest change per second of value between consecutive lines, over
// their step of trace time, against limit.
stCheckLine Ramp(const std::vector<stResultRow>& rows, const char* key, const char* title,
                 double (*value)(const stResultRow&), const char* unit, double limit,
                 const char* optionName) {
  stCheckLine line = Line(key, title);
  const std::string perSecond = std::string(unit) + "/s";
  SetLimit(line, limit, Format("%g", limit) + " " + perSecond + " (" + optionName + ")");
  double largest = 0;
  size_t at = 0, over = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    double rate;
    if (!RampRate(rows[i - 1], rows[i], value, rate)) continue;
    if (rate > limit) ++over;
    if (at == 0 || rate > largest) {
      largest = rate;
      at = i;
    }
  }
  SetValue(line, largest, "");
  line.Unit = perSecond;
  line.ValueText = Format("%.1f", largest) + " " + perSecond;
  if (at == 0) {
    line.ValueText += " (no step of time)";
    return line;
  }
  const stResultRow& a = rows[at - 1];
  const stResultRow& b = rows[at];
  line.Time = a.Time;
  auto shown = [&](const stResultRow& r) {
    if (std::string(key) == "torque_ramp" && r.TeNegative) return std::string("M");
    return Format("%.1f", value(r));
  };
  line.Where = TraceTime(a.Seconds) + " to " + TraceTime(b.Seconds) + " (" + shown(a) + " to " +
               shown(b) + " " + unit + ")";
  if (over > 0) {
    line.Status = kCheckWarn;
    line.Where += "; " + Plural(over, "step", "steps") + " above the limit";
  }
  return line;
}

double EngineSpeedOf(const stResultRow& r) { return r.Ne; }
double TorqueOf(const stResultRow& r) { return r.TeNegative ? 0 : r.Te; }

stCheckLine FarBehind(const stReportStats& stats) {
  stCheckLine line = Line("far_behind", "far behind the target");
  SetLimit(line, 0, "never more than 10 km/h behind for more than 10 s");
  int covered = 0;
  std::vector<std::pair<int, int>> runs;
  for (const stFollowStretch& s : stats.Stretches) {
    covered += s.Duration();
    runs.push_back({s.Start, s.End});
  }
  SetValue(line, covered, "s");
  if (runs.empty()) {
    line.ValueText = "never";
    return line;
  }
  line.Status = kCheckWarn;
  line.Time = runs.front().first;
  line.ValueText = Plural(runs.size(), "stretch", "stretches") + ", " + std::to_string(covered) +
                   " s (" + Format("%.1f", stats.StretchShare) + " % of the cycle)";
  line.Where = StretchList(runs);
  return line;
}

// A count of lines with the time they stand for.
stCheckLine Points(const std::vector<stResultRow>& rows, const std::vector<double>& weights,
                   double duration, const char* key, const char* title, const char* what,
                   bool (*test)(const stResultRow&)) {
  stCheckLine line = Line(key, title);
  line.LimitText = "none; for the bench's validation";
  size_t count = 0;
  double seconds = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!test(rows[i])) continue;
    if (count++ == 0) line.Time = rows[i].Time;
    seconds += weights[i];
  }
  SetValue(line, static_cast<double>(count), "lines");
  line.ValueText = Plural(count, "line", "lines") + ", " + Format("%.1f", seconds) + " s" +
                   Share(seconds, duration) + " " + what;
  if (count > 0) line.Where = "first at " + Seconds(line.Time);
  return line;
}

bool Idle(const stResultRow& r) { return r.Gear == 0; }
bool Motoring(const stResultRow& r) { return r.TeNegative; }
bool AtFullLoad(const stResultRow& r) { return !r.TnormNegative && r.Tnorm >= kFullLoadPercent; }

}  // namespace

const char* CheckStatusName(TCheckStatus status) {
  switch (status) {
    case kCheckOk: return "ok";
    case kCheckWarn: return "warn";
    case kCheckError: return "error";
  }
  return "error";
}

size_t stBenchCheck::Count(TCheckStatus status) const {
  size_t n = 0;
  for (const stCheckLine& line : Lines) n += line.Status == status ? 1 : 0;
  return n;
}

stBenchCheck CheckForBench(const std::vector<stResultRow>& rows, const stVehicle& vehicle,
                           const stCurve& curve, const stReportStats& stats,
                           const stBenchLimits& limits) {
  stBenchCheck check;
  if (rows.empty()) return check;
  const std::vector<double> weights = RowWeights(rows);
  const double duration = rows.back().Seconds - rows.front().Seconds;
  std::vector<stCheckLine>& lines = check.Lines;
  lines.push_back(SpeedAboveNex(rows, vehicle, stats));
  lines.push_back(SpeedBelowNidle(rows, vehicle));
  lines.push_back(TimeAtOrAboveNrate(rows, vehicle, weights, duration));
  lines.push_back(TorqueAboveFullLoad(rows, curve));
  lines.push_back(TimeGrid(rows));
  lines.push_back(Ramp(rows, "speed_ramp", "engine-speed ramp", EngineSpeedOf, "rpm",
                       limits.MaxDnPerS, "--max-dn"));
  lines.push_back(Ramp(rows, "torque_ramp", "torque ramp", TorqueOf, "N\u00b7m",
                       limits.MaxDtPerS, "--max-dt"));
  lines.push_back(FarBehind(stats));

  stCheckLine work = Line("cycle_work", "cycle work");
  SetValue(work, stats.PositiveWork, "kWh");
  work.ValueText = Format("%.3f", stats.PositiveWork) + " kWh of positive engine work";
  work.Where = "over " + Seconds(rows.front().Time) + " to " + Seconds(rows.back().Time);
  work.LimitText = "none; for the bench's validation";
  lines.push_back(work);
  lines.push_back(Points(rows, weights, duration, "idle_points", "idle points",
                         "in neutral (Shift 0)", Idle));
  lines.push_back(Points(rows, weights, duration, "motoring_points", "motoring points",
                         "with negative torque (M): the bench drives the engine", Motoring));
  lines.push_back(Points(rows, weights, duration, "full_load_points", "full-load points",
                         "at T_norm of 99.5 % or more", AtFullLoad));
  for (const stCheckLine& line : lines) check.Status = std::max(check.Status, line.Status);
  return check;
}

TCheckStatus BenchCheckStatus(const std::vector<stResultRow>& rows, const stVehicle& vehicle,
                              const stCurve& curve, const stReportStats& stats,
                              const stBenchLimits& limits) {
  if (rows.empty()) return kCheckOk;
  // The errors: above Nex, above full load.
  if (!stats.Overspeed.empty()) return kCheckError;
  for (const stResultRow& r : rows) {
    if (AboveFullLoad(r, curve)) return kCheckError;
  }
  // The warnings: far behind, below Nidle in gear, off the time grid, a
  // ramp above its limit.
  if (!stats.Stretches.empty()) return kCheckWarn;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (BelowNidleInGear(rows[i], vehicle)) return kCheckWarn;
    if (i == 0) continue;
    if (rows[i].Time - rows[i - 1].Time != 1) return kCheckWarn;
    double rate;
    if (RampRate(rows[i - 1], rows[i], EngineSpeedOf, rate) && rate > limits.MaxDnPerS) {
      return kCheckWarn;
    }
    if (RampRate(rows[i - 1], rows[i], TorqueOf, rate) && rate > limits.MaxDtPerS) {
      return kCheckWarn;
    }
  }
  return kCheckOk;
}

std::vector<std::string> BenchCheckText(const stBenchCheck& check) {
  size_t width = 0;
  for (const stCheckLine& line : check.Lines) width = std::max(width, line.Title.size());
  std::vector<std::string> text;
  for (const stCheckLine& line : check.Lines) {
    std::string s = CheckStatusName(line.Status);
    s += std::string(7 - s.size(), ' ') + line.Title + std::string(width + 2 - line.Title.size(), ' ');
    s += line.ValueText;
    if (!line.Where.empty()) s += ", " + line.Where;
    s += "; limit: " + line.LimitText;
    text.push_back(s);
  }
  return text;
}

std::string BenchCheckSummary(const stBenchCheck& check) {
  const size_t errors = check.Count(kCheckError), warnings = check.Count(kCheckWarn);
  std::string s = CheckStatusName(check.Status);
  if (errors + warnings == 0) return s + ": all " + std::to_string(check.Lines.size()) + " checks";
  s += ": ";
  if (errors > 0) s += Plural(errors, "error", "errors");
  if (errors > 0 && warnings > 0) s += ", ";
  if (warnings > 0) s += Plural(warnings, "warning", "warnings");
  return s;
}

std::vector<const stCheckLine*> WorstFirst(const stBenchCheck& check) {
  std::vector<const stCheckLine*> order;
  for (int status = kCheckError; status >= kCheckOk; --status) {
    for (const stCheckLine& line : check.Lines) {
      if (line.Status == status) order.push_back(&line);
    }
  }
  return order;
}
