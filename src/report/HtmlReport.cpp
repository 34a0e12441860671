#include "report/HtmlReport.h"

#include <algorithm>
#include <cstdio>

#include "report/CycleData.h"
#include "report/GearColours.h"
#include "report/PointCharts.h"
#include "report/ReportParts.h"
#include "report/SvgChart.h"
#include "report/TimeCharts.h"
#include "report/ValidationCharts.h"
#include "report/Version.h"
#include "report/ZoomScript.h"
#include "base/Format.h"

using namespace reportparts;

namespace {

// The cycle as the heading and title name it: the pattern's file and, in
// quotes, its header text.
std::string CycleName(const stReportInfo& info) {
  std::string name = info.PatternFile.empty() ? std::string("(no pattern named)") : info.PatternFile;
  if (!info.PatternHeader.empty()) name += " \u201c" + info.PatternHeader + "\u201d";
  return name;
}

std::string Row(const std::string& heading, const std::string& html) {
  return "<tr><th>" + EscapeXml(heading) + "</th><td>" + html + "</td></tr>\n";
}

std::string About(const stReportPage& p) {
  const stReportVehicle& v = p.Vehicle;
  const stReportInfo& info = p.Info;
  std::string h = "<header>\n<h1>Cycle " + EscapeXml(info.PatternFile.empty()
                                                        ? std::string("(no pattern named)")
                                                        : info.PatternFile);
  if (!info.PatternHeader.empty()) {
    h += " <span class=\"cychead\">\u201c" + EscapeXml(info.PatternHeader) + "\u201d</span>";
  }
  h += "</h1>\n<table class=\"about\">\n";
  h += Row("Result", EscapeXml(BaseName(info.ResultName)) + ", " +
                         std::to_string(p.Rows.size()) + " lines from " +
                         std::to_string(p.Rows.front().Time) + " s to " +
                         std::to_string(p.Rows.back().Time) + " s" +
                         (info.ResultDate.empty() ? "" : ", written " + info.ResultDate));
  h += Row("Folder", EscapeXml(info.Folder));
  std::string pattern = EscapeXml(v.PatternName);
  if (!info.PatternRead) pattern += " (not found: the header text is unknown)";
  h += Row("Pattern", pattern);
  std::string ratios;
  for (size_t i = 0; i < v.Vehicle.GearRatio.size(); ++i) {
    ratios += (i ? ", " : "") + Format("%g", v.Vehicle.GearRatio[i]);
  }
  h += Row("Vehicle", EscapeXml(v.VehicleName) + ": test mass " + Format("%.0f kg", v.Vehicle.TestMass()) +
                          "; " + std::to_string(v.Vehicle.GearNum) + " gears (" + ratios +
                          "), final ratio " + Format("%g", v.Vehicle.FinalRatio) + ", tyre radius " +
                          Format("%g m", v.Vehicle.TireRadius) + "; Nidle " + Format("%g", v.Vehicle.Nidle) +
                          " rpm, Nrate " + Format("%g", v.Vehicle.MaxNe) + " rpm, Nex " + Format("%g", v.Vehicle.Nex) +
                          " rpm");
  std::string curve = EscapeXml(v.CurveName);
  if (v.Curve.Points.size() >= 2) {
    double most = 0;
    for (const MAX_TORQUE& c : v.Curve.Points) most = std::max(most, c.Te);
    curve += ": " + std::to_string(v.Curve.Points.size()) + " points from " +
             Format("%g", v.Curve.Points.begin()->Ne) + " to " + Format("%g", (v.Curve.Points.end() - 1)->Ne) +
             " rpm, up to " + Format("%g N\u00b7m", most);
  }
  h += Row("Full-load curve", curve);
  h += Row("Report", "made " + EscapeXml(info.MadeDate) + " by ReportD " + kReportDVersion +
                         "; bench limits " + Format("%g rpm/s", p.Limits.MaxDnPerS) + " and " +
                         Format("%g N\u00b7m/s", p.Limits.MaxDtPerS));
  return h + "</table>\n</header>\n";
}

std::string CheckTable(const stBenchCheck& check) {
  const size_t errors = check.Count(kCheckError), warnings = check.Count(kCheckWarn);
  std::string heading = "Ready for the test bench? ";
  if (errors + warnings == 0) {
    heading += "Every check ok";
  } else {
    if (errors > 0) heading += std::to_string(errors) + (errors == 1 ? " error" : " errors");
    if (errors > 0 && warnings > 0) heading += ", ";
    if (warnings > 0) heading += std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
  }
  std::string h = "<section class=\"check " + std::string(CheckStatusName(check.Status)) +
                  "\">\n<h2>" + EscapeXml(heading) + "</h2>\n<table class=\"checks\">\n"
                  "<tr><th>status</th><th>check</th><th>value</th><th>where</th>"
                  "<th>limit</th></tr>\n";
  for (const stCheckLine* line : WorstFirst(check)) {
    const std::string status = CheckStatusName(line->Status);
    h += "<tr class=\"" + status + "\"><td><span class=\"st " + status + "\">" + status +
         "</span></td><td>" + EscapeXml(line->Title) + "</td><td>" + EscapeXml(line->ValueText) +
         "</td><td>" + EscapeXml(line->Where) + "</td><td>" + EscapeXml(line->LimitText) +
         "</td></tr>\n";
  }
  return h + "</table>\n<p class=\"note\">The same checks as <code>ReportD --check</code>: an "
             "error is a point the bench must not be asked for, a warning one it may not "
             "follow as computed.</p>\n</section>\n";
}

std::string StatisticsTables(const stReportStats& stats) {
  std::string h = "<div class=\"tables\">\n<table>\n<tr><th colspan=\"2\">Statistics</th></tr>\n";
  for (const auto& row : StatisticsTable(stats)) {
    h += "<tr><td>" + EscapeXml(row.first) + "</td><td class=\"v\">" + EscapeXml(row.second) +
         "</td></tr>\n";
  }
  h += "</table>\n";
  if (!stats.Stretches.empty()) {
    h += "<div class=\"scroll\"><table>\n<tr><th colspan=\"5\">More than 10 km/h behind the "
         "target for more than 10 s</th></tr>\n<tr><th>from</th><th>to</th><th>duration</th>"
         "<th>largest shortfall</th><th>gear</th></tr>\n";
    for (const stFollowStretch& s : stats.Stretches) {
      h += "<tr><td class=\"v\">" + std::to_string(s.Start) + " s</td><td class=\"v\">" +
           std::to_string(s.End) + " s</td><td class=\"v\">" + std::to_string(s.Duration()) +
           " s</td><td class=\"v\">" + Format("%.2f km/h", s.MaxShortfall) + " at " +
           std::to_string(s.MaxShortfallTime) + " s</td><td>" + GearList(s.Gears) +
           "</td></tr>\n";
    }
    h += "</table></div>\n";
  }
  if (!stats.Overspeed.empty()) {
    h += "<div class=\"scroll\"><table>\n<tr><th colspan=\"5\">Engine speed above Nex</th></tr>\n"
         "<tr><th>from</th><th>to</th><th>lines</th><th>largest engine speed</th><th>gear</th>"
         "</tr>\n";
    for (const stOverspeedStretch& s : stats.Overspeed) {
      h += "<tr><td class=\"v\">" + std::to_string(s.Start) + " s</td><td class=\"v\">" +
           std::to_string(s.End) + " s</td><td class=\"v\">" +
           std::to_string(s.Last - s.First + 1) + "</td><td class=\"v\">" +
           Format("%.1f rpm", s.MaxNe) + " at " + std::to_string(s.MaxNeTime) + " s</td><td>" +
           GearList(s.Gears) + "</td></tr>\n";
    }
    h += "</table></div>\n";
  }
  return h + "</div>\n";
}

std::string Css(int gears) {
  std::string css =
      "body{font-family:'DejaVu Sans',Arial,Helvetica,sans-serif;color:#222;margin:24px auto;"
      "max-width:1140px;padding:0 16px;line-height:1.4}"
      "h1{font-size:24px;margin:0 0 6px}h2{font-size:18px;margin:0 0 6px}"
      ".cychead{font-weight:normal;color:#444}"
      "table.about{font-size:14px;margin:0 0 14px}table.about th{color:#555;font-weight:normal;"
      "padding-right:14px;vertical-align:top;white-space:nowrap}"
      "table.about td,table.about th{border:none;padding-top:1px;padding-bottom:1px}"
      ".check{margin:10px 0 18px;padding:8px 14px;border-left:6px solid #2ca02c;background:#f3faf3}"
      ".check.warn{border-color:#e0a000;background:#fdf8ea}"
      ".check.error{border-color:#d62728;background:#fdecea}"
      "table.checks td{vertical-align:top}table.checks tr.ok td{color:#444}"
      ".st{display:inline-block;min-width:3.4em;text-align:center;border-radius:3px;color:#fff;"
      "font-weight:bold;font-size:12px;padding:0 4px}.st.ok{background:#2a8a3a}"
      ".st.warn{background:#c98a00}.st.error{background:#c62828}"
      ".tables{display:flex;flex-wrap:wrap;gap:28px;align-items:flex-start}"
      ".scroll{max-height:440px;overflow-y:auto}"
      "table{border-collapse:collapse;font-size:14px}"
      "td,th{padding:3px 16px 3px 0;text-align:left;border-bottom:1px solid #e4e4e4}"
      "td.v{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}"
      ".figure{margin:22px 0}.note{color:#555;font-size:13px;margin:2px 0 0}"
      ".legend{font-size:14px;margin:2px 0 4px}"
      ".key{margin-right:18px;white-space:nowrap}"
      ".key i{display:inline-block;width:22px;height:11px;margin-right:6px;vertical-align:-1px}"
      "svg.dotkey{vertical-align:middle;margin-right:4px}svg.dotkey circle{fill:#8c8c8c;"
      "fill-opacity:.45;stroke:#666}"
      "svg.chart{width:100%;height:auto;display:block;font-size:13px}"
      "svg .plot{fill:#fff;stroke:none}svg .grid{stroke:#e6e6e6;stroke-width:1}"
      "svg .axis{fill:none;stroke:#444;stroke-width:1.2}"
      "svg .tick{fill:#444}svg .title{fill:#222;font-size:14px}"
      "svg .ref{fill:#444;font-size:12px}svg .leader{stroke:#999;stroke-width:1}"
      "svg .bar{fill:#333;font-size:13px}"
      "svg path{fill:none;stroke-linejoin:round}"
      ".target{stroke:#9a9a9a;stroke-width:3.2}.target.thin{stroke-width:2}"
      "i.target{background:#9a9a9a}"
      ".reached{stroke:#1f5fbf;stroke-width:1.6}i.reached{background:#1f5fbf}"
      ".ne{stroke:#2a8a3a;stroke-width:1.4}i.ne{background:#2a8a3a}"
      ".gear{stroke:#b0b0b0;stroke-width:1}"
      ".gs{stroke-width:5;stroke-linecap:butt}"
      ".te{stroke:#d0552c;stroke-width:1.3}i.te{background:#d0552c}"
      ".fullload{stroke:#111;stroke-width:2}i.fullload{background:#111;height:2px;"
      "vertical-align:3px}.fullload.beyond{stroke-dasharray:7 5}"
      "i.fullload.beyond{background:repeating-linear-gradient(90deg,#111 0 7px,transparent "
      "7px 12px)}"
      ".refline{stroke:#777;stroke-width:1;stroke-dasharray:5 4}"
      "i.refline{background:repeating-linear-gradient(90deg,#777 0 5px,transparent 5px 9px);"
      "height:2px;vertical-align:3px}"
      ".gridline{stroke:#eee;stroke-width:1}"
      "rect.far{fill:#d62728;fill-opacity:.2}i.far{background:rgba(214,39,40,.3)}"
      "rect.over{fill:#ff7f0e;fill-opacity:.35}i.over{background:rgba(255,127,14,.45)}"
      "rect.braking{fill:#7f7f7f;fill-opacity:.14}i.braking{background:rgba(127,127,127,.25)}"
      "circle.dot{fill-opacity:.4;stroke-width:1;stroke-opacity:.9}"
      ".zoombar{position:sticky;top:0;z-index:2;background:#fff;border-bottom:1px solid #ddd;"
      "padding:6px 0;font-size:14px}.zoombar button{margin-left:8px;font:inherit}"
      ".zoombar .window{font-weight:bold;font-variant-numeric:tabular-nums}"
      ".zoombar .hint{color:#666;margin-left:14px;font-size:13px}"
      "svg[data-zoom]{cursor:crosshair}rect.sel{fill:#1f5fbf;fill-opacity:.15;stroke:#1f5fbf}"
      "rect.win{fill:#1f5fbf;fill-opacity:.12;stroke:#1f5fbf;stroke-width:1.5}"
      "@media print{body{margin:0;max-width:none}.zoombar,.overview{display:none}"
      ".figure,.check,header,.tables>*{break-inside:avoid;page-break-inside:avoid}"
      "h1,h2{break-after:avoid;page-break-after:avoid}.scroll{max-height:none}}";
  for (int g = 0; g <= gears; ++g) {
    const std::string c = GearColour(g), n = std::to_string(g);
    css += ".gs.g" + n + "{stroke:" + c + "}circle.dot.g" + n + "{fill:" + c + ";stroke:" + c +
           "}rect.bar.g" + n + "{fill:" + c + "}";
  }
  return css;
}

// The JSON of the script's data inside a script element: "</" would end it.
std::string ScriptSafe(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '<' && i + 1 < json.size() && json[i + 1] == '/') {
      out += "<\\/";
      ++i;
    } else {
      out += json[i];
    }
  }
  return out;
}

}  // namespace

