// The fleet benchmark's driving pattern: a WLTC-like 1,800 s cycle at 1 Hz
// in four phases of rising speed (low 590 s to 56 km/h, medium 435 s to
// 76 km/h, high 455 s to 97 km/h, extra high 320 s to 131 km/h), made up
// for the benchmark from phases of our own: not the legal cycle, but its
// shape, stops and speeds, so that a batch of it costs what a fleet study
// of light-commercial vehicles costs.
#ifndef CONVERTD_BENCH_WLTCCYCLE_H_
#define CONVERTD_BENCH_WLTCCYCLE_H_

#include <string>
#include <vector>

// Target speeds, km/h, one per second from t = 0 to t = 1800 s: 1801
// points, standstill at both ends.
std::vector<double> WltcCycleSpeeds();

// A pattern file of the cycle, repeated until it has `points` lines after
// the header (t = 0, 1, ... points - 1 s), standstill written as IDLE.
// With 0 points, one cycle.
std::string WltcCyclePattern(long points = 0);

#endif  // CONVERTD_BENCH_WLTCCYCLE_H_
