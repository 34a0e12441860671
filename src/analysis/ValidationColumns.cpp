#include "analysis/ValidationColumns.h"

#include <cmath>

#include "base/Escape.h"
#include "base/Format.h"

namespace {

const char* const kQuantities[] = {"speed", "torque", "power"};
const char* const kStatistics[] = {"slope", "intercept", "see", "r2"};

// A statistic with the digits that read back as the same double; empty
// when it is not determined.
std::string Value(double value) { return std::isfinite(value) ? NumberText(value) : ""; }

double Statistic(const stRegression& fit, int statistic) {
  switch (statistic) {
    case 0: return fit.Slope;
    case 1: return fit.Intercept;
    case 2: return fit.See;
    default: return fit.R2;
  }
}

}  // namespace

std::string ValidationCsvColumns() {
  std::string header = "validation,validation_error,shift_s";
  for (const char* q : kQuantities) {
    for (const char* s : kStatistics) header += std::string(",") + q + "_" + s;
  }
  return header + ",work_difference_pct";
}

size_t ValidationCsvColumnCount() { return 3 + 3 * 4 + 1; }

std::string ValidationCsvValues(bool validated, const stValidation& v, const std::string& error) {
  if (!validated) {
    return "unusable," + CsvField(error) + std::string(ValidationCsvColumnCount() - 2, ',');
  }
  std::string row = std::string(v.Pass ? "pass" : "fail") + ",," + Value(v.Shift);
  for (int q = 0; q < 3; ++q) {
    for (int s = 0; s < 4; ++s) row += "," + Value(Statistic(v.Quantity[q].Fit, s));
  }
  return row + "," + Value(v.WorkDifference);
}
