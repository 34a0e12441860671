#include "analysis/Regression.h"

#include <cmath>
#include <limits>

stRegression Regress(const std::vector<double>& x, const std::vector<double>& y) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  stRegression r;
  r.Points = x.size();
  r.Slope = r.Intercept = r.See = r.R2 = nan;
  const size_t n = x.size();
  if (n < 3 || y.size() != n) return r;
  // Centred sums: the means first, so that engine speeds of thousands of
  // rpm lose no digits to the squares.
  double sx = 0, sy = 0;
  for (size_t i = 0; i < n; ++i) {
    sx += x[i];
    sy += y[i];
  }
  const double mx = sx / n, my = sy / n;
  double sxx = 0, sxy = 0, syy = 0;
  for (size_t i = 0; i < n; ++i) {
    const double dx = x[i] - mx, dy = y[i] - my;
    sxx += dx * dx;
    sxy += dx * dy;
    syy += dy * dy;
  }
  if (!(sxx > 0)) return r;
  r.Valid = true;
  r.Slope = sxy / sxx;
  r.Intercept = my - r.Slope * mx;
  double sse = 0;
  for (size_t i = 0; i < n; ++i) {
    const double e = y[i] - r.Intercept - r.Slope * x[i];
    sse += e * e;
  }
  r.See = std::sqrt(sse / (n - 2));
  r.R2 = syy > 0 ? 1 - sse / syy : nan;
  return r;
}
