#include "input/LegacyPatternText.h"

#include <charconv>

namespace {

// The shortest text that reads back as exactly v (v finite).
void AppendNumber(std::string& text, double v) {
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
  text.append(buf, r.ptr);
}

}  // namespace

std::string LegacyPatternText(const stCycle& cycle) {
  std::string text = cycle.HasGear ? "time(s)\tspeed(km/h)\tgear\n" : "time(s)\tspeed(km/h)\n";
  text.reserve(text.size() + cycle.Points.size() * 20);
  for (const stCyclePoint& p : cycle.Points) {
    AppendNumber(text, p.Time);
    text += '\t';
    AppendNumber(text, p.Speed);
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
