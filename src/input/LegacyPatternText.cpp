#include "input/LegacyPatternText.h"

#include "base/Format.h"

std::string LegacyPatternText(const stCycle& cycle) {
  std::string text = cycle.HasGear ? "time(s)\tspeed(km/h)\tgear\n" : "time(s)\tspeed(km/h)\n";
  text.reserve(text.size() + cycle.Points.size() * 20);
  for (const stCyclePoint& p : cycle.Points) {
    text += NumberText(p.Time);
    text += '\t';
    text += NumberText(p.Speed);
    if (cycle.HasGear) {
      text += '\t';
      if (p.Gear == 0) {
        text += 'N';
      } else {
        text += std::to_string(p.Gear);
      }
    }
    text += '\n';
  }
  return text;
}
