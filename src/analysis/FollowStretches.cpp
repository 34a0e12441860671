// Detection of the stretches where the vehicle falls behind its target.
#include "analysis/FollowStretches.h"

#include <cmath>
#include <cstdio>

#include "base/Format.h"

namespace {

const long long kGapCents = 1000;  // kFollowGapKmh in hundredths
const double kCentsLimit = 4e18;   // |SpeedCents|, half the range of long long

}  // namespace

long long SpeedCents(double kmh) {
  // Beyond this the text has more digits than a long long holds; no vehicle
  // goes that fast, and the nearest whole number is as good. Larger values
  // (a pattern may ask for any finite speed) saturate well inside the range,
  // so that the difference of two of them cannot overflow either.
  long long cents = 0;
  if (!(std::fabs(kmh) < 1e15) || !FixedDigits(kmh, 2, &cents)) {
    if (std::isnan(kmh)) return 0;
    return std::llround(std::fmax(-kCentsLimit, std::fmin(kCentsLimit, kmh * 100)));
  }
  return std::signbit(kmh) ? -cents : cents;
}

bool WithinGap(double vtarget, double vreal) {
  // A speed below 1e6 km/h prints within half a hundredth of its value, so
  // two of them at most kFollowGapKmh - 0.02 km/h apart print at most 999
  // hundredths apart.
  return std::fabs(vtarget) < 1e6 && std::fabs(vreal) < 1e6 &&
         vtarget - vreal <= kFollowGapKmh - 0.02;
}

std::vector<stFollowStretch> FindFollowStretches(const std::vector<stFollowPoint>& points) {
  std::vector<stFollowStretch> found;
  size_t i = 0;
  const size_t n = points.size();
  while (i < n) {
    if (WithinGap(points[i].Vtarget, points[i].Vreal)) {
      ++i;
      continue;
    }
    long long gap = SpeedCents(points[i].Vtarget) - SpeedCents(points[i].Vreal);
    if (gap <= kGapCents) {
      ++i;
      continue;
    }
    stFollowStretch s;
    s.First = i;
    s.Start = points[i].Time;
    long long largest = gap;
    s.MaxShortfallTime = points[i].Time;
    for (; i < n; ++i) {
      if (WithinGap(points[i].Vtarget, points[i].Vreal)) break;
      gap = SpeedCents(points[i].Vtarget) - SpeedCents(points[i].Vreal);
      if (gap <= kGapCents) break;
      if (gap > largest) {
        largest = gap;
        s.MaxShortfallTime = points[i].Time;
      }
      bool known = false;
      for (int g : s.Gears) known = known || g == points[i].Gear;
      if (!known) s.Gears.push_back(points[i].Gear);
      s.Last = i;
      s.End = points[i].Time;
    }
    s.MaxShortfall = static_cast<double>(largest) / 100;
    if (s.Duration() > kFollowMinSeconds) found.push_back(s);
  }
  return found;
}

double FollowShare(const std::vector<stFollowStretch>& stretches,
                   const std::vector<stFollowPoint>& points) {
  if (points.empty()) return 0;
  double cycle = static_cast<double>(points.back().Time) - points.front().Time;
  if (!(cycle > 0)) return 0;
  double covered = 0;
  for (const stFollowStretch& s : stretches) covered += s.Duration();
  return covered / cycle * 100;
}

std::string GearList(const std::vector<int>& gears) {
  std::string text;
  for (size_t i = 0; i < gears.size(); ++i) {
    if (i > 0) text += ", ";
    text += gears[i] == 0 ? std::string("N") : std::to_string(gears[i]);
  }
  return text;
}

std::vector<stFollowPoint> FollowPoints(const std::vector<stResultRow>& rows) {
  std::vector<stFollowPoint> points;
  points.reserve(rows.size());
  for (const stResultRow& r : rows) {
    stFollowPoint p;
    p.Time = r.Time;
    p.Vtarget = r.Vtarget;
    p.Vreal = r.Vreal;
    p.Gear = r.Gear;
    p.Ne = r.Ne;
    points.push_back(p);
  }
  return points;
}
