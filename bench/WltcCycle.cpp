#include "WltcCycle.h"

#include "BenchUtil.h"

namespace {

// One phase: the target speed moves in a straight line from where the
// previous phase ended to `speed` over `seconds`. No phase asks for more
// than 3 km/h per second, which the van of bench/ manages in its low gears.
struct Phase {
  int seconds;
  double speed;  // km/h at the end of the phase
};

// Low: town traffic, eight trips with stops between them (590 s).
const Phase kLow[] = {
    {12, 0},
    {8, 15}, {6, 22}, {10, 20}, {8, 0},
    {20, 0},
    {12, 30}, {15, 34}, {10, 25}, {12, 38}, {15, 0},
    {18, 0},
    {14, 45}, {25, 50}, {10, 42}, {12, 56}, {20, 46}, {14, 30}, {10, 0},
    {22, 0},
    {10, 18}, {12, 26}, {20, 24}, {9, 0},
    {16, 0},
    {16, 40}, {30, 44}, {12, 35}, {18, 50}, {25, 48}, {16, 20}, {8, 0},
    {25, 0},
    {12, 28}, {14, 32}, {10, 0},
    {20, 0},
    {10, 20}, {14, 24}, {10, 0},
    {10, 0},
};

// Medium: suburban roads, three trips (435 s).
const Phase kMedium[] = {
    {12, 0},
    {14, 40}, {15, 52}, {15, 48}, {15, 62}, {25, 66}, {15, 55}, {20, 70},
    {20, 74}, {12, 60}, {18, 76}, {15, 70}, {20, 45}, {14, 0},
    {15, 0},
    {12, 30}, {18, 45}, {15, 50}, {20, 38}, {14, 0},
    {15, 0},
    {15, 45}, {15, 60}, {20, 58}, {20, 40}, {15, 0},
    {11, 0},
};

// High: rural roads, two trips (455 s).
const Phase kHigh[] = {
    {10, 0},
    {15, 45}, {20, 65}, {30, 72}, {20, 60}, {25, 80}, {30, 90}, {20, 84},
    {30, 97}, {25, 92}, {20, 70}, {25, 60}, {15, 35}, {12, 0},
    {15, 0},
    {14, 42}, {20, 60}, {26, 68}, {25, 80}, {20, 64}, {16, 30}, {10, 0},
    {12, 0},
};

// Extra high: motorway, one trip (320 s).
const Phase kExtraHigh[] = {
    {8, 0},
    {15, 50}, {20, 80}, {25, 100}, {40, 112}, {30, 118}, {20, 105}, {30, 122},
    {25, 131}, {30, 128}, {20, 110}, {20, 90}, {15, 60}, {12, 30}, {10, 0},
};

template <size_t N>
void Append(const Phase (&phases)[N], double& v, std::vector<double>& speeds) {
  for (const Phase& p : phases) {
    for (int i = 1; i <= p.seconds; ++i) speeds.push_back(v + (p.speed - v) * i / p.seconds);
    v = p.speed;
  }
}

}  // namespace

std::vector<double> WltcCycleSpeeds() {
  std::vector<double> speeds = {0};
  double v = 0;
  Append(kLow, v, speeds);
  Append(kMedium, v, speeds);
  Append(kHigh, v, speeds);
  Append(kExtraHigh, v, speeds);
  return speeds;
}

std::string WltcCyclePattern(long points) {
  const std::vector<double> cycle = WltcCycleSpeeds();
  if (points <= 0) points = static_cast<long>(cycle.size());
  // Repeated, the cycle's last point (standstill) is the next one's first;
  // one cycle ends on the first point's standstill again.
  const size_t period = cycle.size() - 1;
  return RepeatedPattern(cycle, period, points);
}
