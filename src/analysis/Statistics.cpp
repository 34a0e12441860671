#include "analysis/Statistics.h"

#include "base/Escape.h"
#include "base/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const double kPi = 3.14159265358979323846;
const long long kBehindCents = 200;
const int kMaxGearTimed = 100;  // the most gears a vehicle specification may give

// Positive engine power of a row, W.
double PositivePower(const stResultRow& r) {
  if (r.TeNegative || !(r.Te > 0)) return 0;
  return r.Te * 2 * kPi * r.Ne / 60;
}

}  // namespace

std::vector<double> RowWeights(const std::vector<stResultRow>& rows) {
  std::vector<double> w(rows.size(), 0.0);
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    double half = (rows[i + 1].Seconds - rows[i].Seconds) / 2;
    w[i] += half;
    w[i + 1] += half;
  }
  return w;
}

namespace {

// The changes of driving gear: from one gear to another while moving, also
// through neutral while rolling; standing still ends a sequence, so moving
// off is no change.
void CountShifts(const std::vector<stResultRow>& rows, stReportStats& s) {
  int last = 0;  // the last driving gear since the vehicle last stood
  for (const stResultRow& r : rows) {
    if (r.Vreal == 0) {
      last = 0;
      continue;
    }
    if (r.Gear == 0) continue;
    if (last != 0 && r.Gear != last) {
      ++s.Shifts;
      if (r.Gear > last) {
        ++s.Upshifts;
      } else {
        ++s.Downshifts;
      }
    }
    last = r.Gear;
  }
}

}  // namespace

stReportStats ComputeStatistics(const std::vector<stResultRow>& rows, int gearCount, double nex) {
  stReportStats s;
  s.GearTime.assign(std::max(gearCount, 0) + 1, 0.0);
  if (rows.empty()) return s;
  const std::vector<double> w = RowWeights(rows);
  s.Duration = rows.back().Seconds - rows.front().Seconds;

  long long largest = 0;
  double neTime = 0, idleTime = 0, movingTime = 0;
  bool moving = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const stResultRow& r = rows[i];
    if (i + 1 < rows.size()) {
      const stResultRow& n = rows[i + 1];
      double dt = n.Seconds - r.Seconds;
      s.TargetDistance += (r.Vtarget + n.Vtarget) / 2 * dt / 3600;
      s.ReachedDistance += (r.Vreal + n.Vreal) / 2 * dt / 3600;
      s.PositiveWork += (PositivePower(r) + PositivePower(n)) / 2 * dt / 3.6e6;
      if (dt > 0) {
        double a = (n.Vreal - r.Vreal) / 3.6 / dt;
        s.MaxAcceleration = std::max(s.MaxAcceleration, a);
        s.MaxDeceleration = std::max(s.MaxDeceleration, -a);
      }
    }
    long long gap = SpeedCents(r.Vtarget) - SpeedCents(r.Vreal);
    if (gap > largest) {
      largest = gap;
      s.MaxShortfallTime = r.Time;
    }
    if (gap > kBehindCents) s.BehindTime += w[i];
    if (!r.TnormNegative && r.Tnorm >= kFullLoadPercent) s.FullLoadTime += w[i];
    if (!r.NnormNegative && r.Nnorm >= 100) s.AtOrAboveNrateTime += w[i];
    if (r.TeNegative) s.BrakingTime += w[i];
    if (r.Gear == 0) idleTime += w[i];
    if (r.Vreal == 0) {
      s.StandingTime += w[i];
      if (moving) ++s.Stops;
      moving = false;
    } else {
      movingTime += w[i];
      moving = true;
      if (r.Gear == 0) s.RollingNeutralTime += w[i];
    }
    // A pattern may give any gear at standstill; a gear beyond any vehicle's
    // gets no time of its own.
    if (r.Gear >= 0 && r.Gear <= kMaxGearTimed) {
      if (static_cast<size_t>(r.Gear) >= s.GearTime.size()) s.GearTime.resize(r.Gear + 1, 0.0);
      s.GearTime[r.Gear] += w[i];
    }
    neTime += r.Ne * w[i];
    s.MaxNe = i == 0 ? r.Ne : std::max(s.MaxNe, r.Ne);
    s.MaxSpeed = i == 0 ? r.Vreal : std::max(s.MaxSpeed, r.Vreal);
    if (!r.TeNegative) s.MaxTorque = std::max(s.MaxTorque, r.Te);
    s.MaxPositivePower = std::max(s.MaxPositivePower, PositivePower(r) / 1000);
  }
  CountShifts(rows, s);
  s.MaxShortfall = static_cast<double>(largest) / 100;
  if (s.TargetDistance > 0) {
    s.DistanceDiff = (s.ReachedDistance - s.TargetDistance) / s.TargetDistance * 100;
  }
  if (s.Duration > 0) {
    s.IdleShare = idleTime / s.Duration * 100;
    s.StandingShare = s.StandingTime / s.Duration * 100;
    s.MeanNe = neTime / s.Duration;
    s.MeanSpeed = s.ReachedDistance / (s.Duration / 3600);
    s.MeanPositivePower = s.PositiveWork / (s.Duration / 3600);
  } else {
    s.IdleShare = rows.front().Gear == 0 ? 100 : 0;
    s.StandingShare = rows.front().Vreal == 0 ? 100 : 0;
    s.MeanNe = rows.front().Ne;
    s.MeanSpeed = rows.front().Vreal;
    s.MeanPositivePower = PositivePower(rows.front()) / 1000;
  }
  if (movingTime > 0) s.MeanDrivingSpeed = s.ReachedDistance / (movingTime / 3600);
  if (s.ReachedDistance > 0) s.WorkPerKm = s.PositiveWork / s.ReachedDistance;
  std::vector<stFollowPoint> points = FollowPoints(rows);
  s.Stretches = FindFollowStretches(points);
  s.StretchShare = FollowShare(s.Stretches, points);
  s.Overspeed = FindOverspeedStretches(points, nex);
  for (const stOverspeedStretch& x : s.Overspeed) s.OverspeedLines += x.Last - x.First + 1;
  return s;
}

