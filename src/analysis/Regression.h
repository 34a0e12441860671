// The least-squares line of y on x with a floating intercept, and the two
// measures of how well it fits, as a bench cycle's validation uses them:
//   slope a1 = Σ(x − x̄)(y − ȳ) / Σ(x − x̄)²,  intercept a0 = ȳ − a1·x̄,
//   SEE = sqrt(Σ(y − a0 − a1·x)² / (N − 2)),
//   r² = 1 − Σ(y − a0 − a1·x)² / Σ(y − ȳ)².
#ifndef CONVERTD_ANALYSIS_REGRESSION_H_
#define CONVERTD_ANALYSIS_REGRESSION_H_

#include <cstddef>
#include <vector>

struct stRegression {
  size_t Points = 0;
  // False when the line is not determined: fewer than 3 points, or x
  // without spread. Then the four statistics are NaN.
  bool Valid = false;
  double Slope = 0;
  double Intercept = 0;
  double See = 0;
  // NaN also when y has no spread (a line that fits perfectly explains
  // nothing).
  double R2 = 0;
};

// The regression of y on x (same length).
stRegression Regress(const std::vector<double>& x, const std::vector<double>& y);

#endif  // CONVERTD_ANALYSIS_REGRESSION_H_
