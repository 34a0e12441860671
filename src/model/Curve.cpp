#include "model/Curve.h"

#include "model/CurveLookup.h"

double stCurve::FullLoad(double ne) const {
  const size_t count = Points.size();
  if (count < 2) return 0;
  const MAX_TORQUE* points = &*Points.begin();
  return CurveValue(points, count, CurveUpperIndex(points, count, ne), ne);
}