std::vector<std::pair<std::string, std::string>> StatisticsTable(const stReportStats& s) {
  std::vector<std::pair<std::string, std::string>> t;
  t.push_back({"Duration", Format("%.0f s", s.Duration)});
  t.push_back({"Distance of the target speed", Format("%.3f km", s.TargetDistance)});
  t.push_back({"Distance of the reached speed",
               Format("%.3f km", s.ReachedDistance) + " (" + Format("%+.2f %%", s.DistanceDiff) + ")"});
  t.push_back({"Speed, mean and maximum",
               Format("%.1f", s.MeanSpeed) + " and " + Format("%.1f km/h", s.MaxSpeed)});
  t.push_back({"Speed while moving, mean", Format("%.1f km/h", s.MeanDrivingSpeed)});
  t.push_back({"Acceleration, largest and deceleration",
               Format("%.2f", s.MaxAcceleration) + " and " + Format("%.2f m/s\u00b2", s.MaxDeceleration)});
  t.push_back({"Largest speed shortfall",
               s.MaxShortfallTime < 0
                   ? std::string("none")
                   : Format("%.2f km/h", s.MaxShortfall) + " at " + Format("%.0f s", s.MaxShortfallTime)});
  t.push_back({"Behind the target by more than 2 km/h", Format("%.1f s", s.BehindTime)});
  t.push_back({"Standing", Format("%.1f s", s.StandingTime) + " (" +
                               Format("%.1f %%", s.StandingShare) + "), " +
                               std::to_string(s.Stops) + (s.Stops == 1 ? " stop" : " stops")});
  t.push_back({"Neutral (standing and rolling)", Format("%.1f %%", s.IdleShare)});
  t.push_back({"Rolling in neutral", Format("%.1f s", s.RollingNeutralTime)});
  t.push_back({"Positive engine work", Format("%.3f kWh", s.PositiveWork) + " (" +
                                           Format("%.3f kWh/km", s.WorkPerKm) + ")"});
  t.push_back({"Positive power, mean and maximum",
               Format("%.1f", s.MeanPositivePower) + " and " + Format("%.1f kW", s.MaxPositivePower)});
  t.push_back({"Torque, maximum", Format("%.1f N\u00b7m", s.MaxTorque)});
  t.push_back({"At full load (T_norm >= 99.5 %)", Format("%.1f s", s.FullLoadTime)});
  t.push_back({"At or above Nrate (N_norm >= 100 %)", Format("%.1f s", s.AtOrAboveNrateTime)});
  t.push_back({"Engine braking (torque M)", Format("%.1f s", s.BrakingTime)});
  t.push_back({"Gear changes (up, down)", std::to_string(s.Shifts) + " (" +
                                              std::to_string(s.Upshifts) + ", " +
                                              std::to_string(s.Downshifts) + ")"});
  t.push_back({"Engine speed, mean", Format("%.0f rpm", s.MeanNe)});
  t.push_back({"Engine speed, maximum", Format("%.1f rpm", s.MaxNe)});
  int covered = 0;
  for (const stFollowStretch& x : s.Stretches) covered += x.Duration();
  t.push_back({"More than 10 km/h behind for more than 10 s",
               s.Stretches.empty()
                   ? std::string("never")
                   : Format("%.0f", static_cast<double>(s.Stretches.size())) +
                         (s.Stretches.size() == 1 ? " stretch, " : " stretches, ") +
                         Format("%.0f s", covered) + " (" + Format("%.1f %%", s.StretchShare) + ")"});
  double highest = 0;
  for (const stOverspeedStretch& x : s.Overspeed) highest = std::max(highest, x.MaxNe);
  t.push_back({"Engine speed above Nex",
               s.Overspeed.empty()
                   ? std::string("never")
                   : std::to_string(s.OverspeedLines) +
                         (s.OverspeedLines == 1 ? " line" : " lines") + ", up to " +
                         Format("%.1f rpm", highest)});
  return t;
}

