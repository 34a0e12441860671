// Detection of the stretches where the engine runs above Nex, and the
// converter's warning about them.
#include "output/OverspeedWarning.h"

#include <cstdio>
#include <cstdlib>

#include "output/ResultLine.h"
#include "base/Format.h"

double PrintedEngineSpeed(double ne) {
  std::string text;
  AppendTwoStage(ne, text);
  return std::strtod(text.c_str(), nullptr);
}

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

std::vector<std::string> OverspeedWarningLines(const std::vector<stOverspeedStretch>& stretches,
                                               const std::vector<stFollowPoint>& points,
                                               double nex) {
  std::vector<std::string> lines;
  if (stretches.empty()) return lines;
  size_t count = 0;
  for (const stOverspeedStretch& s : stretches) count += s.Last - s.First + 1;
  lines.push_back("the engine runs above Nex " + Format("%g", nex) + " rpm on " +
                  std::to_string(count) + (count == 1 ? " line" : " lines") +
                  " of the result file, in " + std::to_string(stretches.size()) +
                  (stretches.size() == 1 ? " stretch" : " stretches") + " of the " +
                  std::to_string(points.back().Time - points.front().Time) +
                  " s cycle; a test bench cannot run these points");
  for (const stOverspeedStretch& s : stretches) {
    const std::string gears =
        std::string(s.Gears.size() > 1 ? "gears " : "gear ") + GearList(s.Gears);
    if (s.First == s.Last) {
      lines.push_back("  at " + std::to_string(s.Start) + " s: engine speed " +
                      Format("%.1f", s.MaxNe) + " rpm, " + gears);
    } else {
      lines.push_back("  " + std::to_string(s.Start) + " s to " + std::to_string(s.End) +
                      " s (" + std::to_string(s.Last - s.First + 1) +
                      " lines): largest engine speed " + Format("%.1f", s.MaxNe) + " rpm at " +
                      std::to_string(s.MaxNeTime) + " s, " + gears);
    }
  }
  return lines;
}
