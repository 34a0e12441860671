// The bench check on small hand-made rows of the 14 t truck (Nidle 600,
// Nrate 2500, Nex 2700 rpm; full load 700 N·m from 1200 to 1400 rpm, 0.65
// N·m per rpm between 800 and 1000 rpm): what each check counts, where it
// finds it, and where its limits lie.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "TestUtil.h"
#include "analysis/BenchCheck.h"
#include "report/ResultData.h"
#include "report/TraceTimes.h"
#include "report/VehicleData.h"

namespace {

stReportVehicle Truck() {
  stReportVehicle v;
  std::string error;
  EXPECT_TRUE(ReadReportVehicle(std::string(CONVERTD_SOURCE_DIR) + "/tests/data/check/clean", &v,
                                &error))
      << error;
  return v;
}

// A row: time, speeds, engine speed, torque (M for motoring), gear, T_norm.
stResultRow Row(int t, double ne, const char* te = "100.0", int gear = 3, double vt = 30,
                double vr = 30, double tnorm = 50) {
  stResultRow r;
  r.Time = t;
  r.Seconds = t;
  r.Vtarget = vt;
  r.Vreal = vr;
  r.Ne = ne;
  r.TeNegative = std::string(te) == "M";
  r.Te = r.TeNegative ? 0 : std::atof(te);
  r.TnormNegative = r.TeNegative;
  r.Tnorm = r.TeNegative ? 0 : tnorm;
  r.Gear = gear;
  // N_norm as the file prints it for Nidle 600 and Nrate 2500 rpm.
  r.NnormNegative = ne < 600;
  r.Nnorm = r.NnormNegative ? 0 : std::round((ne - 600) / 1900 * 10000) / 100;
  return r;
}

const stCheckLine& Find(const stBenchCheck& check, const std::string& key) {
  for (const stCheckLine& line : check.Lines) {
    if (line.Key == key) return line;
  }
  static stCheckLine none;
  ADD_FAILURE() << "no check " << key;
  return none;
}

// The check of rows; the verdict alone (the batch summary's) is checked to
// be the whole check's every time.
stBenchCheck Check(const std::vector<stResultRow>& rows, stBenchLimits limits = stBenchLimits()) {
  const stReportVehicle v = Truck();
  const stReportStats stats = ComputeStatistics(rows, v.Vehicle.GearNum, v.Vehicle.Nex);
  stBenchCheck check = CheckForBench(rows, v.Vehicle, v.Curve, stats, limits);
  EXPECT_EQ(BenchCheckStatus(rows, v.Vehicle, v.Curve, stats, limits), check.Status);
  return check;
}

TEST(BenchCheck, TimeGridNamesRepeatedSecondsAndGaps) {
  struct Case {
    std::vector<int> times;
    TCheckStatus status;
    double irregular;
    const char* value;
    const char* where;
  } cases[] = {
      {{0, 1, 2, 3}, kCheckOk, 0, "4 lines from 0 s to 3 s, every step 1 s", ""},
      {{0, 1, 1, 2}, kCheckWarn, 1,
       "1 line repeats the second of the line above; 4 lines from 0 s to 2 s",
       "first repeat at 1 s"},
      {{5, 8, 9}, kCheckWarn, 1, "1 gap (longest 3 s); 3 lines from 5 s to 9 s",
       "longest gap 5 s to 8 s"},
      {{0, 0, 1, 6, 7, 9, 9}, kCheckWarn, 4,
       "2 lines repeat the second of the line above, 2 gaps (longest 5 s); 7 lines from 0 s to 9 s",
       "first repeat at 0 s, longest gap 1 s to 6 s"},
  };
  for (const Case& k : cases) {
    std::vector<stResultRow> rows;
    for (int t : k.times) rows.push_back(Row(t, 1200));
    const stBenchCheck check = Check(rows);
    const stCheckLine& grid = Find(check, "time_grid");
    EXPECT_EQ(grid.Status, k.status) << k.value;
    EXPECT_EQ(grid.Value, k.irregular) << k.value;
    EXPECT_EQ(grid.ValueText, k.value);
    EXPECT_EQ(grid.Where, k.where);
  }
}

// A change is divided by its step of trace time; lines of one trace time
// are no step; M counts as 0 N·m.
TEST(BenchCheck, RampsPerSecondOfTheStep) {
  std::vector<stResultRow> rows = {Row(0, 1000, "200.0"), Row(2, 1600, "M"),
                                   Row(2, 1200, "650.0"), Row(3, 1300, "650.0"),
                                   Row(4, 1400, "700.0")};
  stBenchCheck check = Check(rows, {250, 400});
  const stCheckLine& dn = Find(check, "speed_ramp");
  EXPECT_EQ(dn.Status, kCheckWarn);
  EXPECT_DOUBLE_EQ(dn.Value, 300);  // 600 rpm over 2 s; the 400 rpm at 2 s left out
  EXPECT_EQ(dn.Time, 0);
  EXPECT_EQ(dn.Where, "0 s to 2 s (1000.0 to 1600.0 rpm); 1 step above the limit");
  const stCheckLine& dt = Find(check, "torque_ramp");
  EXPECT_EQ(dt.Status, kCheckOk);
  // 200 N·m to M (0) over 2 s; M to 650 N·m at 2 s left out; 650 to 700
  // over 1 s is 50.
  EXPECT_DOUBLE_EQ(dt.Value, 100);
  EXPECT_EQ(dt.Where, "0 s to 2 s (200.0 to M N\u00b7m)");
  EXPECT_EQ(check.Status, kCheckWarn);

  // A pattern point half a second after a grid point: the step is 0.5 s,
  // though both lines print the same second.
  std::vector<stResultRow> half = {Row(14, 1000), Row(14, 1200), Row(15, 1300)};
  half[1].Seconds = 14.5;
  const stBenchCheck halfCheck = Check(half, {250, 400});
  EXPECT_DOUBLE_EQ(Find(halfCheck, "speed_ramp").Value, 400);
  EXPECT_EQ(Find(halfCheck, "speed_ramp").Where,
            "14 s to 14.5 s (1000.0 to 1200.0 rpm); 1 step above the limit");
  EXPECT_EQ(Find(halfCheck, "time_grid").Status, kCheckWarn);

  // Exactly at the limit is within it.
  const stBenchCheck atLimits = Check(rows, {300, 100});
  EXPECT_EQ(Find(atLimits, "speed_ramp").Status, kCheckOk);
  EXPECT_EQ(Find(atLimits, "torque_ramp").Status, kCheckOk);
}

// The converter limits the torque to the full load at the engine speed;
// printed to 0.1, a torque may lie 0.05 N·m above it, plus the curve's
// slope times 0.05 rpm. Anything more is an error.
TEST(BenchCheck, TorqueAboveFullLoadBeyondThePrintRounding) {
  struct Case {
    double ne;
    const char* te;
    TCheckStatus status;
  } cases[] = {
      {1300, "700.0", kCheckOk},  {1300, "700.1", kCheckError},  // flat 700 N·m
      {900, "585.0", kCheckOk},   {900, "585.1", kCheckError},   // 0.65 N·m per rpm
      {1000, "650.0", kCheckOk},  {1000, "650.1", kCheckError},  // at a corner of the curve
      {1300, "M", kCheckOk},
  };
  for (const Case& k : cases) {
    const stBenchCheck check =
        Check({Row(0, 1200, "100.0"), Row(1, k.ne, k.te), Row(2, 1200, "100.0")});
    const stCheckLine& line = Find(check, "torque_above_full_load");
    EXPECT_EQ(line.Status, k.status) << k.ne << " " << k.te;
    if (k.status == kCheckError) {
      EXPECT_EQ(line.Time, 1);
      EXPECT_NEAR(line.Value, 0.1, 1e-9) << k.ne;
    }
  }
}

TEST(BenchCheck, EngineSpeedLimitsAndTheTimeAboveNrate) {
  std::vector<stResultRow> rows = {Row(0, 590, "0.0", 0),  Row(1, 595, "50.0", 2),
                                   Row(2, 2550, "300.0"), Row(3, 2750.1, "M"),
                                   Row(4, 2600, "M"),     Row(5, 1200)};
  stBenchCheck check = Check(rows);
  const stCheckLine& over = Find(check, "speed_above_nex");
  EXPECT_EQ(over.Status, kCheckError);
  EXPECT_EQ(over.ValueText, "2750.1 rpm");
  EXPECT_EQ(over.Where, "at 3 s");
  // Below Nidle counts only in gear: the 590 rpm in neutral does not.
  const stCheckLine& under = Find(check, "speed_below_nidle");
  EXPECT_EQ(under.Status, kCheckWarn);
  EXPECT_EQ(under.ValueText, "595.0 rpm in gear 2");
  EXPECT_EQ(under.Where, "at 1 s");
  // At or above Nrate from 2 s to 4 s: three lines standing for a second
  // each.
  const stCheckLine& nrate = Find(check, "time_at_or_above_nrate");
  EXPECT_EQ(nrate.Status, kCheckOk);
  EXPECT_DOUBLE_EQ(nrate.Value, 3);
  EXPECT_EQ(nrate.Where, "longest 2 s to 4 s");
  EXPECT_EQ(check.Status, kCheckError);
  EXPECT_EQ(BenchCheckSummary(check), "error: 1 error, 1 warning");
  std::vector<const stCheckLine*> order = WorstFirst(check);
  EXPECT_EQ(order[0]->Key, "speed_above_nex");
  EXPECT_EQ(order[1]->Key, "speed_below_nidle");
  EXPECT_EQ(order.size(), check.Lines.size());
}

TEST(BenchCheck, FarBehindAndTheCountsForTheBench) {
  std::vector<stResultRow> rows;
  rows.push_back(Row(0, 600, "0.0", 0, 0, 0));
  rows.push_back(Row(1, 600, "0.0", 0, 0, 0));
  for (int t = 2; t <= 14; ++t) rows.push_back(Row(t, 1300, "700.0", 2, 45, 30, 100));
  rows.push_back(Row(15, 1300, "M", 2, 30, 30));
  rows.push_back(Row(16, 1300, "M", 2, 30, 30));
  stBenchCheck check = Check(rows);
  const stCheckLine& far = Find(check, "far_behind");
  EXPECT_EQ(far.Status, kCheckWarn);
  EXPECT_EQ(far.ValueText, "1 stretch, 12 s (75.0 % of the cycle)");
  EXPECT_EQ(far.Where, "2 s to 14 s");
  EXPECT_EQ(Find(check, "idle_points").ValueText, "2 lines, 1.5 s (9.4 % of the cycle) in neutral (Shift 0)");
  EXPECT_EQ(Find(check, "motoring_points").ValueText,
            "2 lines, 1.5 s (9.4 % of the cycle) with negative torque (M): the bench drives the engine");
  EXPECT_EQ(Find(check, "full_load_points").ValueText,
            "13 lines, 13.0 s (81.2 % of the cycle) at T_norm of 99.5 % or more");
  // 700 N·m at 1300 rpm for 12.5 s, the steps to idle and to M half of it.
  const double kw = 700 * 2 * 3.14159265358979 * 1300 / 60 / 1000;
  EXPECT_NEAR(Find(check, "cycle_work").Value, kw * 13 / 3600, 1e-9);
  for (const stCheckLine& line : check.Lines) {
    if (line.Key == "cycle_work" || line.Key.find("_points") != std::string::npos) {
      EXPECT_EQ(line.Status, kCheckOk) << line.Key;
      EXPECT_FALSE(line.HasLimit) << line.Key;
    }
  }
}

// The verdict alone against the whole check on random rows with every kind
// of finding, alone and together, and on the fixtures of tests/data/check.
TEST(BenchCheck, StatusAloneIsTheWholeChecksVerdict) {
  std::mt19937 rng(26);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_real_distribution<double> engine(560, 2760);
  std::uniform_real_distribution<double> torque(0, 300);
  std::uniform_real_distribution<double> high(250, 720);
  const stBenchLimits limits[] = {{}, {300, 300}, {120, 2000}, {2000, 60}};
  size_t seen[3] = {0, 0, 0};
  for (int n = 0; n < 3000; ++n) {
    // How often each finding comes up in this set of rows.
    const int odd = percent(rng) / 10;
    std::vector<stResultRow> rows;
    int t = 0;
    const int count = 2 + percent(rng) % 30;
    for (int i = 0; i < count; ++i) {
      char te[16];
      std::snprintf(te, sizeof te, "%.1f", percent(rng) < odd / 2 ? high(rng) : torque(rng));
      const bool behind = odd > 6 && i > 2 && i < 20;
      stResultRow r = Row(t, std::round(engine(rng) * 10) / 10,
                          percent(rng) < odd ? "M" : te, percent(rng) < 2 * odd ? 0 : 3, 40,
                          behind ? 28 : 40);
      if (r.Ne < 600 && percent(rng) >= odd) r.Ne = 600;  // below Nidle now and then
      if (r.Ne > 2700 && percent(rng) >= odd / 2) r.Ne = 2700;  // above Nex now and then
      rows.push_back(r);
      t += percent(rng) < odd ? percent(rng) % 3 : 1;
    }
    for (const stBenchLimits& l : limits) seen[Check(rows, l).Status]++;
  }
  // Every verdict came up often.
  for (size_t count : seen) EXPECT_GT(count, 500u) << seen[0] << " " << seen[1] << " " << seen[2];

  const std::string data = std::string(CONVERTD_SOURCE_DIR) + "/tests/data/check/";
  for (const char* fixture : {"clean", "ramps", "overspeed", "torque", "tractor12"}) {
    stReportVehicle v;
    std::vector<stResultRow> rows;
    std::string error;
    ASSERT_TRUE(ReadReportVehicle(data + fixture, &v, &error)) << error;
    ASSERT_TRUE(ReadResultFile(data + fixture + "/result.txt", rows, error)) << error;
    ASSERT_TRUE(TraceTimesFromPattern(data + fixture + "/pattern.ptn", rows, error)) << error;
    const stReportStats stats = ComputeStatistics(rows, v.Vehicle.GearNum, v.Vehicle.Nex);
    for (const stBenchLimits& l : limits) {
      EXPECT_EQ(BenchCheckStatus(rows, v.Vehicle, v.Curve, stats, l),
                CheckForBench(rows, v.Vehicle, v.Curve, stats, l).Status)
          << fixture << " " << l.MaxDnPerS << " " << l.MaxDtPerS;
    }
  }
}

}  // namespace