std::string StatisticsText(const stReportStats& s) {
  std::vector<std::pair<std::string, std::string>> t = StatisticsTable(s);
  size_t width = 0;
  for (const auto& row : t) width = std::max(width, row.first.size());
  std::string out;
  for (const auto& row : t) {
    out += row.first + std::string(width + 2 - row.first.size(), ' ') + row.second + "\n";
  }
  for (const stFollowStretch& x : s.Stretches) {
    out += "  " + Format("%.0f", x.Start) + " s to " + Format("%.0f s", x.End) + ": largest shortfall " +
           Format("%.2f km/h", x.MaxShortfall) + " at " + Format("%.0f s", x.MaxShortfallTime) +
           (x.Gears.size() > 1 ? ", gears " : ", gear ") + GearList(x.Gears) + "\n";
  }
  for (const stOverspeedStretch& x : s.Overspeed) {
    out += "  " + std::to_string(x.Start) + " s to " + std::to_string(x.End) +
           " s: engine speed above Nex, largest " + Format("%.1f rpm", x.MaxNe) + " at " +
           std::to_string(x.MaxNeTime) + " s" + (x.Gears.size() > 1 ? ", gears " : ", gear ") +
           GearList(x.Gears) + "\n";
  }
  return out;
}

std::string StatisticsCsvHeader() {
  return "folder,result_file,vehicle_file,curve_file," + StatisticsCsvColumns();
}

std::string StatisticsCsvColumns() {
  return "duration_s,target_distance_km,reached_distance_km,distance_difference_pct,"
         "max_shortfall_kmh,max_shortfall_time_s,behind_over_2kmh_s,positive_work_kwh,"
         "full_load_s,shifts,upshifts,downshifts,neutral_share_pct,mean_engine_speed_rpm,"
         "max_engine_speed_rpm,far_behind_stretches,far_behind_s,far_behind_pct,"
         "over_nex_stretches,over_nex_lines,standing_s,standing_share_pct,stops,"
         "rolling_neutral_s,braking_s,mean_speed_kmh,max_speed_kmh,mean_driving_speed_kmh,"
         "mean_positive_power_kw,max_positive_power_kw,max_torque_nm,positive_work_per_km_kwh,"
         "at_or_above_nrate_s,max_acceleration_ms2,max_deceleration_ms2,gear_times_s";
}

std::string StatisticsCsvRow(const std::string& folder, const std::string& resultFile,
                             const std::string& vehicleFile, const std::string& curveFile,
                             const stReportStats& s) {
  return CsvField(folder) + "," + CsvField(resultFile) + "," + CsvField(vehicleFile) + "," +
         CsvField(curveFile) + "," + StatisticsCsvValues(s);
}

std::string StatisticsCsvValues(const stReportStats& s) {
  int covered = 0;
  for (const stFollowStretch& x : s.Stretches) covered += x.Duration();
  std::string row;
  bool first = true;
  auto add = [&row, &first](const std::string& v) {
    if (!first) row += ",";
    first = false;
    row += v;
  };
  add(Format("%.0f", s.Duration));
  add(Format("%.4f", s.TargetDistance));
  add(Format("%.4f", s.ReachedDistance));
  add(Format("%.3f", s.DistanceDiff));
  add(Format("%.2f", s.MaxShortfall));
  add(s.MaxShortfallTime < 0 ? std::string() : Format("%.0f", s.MaxShortfallTime));
  add(Format("%.1f", s.BehindTime));
  add(Format("%.4f", s.PositiveWork));
  add(Format("%.1f", s.FullLoadTime));
  add(std::to_string(s.Shifts));
  add(std::to_string(s.Upshifts));
  add(std::to_string(s.Downshifts));
  add(Format("%.2f", s.IdleShare));
  add(Format("%.1f", s.MeanNe));
  add(Format("%.1f", s.MaxNe));
  add(Format("%.0f", static_cast<double>(s.Stretches.size())));
  add(Format("%.0f", covered));
  add(Format("%.2f", s.StretchShare));
  add(std::to_string(s.Overspeed.size()));
  add(std::to_string(s.OverspeedLines));
  add(Format("%.1f", s.StandingTime));
  add(Format("%.2f", s.StandingShare));
  add(std::to_string(s.Stops));
  add(Format("%.1f", s.RollingNeutralTime));
  add(Format("%.1f", s.BrakingTime));
  add(Format("%.2f", s.MeanSpeed));
  add(Format("%.2f", s.MaxSpeed));
  add(Format("%.2f", s.MeanDrivingSpeed));
  add(Format("%.2f", s.MeanPositivePower));
  add(Format("%.2f", s.MaxPositivePower));
  add(Format("%.1f", s.MaxTorque));
  add(Format("%.4f", s.WorkPerKm));
  add(Format("%.1f", s.AtOrAboveNrateTime));
  add(Format("%.3f", s.MaxAcceleration));
  add(Format("%.3f", s.MaxDeceleration));
  std::string times;
  for (size_t g = 0; g < s.GearTime.size(); ++g) {
    times += (times.empty() ? "" : " ") + (g == 0 ? std::string("N") : std::to_string(g)) + ":" +
             Format("%.1f", s.GearTime[g]);
  }
  add(times);
  return row;
}
