// Detection of the stretches where the engine runs above Nex.
#include "analysis/OverspeedStretches.h"

#include "output/ResultLine.h"

double PrintedEngineSpeed(double ne) { return TwoStageValue(ne); }

std::vector<stOverspeedStretch> FindOverspeedStretches(const std::vector<stFollowPoint>& points,
                                                       double nex) {
  std::vector<stOverspeedStretch> found;
  const size_t n = points.size();
  for (size_t i = 0; i < n;) {
    if (!(points[i].Ne > nex)) {
      ++i;
      continue;
    }
    stOverspeedStretch s;
    s.First = i;
    s.Start = points[i].Time;
    s.MaxNe = points[i].Ne;
    s.MaxNeTime = points[i].Time;
    for (; i < n && points[i].Ne > nex; ++i) {
      if (points[i].Ne > s.MaxNe) {
        s.MaxNe = points[i].Ne;
        s.MaxNeTime = points[i].Time;
      }
      bool known = false;
      for (int g : s.Gears) known = known || g == points[i].Gear;
      if (!known) s.Gears.push_back(points[i].Gear);
      s.Last = i;
      s.End = points[i].Time;
    }
    found.push_back(s);
  }
  return found;
}