std::string ReportTitle(const stReportPage& page) {
  const stReportInfo& info = page.Info;
  std::string folder = BaseName(info.Folder);
  std::string result = BaseName(info.ResultName);
  if (!folder.empty() && folder != "/" && folder != ".") result = folder + "/" + result;
  return CycleName(info) + " \u2013 " + BaseName(page.Vehicle.VehicleName) + ", " +
         BaseName(page.Vehicle.CurveName) + " \u2013 " + result + " \u2013 ReportD " +
         kReportDVersion;
}

std::string BuildHtmlReport(const stReportPage& p) {
  const int gears = std::max(GearCount(p.Rows, p.Vehicle),
                             static_cast<int>(p.Stats.GearTime.size()) - 1);
  std::string h;
  h.reserve(512 * 1024);
  h += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  h += "<meta name=\"generator\" content=\"ReportD " + std::string(kReportDVersion) + "\">\n";
  h += "<title>" + EscapeXml(ReportTitle(p)) + "</title>\n";
  h += "<style>" + Css(gears) + (p.Validation ? ValidationCss() : "") +
       "</style>\n</head>\n<body>\n";
  h += About(p);
  h += CheckTable(p.Check);
  if (p.Validation) h += ValidationSection(p);
  h += StatisticsTables(p.Stats);
  h += TimeCharts(p);
  h += OperatingPointChart(p);
  h += GearTimeChart(p);
  h += "<p class=\"note\">Made by ReportD " + std::string(kReportDVersion) + " from " +
       EscapeXml(p.Info.ResultName) + " (" + std::to_string(p.Rows.size()) +
       " trace points). Long cycles are drawn with the lowest and highest value of every "
       "pixel column, so no peak is lost; drag across a time chart to see a window of time in "
       "detail.</p>\n";
  h += "<script type=\"application/json\" id=\"cycle-data\">" + ScriptSafe(CycleDataJson(p)) +
       "</script>\n";
  h += "<script>" + std::string(kZoomScript) + "</script>\n";
  h += "</body>\n</html>\n";
  return h;
}
