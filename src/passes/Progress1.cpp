// Pass 1: cuts the trace into segments between pattern points and gives every
// record of a segment the segment's acceleration and its target speed on the
// straight line between the two pattern speeds.
#include "context/CalculateProc.h"
#include "model/Units.h"

namespace {

// Acceleration over dv and dt, 0 when either is exactly 0.
double Slope(double dv, double dt) {
  if (dv == 0 || dt == 0) return 0;
  return dv / dt;
}

}  // namespace

// The pattern speed of a pattern record is read from its record before the
// target speed takes its place (stCalculateData::Vpattern). A record's time
// since the start of its segment and the segment's acceleration in km/h per
// s are worked out here and used at once.
bool TCalculateProc::Calculate_progress1() {
  if (CalcData.empty()) return true;
  bool haveStart = false;
  Pos start = CalcData.end();
  double t0 = 0;
  double startSpeed = 0;  // the pattern speed of the segment's start
  for (CalcCursor = CalcData.begin(); CalcCursor != CalcData.end(); ++CalcCursor) {
    Pos r = CalcCursor;
    bool patternPoint = r->Vpattern() != 0 || r->PatternMark != 0;
    if (!patternPoint) continue;
    const double endSpeed = r->Vpattern();
    if (haveStart) {
      double dv = endSpeed - startSpeed;
      double dt = r->Time10 / 10 - start->Time10 / 10;
      double a = Slope(dv, dt);
      for (Pos x = start; x != r; ++x) {
        const double segTime = x == start ? 0 : x->Time10 / 10 - t0;
        x->AccMs2 = KmhPerSecondToMs2(a);
        x->Vtarget = a * segTime + startSpeed;
        x->Fixed = start->Fixed;
      }
    }
    haveStart = true;
    start = r;
    startSpeed = endSpeed;
    t0 = r->Time10 / 10;
  }
  // The last pattern point starts no segment: it keeps no target speed.
  if (haveStart) start->Vtarget = 0;
  return true;
}

// Recomputes record accelerations from the reached speeds as forward
// differences, from the record before first up to the one before last.
void TCalculateProc::BtwnCarASet(Pos first, Pos last) {
  if (first != CalcData.begin()) {
    --first;
    --last;
  }
  for (Pos x = first; x != last; ++x) {
    Pos n = x + 1;
    if (n == CalcData.end()) break;
    double dv = n->Vreal - x->Vreal;
    double dt = n->Time10 / 10 - x->Time10 / 10;
    double a = Slope(dv, dt);
    x->AccMs2 = KmhPerSecondToMs2(a);
  }
}
