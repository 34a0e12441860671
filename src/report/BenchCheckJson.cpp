#include "report/BenchCheckJson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Escape.h"
#include "base/Utf8.h"
#include "base/Version.h"

namespace {

const int kUnusable = 3;

std::string Field(const char* name, const std::string& json) {
  return JsonString(name) + ": " + json;
}

std::string CheckLineJson(const stCheckLine& line) {
  std::string s = "{";
  s += Field("check", JsonString(line.Key)) + ", ";
  s += Field("title", JsonString(line.Title)) + ", ";
  s += Field("status", JsonString(CheckStatusName(line.Status))) + ", ";
  s += Field("value", line.HasValue ? JsonNumber(line.Value) : "null") + ", ";
  s += Field("unit", JsonString(line.Unit)) + ", ";
  s += Field("time_s", line.Time >= 0 ? std::to_string(line.Time) : "null") + ", ";
  s += Field("limit", line.HasLimit ? JsonNumber(line.Limit) : "null") + ", ";
  s += Field("value_text", JsonString(line.ValueText)) + ", ";
  s += Field("where", JsonString(line.Where)) + ", ";
  s += Field("limit_text", JsonString(line.LimitText));
  return s + "}";
}

std::string ResultJson(const stCheckedResult& r) {
  std::string s = "    {";
  s += Field("result", JsonString(r.Result)) + ",\n     ";
  if (!r.Usable) {
    s += Field("status", JsonString("unusable")) + ",\n     ";
    return s + Field("error", JsonString(r.Error)) + "}";
  }
  s += Field("status", JsonString(CheckStatusName(r.Check.Status))) + ",\n     ";
  s += Field("summary", JsonString(BenchCheckSummary(r.Check))) + ",\n     ";
  s += Field("folder", JsonString(r.Info.Folder)) + ",\n     ";
  s += Field("pattern", JsonString(r.Pattern)) + ", ";
  s += Field("pattern_header", JsonString(r.Info.PatternHeader)) + ",\n     ";
  s += Field("vehicle", JsonString(r.Vehicle)) + ", ";
  s += Field("curve", JsonString(r.Curve)) + ", ";
  s += Field("test_mass_kg", JsonNumber(r.TestMass)) + ",\n     ";
  s += Field("checks", "[");
  for (size_t i = 0; i < r.Check.Lines.size(); ++i) {
    s += (i == 0 ? "\n      " : ",\n      ") + CheckLineJson(r.Check.Lines[i]);
  }
  return s + "]}";
}

}  // namespace

int CheckedExitStatus(const std::vector<stCheckedResult>& results) {
  int status = kCheckOk;
  for (const stCheckedResult& r : results) {
    status = std::max(status, r.Usable ? static_cast<int>(r.Check.Status) : kUnusable);
  }
  return status;
}

std::string BenchCheckJson(const std::vector<stCheckedResult>& results,
                           const stBenchLimits& limits) {
  const int exitStatus = CheckedExitStatus(results);
  const std::string status =
      exitStatus == kUnusable ? "unusable" : CheckStatusName(static_cast<TCheckStatus>(exitStatus));
  std::string s = "{\n  ";
  s += Field("program", JsonString("ReportD")) + ", ";
  s += Field("version", JsonString(kReportDVersion)) + ",\n  ";
  s += Field("status", JsonString(status)) + ", ";
  s += Field("exit_status", std::to_string(exitStatus)) + ",\n  ";
  s += Field("limits", "{" + Field("max_dn_rpm_per_s", JsonNumber(limits.MaxDnPerS)) + ", " +
                           Field("max_dt_nm_per_s", JsonNumber(limits.MaxDtPerS)) + "}") +
       ",\n  ";
  s += Field("results", "[");
  for (size_t i = 0; i < results.size(); ++i) s += (i == 0 ? "\n" : ",\n") + ResultJson(results[i]);
  return s + "]\n}\n";
}
