// The legibility of ReportD's report: labels that never overlap, distinct
// gear colours, operating points weighted by time, axes that end where
// what is drawn ends, the full-load curve dashed beyond its points, and a
// page that says which cycle, folder, vehicle and program it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>

#include "TestUtil.h"
#include "analysis/BenchCheck.h"
#include "report/CycleData.h"
#include "report/GearColours.h"
#include "report/LabelLayout.h"
#include "report/HtmlReport.h"
#include "report/PointCharts.h"

namespace {

const std::string kCheckData = std::string(CONVERTD_SOURCE_DIR) + "/tests/data/check";

TEST(ReportLabels, SpreadLabelsNeverOverlapAndStayInBounds) {
  struct Case {
    std::vector<double> wanted, sizes;
    double lo, hi;
  } cases[] = {
      {{100, 100}, {13, 13}, 0, 300},                   // two limits of one value
      {{50, 55, 57, 200}, {13, 13, 13, 13}, 0, 300},    // a crowd and one apart
      {{5, 6}, {13, 13}, 0, 300},                       // pushed off the lower bound
      {{298, 299, 299}, {13, 13, 13}, 0, 300},          // and off the upper one
      {{500, 420, 460}, {80, 60, 40}, 0, 1000},         // widths, not in order
  };
  const double gap = 2;
  for (const Case& k : cases) {
    std::vector<double> at = SpreadLabels(k.wanted, k.sizes, gap, k.lo, k.hi);
    ASSERT_EQ(at.size(), k.wanted.size());
    for (size_t i = 0; i < at.size(); ++i) {
      EXPECT_GE(at[i] - k.sizes[i] / 2, k.lo - 1e-9);
      EXPECT_LE(at[i] + k.sizes[i] / 2, k.hi + 1e-9);
      for (size_t j = 0; j < at.size(); ++j) {
        if (i == j) continue;
        // No overlap, and the order of the wishes kept.
        EXPECT_GE(std::fabs(at[i] - at[j]), (k.sizes[i] + k.sizes[j]) / 2 + gap - 1e-9);
        if (k.wanted[i] < k.wanted[j]) {
          EXPECT_LT(at[i], at[j]);
        }
      }
    }
  }
  // Labels with room stay where they are; a crowd centres on its wishes.
  EXPECT_EQ(SpreadLabels({10, 50, 90}, {13, 13, 13}, 2, 0, 100),
            (std::vector<double>{10, 50, 90}));
  std::vector<double> two = SpreadLabels({100, 100}, {13, 13}, 2, 0, 300);
  EXPECT_DOUBLE_EQ(two[0] + two[1], 200);
}

// CIELAB of a "#rrggbb" colour (D65).
std::vector<double> Lab(const std::string& hex) {
  double rgb[3];
  for (int i = 0; i < 3; ++i) {
    double c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
    rgb[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
  double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

TEST(ReportColours, TwentyGearsAndNeutralAreDistinctAndReadableOnWhite) {
  for (int a = 0; a <= kDistinctGears; ++a) {
    std::vector<double> la = Lab(GearColour(a));
    EXPECT_LE(la[0], 80) << "gear " << a << " " << GearColour(a) << " too light on white";
    for (int b = a + 1; b <= kDistinctGears; ++b) {
      std::vector<double> lb = Lab(GearColour(b));
      double d = std::sqrt(std::pow(la[0] - lb[0], 2) + std::pow(la[1] - lb[1], 2) +
                           std::pow(la[2] - lb[2], 2));
      EXPECT_GE(d, 18) << "gears " << a << " and " << b << ": " << GearColour(a) << " "
                       << GearColour(b);
    }
  }
  EXPECT_EQ(GearColour(kDistinctGears + 1), GearColour(1));
}

stResultRow Point(int t, double ne, double te, int gear, bool motoring = false) {
  stResultRow r;
  r.Time = t;
  r.Seconds = t;
  r.Ne = ne;
  r.Te = te;
  r.TeNegative = motoring;
  r.Gear = gear;
  return r;
}

// 421 s in one spot are one dot of 421 s, not a dot per second drawn over
// each other; lines of the same second stand for no time.
TEST(ReportPoints, OperatingPointsAreWeightedByTime) {
  std::vector<stResultRow> rows;
  for (int t = 0; t <= 420; ++t) rows.push_back(Point(t, 1500 + t % 3, 400 + t % 2, 4));
  rows.push_back(Point(421, 1500, 400, 4));
  rows.push_back(Point(422, 2000, 200, 5));
  rows.push_back(Point(422, 2400, 100, 5));
  rows.push_back(Point(423, 2500, 0, 5, true));
  std::vector<stPointCell> cells = OperatingPointCells(rows, 20, 20);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].Gear, 4);
  EXPECT_DOUBLE_EQ(cells[0].Seconds, 421.5);
  EXPECT_EQ(cells[0].Lines, 422u);
  EXPECT_NEAR(cells[0].Ne, 1501, 0.01);
  EXPECT_DOUBLE_EQ(cells[1].Seconds, 0.5);  // 2000 rpm: half the step before it
  EXPECT_DOUBLE_EQ(cells[2].Seconds, 0.5);  // 2400 rpm: half the step after it
  // Areas grow with the time: four times the time, twice the radius.
  EXPECT_DOUBLE_EQ(DotRadius(421.5, 421.5, 2, 16), 16);
  EXPECT_DOUBLE_EQ(DotRadius(421.5 / 4, 421.5, 2, 16), 8);
  EXPECT_DOUBLE_EQ(DotRadius(0.5, 421.5, 2, 16), 2);
  EXPECT_DOUBLE_EQ(DotRadius(0, 421.5, 2, 16), 2);
}

TEST(ReportCycleData, StepsAndRunsAsTheScriptDecodesThem) {
  EXPECT_EQ(EncodeSteps({0, 1, 2, 3, 3}), "0,1*3,0");
  EXPECT_EQ(EncodeSteps({5}), "5");
  EXPECT_EQ(EncodeSteps({-10, -10, -10, 5000, 4000}), "-10,0*2,5010,-1000");
  EXPECT_EQ(EncodeRuns({true, true, false, false, false}), "0,2,3");
  EXPECT_EQ(EncodeRuns({false}), "1");
  EXPECT_EQ(EncodeRuns({false, true, false, true}), "1,1,1,1");
}

// The SVG of the chart labelled title in a report.
std::string Chart(const std::string& html, const std::string& title) {
  size_t at = html.find("aria-label=\"" + title + "\"");
  if (at == std::string::npos) return "";
  size_t start = html.rfind("<svg", at);
  return html.substr(start, html.find("</svg>", at) - start);
}

// A conversion of the clean fixture's pattern with the truck's vehicle file
// edited, reported; the report's HTML.
std::string ReportWithVehicle(const testutil::TempDir& dir, const std::string& from,
                              const std::string& to) {
  std::string vehicle = testutil::ReadSourceFile("examples/truck14t.veh");
  vehicle.replace(vehicle.find(from), from.size(), to);
  dir.Write("DATA", "pattern.ptn\nvehicle.veh\ncurve.trq\n");
  dir.Write("pattern.ptn", testutil::ReadSourceFile("tests/data/check/clean/pattern.ptn"));
  dir.Write("vehicle.veh", vehicle);
  dir.Write("curve.trq", testutil::ReadSourceFile("examples/truck14t.trq"));
  EXPECT_EQ(testutil::RunConvertD(dir.path(), {"result.txt"}).status, 0);
  testutil::RunResult r = testutil::RunReportD(dir.path(), {"result.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  return dir.Read("result.html");
}

// The reference-line labels of a chart: text and baseline.
std::vector<std::pair<std::string, double>> RefLabels(const std::string& svg) {
  std::vector<std::pair<std::string, double>> labels;
  std::regex text("<text class=\"ref\" x=\"[0-9.]+\" y=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
  for (std::sregex_iterator m(svg.begin(), svg.end(), text), end; m != end; ++m) {
    labels.push_back({(*m)[2].str(), std::stod((*m)[1].str())});
  }
  return labels;
}

TEST(ReportCharts, LimitLabelsOfEngineSpeedNeverOverlap) {
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> labels;  // bottom to top
  } cases[] = {
      {"2500   Nrate", "2700   Nrate", {"Nidle 600", "Nrate = Nex 2700"}},
      {"2500   Nrate", "2650   Nrate", {"Nidle 600", "Nrate 2650", "Nex 2700"}},
  };
  for (const Case& k : cases) {
    testutil::TempDir dir;
    std::vector<std::pair<std::string, double>> labels =
        RefLabels(Chart(ReportWithVehicle(dir, k.from, k.to), "Engine speed"));
    ASSERT_EQ(labels.size(), k.labels.size()) << k.to;
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i].first, k.labels[i]);
      // A line of the 12-pixel font is 13 pixels high.
      if (i > 0) {
        EXPECT_GE(labels[i - 1].second - labels[i].second, 13) << labels[i].first;
      }
    }
  }
}

TEST(ReportCharts, AxesSpanWhatIsDrawnAndTheCurveIsDashedBeyondItsPoints) {
  testutil::TempDir dir;
  ASSERT_EQ(testutil::RunReportD(kCheckData, {"-o", dir.File("over.html"), "overspeed"}).status, 0);
  const std::string html = dir.Read("over.html");
  // The engine runs to 4860.9 rpm with negative torque (M), which the
  // operating-point chart does not draw: its axis ends near Nex.
  const std::string points = Chart(html, "Operating points over the full-load curve");
  std::regex tick("<text class=\"tick\" x=\"[0-9.]+\" y=\"4[0-9.]+\" text-anchor=\"middle\">([0-9]+)<");
  double largest = 0;
  for (std::sregex_iterator m(points.begin(), points.end(), tick), end; m != end; ++m) {
    largest = std::max(largest, std::stod((*m)[1].str()));
  }
  EXPECT_EQ(largest, 2500);
  EXPECT_NE(points.find("<path class=\"fullload beyond\""), std::string::npos);
  // In the torque chart the full load at 4860.9 rpm is the curve continued.
  EXPECT_NE(Chart(html, "Engine torque and full-load torque").find("<path class=\"fullload beyond\""),
            std::string::npos);
  ASSERT_EQ(testutil::RunReportD(kCheckData, {"-o", dir.File("clean.html"), "clean"}).status, 0);
  EXPECT_EQ(Chart(dir.Read("clean.html"), "Engine torque and full-load torque")
                .find("fullload beyond"),
            std::string::npos);
}

TEST(ReportPage, SaysWhichCycleFolderVehicleAndProgram) {
  testutil::TempDir dir;
  testutil::RunResult r = testutil::RunReportD(kCheckData, {"-o", dir.File("r.html"), "clean"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string html = dir.Read("r.html");
  for (const std::string& part : {
           std::string("<title>pattern.ptn \u201ctime(s) speed(km/h) delivery stop, a clean "
                       "cycle\u201d \u2013 truck14t.veh, truck14t.trq \u2013 clean/result.txt "
                       "\u2013 ReportD 1.1</title>"),
           std::string("<h1>Cycle pattern.ptn <span class=\"cychead\">\u201ctime(s) speed(km/h) "
                       "delivery stop, a clean cycle\u201d</span></h1>"),
           "<tr><th>Folder</th><td>" + kCheckData + "/clean</td></tr>",
           std::string("<td>../../../../examples/truck14t.veh: test mass 10055 kg; 6 gears"),
           std::string("<td>../../../../examples/truck14t.trq: 12 points from 600 to 2700 rpm, "
                       "up to 700 N\u00b7m</td>"),
           std::string("by ReportD 1.1; bench limits 2000 rpm/s and 2000 N\u00b7m/s</td>"),
           std::string("<h2>Ready for the test bench? Every check ok</h2>"),
       }) {
    EXPECT_NE(html.find(part), std::string::npos) << part;
  }
  // Printed, a heading stays with its chart.
  EXPECT_NE(html.find(".figure,.check,header,.tables>*{break-inside:avoid;"), std::string::npos);
  EXPECT_NE(html.find("h1,h2{break-after:avoid;"), std::string::npos);
}

// Two reports of one result in one run are the same page: nothing of an
// earlier report (such as a count of the charts drawn) goes into a later one.
TEST(ReportPage, ASecondReportInOneRunIsTheSame) {
  std::vector<stResultRow> rows;
  stReportVehicle vehicle;
  std::string error;
  ASSERT_TRUE(ReadResultFile(kCheckData + "/clean/result.txt", rows, error)) << error;
  ASSERT_TRUE(ReadReportVehicle(kCheckData + "/clean", &vehicle, &error)) << error;
  const stReportStats stats = ComputeStatistics(rows, vehicle.Vehicle.GearNum, vehicle.Vehicle.Nex);
  const stReportInfo info;
  const stBenchCheck check = CheckForBench(rows, vehicle.Vehicle, vehicle.Curve, stats, stBenchLimits());
  const stReportPage page{rows, vehicle, stats, info, check, stBenchLimits()};
  const std::string first = BuildHtmlReport(page);
  EXPECT_EQ(BuildHtmlReport(page), first);
  EXPECT_NE(first.find("clip-path=\"url(#plot-engine-speed)\""), std::string::npos);
}

}  // namespace
