// The full-load torque curve: reading it and looking the full-load torque up
// at any engine speed by straight-line interpolation and extrapolation.
#include <cstdio>
#include <vector>

#include "context/CalculateProc.h"
#include "input/CommFun.h"
#include "input/CurveFile.h"
#include "input/InputCache.h"
#include "model/CurveLookup.h"

int TCalculateProc::ReadMaxTorqueData(const std::string& fileName) {
  if (Inputs.Cache != nullptr && !Inputs.Curve.HasText) {
    if (auto read = Inputs.Cache->Curve(fileName)) {
      read->Warnings.Replay(Warnings);
      if (!read->Ok) {
        ReportError("%s", read->Error.c_str());
        return -1;
      }
      MaxTorque = read->Value;
      MaxTorqueCursor = MaxTorque.Points.begin();
      return 1;
    }
  }
  const char* file = fileName.c_str();
  std::string content, why;
  if (!InputText(Inputs.Curve, fileName, content, why)) {
    Console->Printf("%s\n\nThe file is not found.\n", file);
    Console->Flush();
    if (!why.empty()) ReportError("%s: %s", file, why.c_str());
    return -1;
  }

  std::string error;
  if (!ParseCurve(fileName, content, &MaxTorque, &Warnings, &error)) {
    ReportError("%s", error.c_str());
    return -1;
  }
  MaxTorqueCursor = MaxTorque.Points.begin();
  return 1;
}

// The curve's own lookup; the segment and the line are those of
// CurveLookup.h, which the attainable-speed search uses directly. The
// cursor is left on the point found, and the next lookup tries it first:
// the passes ask at engine speeds near the one before, and a point that
// passes CurveValueNear's tests is the one the ordered search would find.
double TCalculateProc::GetLineReviseMaxTorque(double ne) {
  // An empty curve, or a single point, gives no line to follow.
  const size_t count = MaxTorque.Points.size();
  if (count < 2) return 0;
  const MAX_TORQUE* points = &*MaxTorque.Points.begin();
  const double value = CurveValueNear(points, count, ne, MaxTorqueHint);
  MaxTorqueCursor = MaxTorque.Points.begin() + MaxTorqueHint;
  return value;
}
