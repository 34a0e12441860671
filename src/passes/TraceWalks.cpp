#include "passes/TraceWalks.h"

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
// s are worked out here and used at once. Records before the first pattern
// point belong to no segment and are done as they come.
void TPass1Walk::Step(Pos r) {
  const bool patternPoint = r->Vpattern() != 0 || r->PatternMark != 0;
  if (!patternPoint) {
    if (!haveStart_) done_(r);
    return;
  }
  const double endSpeed = r->Vpattern();
  if (haveStart_) {
    double dv = endSpeed - startSpeed_;
    double dt = r->Time10 / 10 - start_->Time10 / 10;
    double a = Slope(dv, dt);
    // Read before the segment's records are handed on: a later stage may
    // change the start record (the T1/T2 setting clears its Fixed).
    const unsigned char fixed = start_->Fixed;
    for (Pos x = start_; x != r; ++x) {
      const double segTime = x == start_ ? 0 : x->Time10 / 10 - t0_;
      x->AccMs2 = KmhPerSecondToMs2(a);
      x->Vtarget = a * segTime + startSpeed_;
      x->Fixed = fixed;
      done_(x);
    }
  }
  haveStart_ = true;
  start_ = r;
  startSpeed_ = endSpeed;
  t0_ = r->Time10 / 10;
}

// The last pattern point starts no segment: it keeps no target speed.
void TPass1Walk::Finish(Pos end) {
  if (!haveStart_) return;
  start_->Vtarget = 0;
  for (Pos x = start_; x != end; ++x) done_(x);
}

void TPass2Walk::Step(Pos r) {
  if (r->Vtarget == speed_) {
    r->Mode = mode_ != 0 ? 5 : 0;
  } else if (r->Vtarget > speed_) {
    if (r == begin_) {
      r->Mode = 2;
    } else if (mode_ == 0) {
      prev_->Mode = 5;  // a drive starts at the last standstill record
      r->Mode = 5;
    } else {
      r->Mode = 5;
    }
  } else {
    r->Mode = r->Vtarget == 0 ? 0 : 4;
  }
  mode_ = r->Mode;
  speed_ = r->Vtarget;
  prev_ = r;
}

// The marking of a record reads only the mode of the record before it, and
// the shift clock and step length of a record only what the marking left on
// it and the time of the next.
void TStartMarkWalk::Step(Pos r) {
  if (prevMode_ == 0 && r->Mode == 5 && r->TKind == 0) {
    r->Mode = 1;
    r->TKind = 2;
    r->Fixed = 0;
    r->StepLength = 0;
  }
  prevMode_ = r->Mode;
  if (r->TKind == 2) r->GearTime = static_cast<int>(shiftTime_ * 10);
  Pos n = r + 1;
  r->StepLength = n != end_ ? static_cast<int>(n->Time10 - r->Time10) : 0;
}
