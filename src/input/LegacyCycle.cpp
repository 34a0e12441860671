// A legacy pattern read into a cycle value, line by line as the pattern
// reader reads it (input/PatternLine.h), for the callers that want a
// pattern's points whatever its format (convertd.read_cycle).
#include "input/CommFun.h"
#include "input/CycleReaders.h"
#include "input/PatternLine.h"

namespace {

const size_t kPatternLineBuffer = 1024;  // as the pattern reader reads its lines

}  // namespace

bool ReadLegacyCycle(const std::string&, const std::string& text, stCycle* cycle,
                     std::vector<stInputWarning>*, std::string*) {
  *cycle = stCycle();
  cycle->Format = kCycleLegacy;
  size_t pos = 0;
  std::string_view line;
  int lineNo = 0;
  int carried = 0;
  while (TCommFun::NextLine(text, pos, kPatternLineBuffer, line)) {
    TPatternValues v;
    if (++lineNo == 1 || !ReadPatternLine(line, v)) continue;
    if (v.hasGear) carried = v.gear;
    cycle->HasGear = cycle->HasGear || v.hasGear;
    stCyclePoint p;
    p.Line = lineNo;
    p.Time = v.time;
    p.Speed = v.speed;
    p.Gear = carried;
    cycle->Points.push_back(p);
  }
  return true;
}
