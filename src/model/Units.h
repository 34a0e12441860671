// The unit conversions of the passes and the shift rules. Each is written
// here once, in the one order of operations the results depend on: the
// result files are compared to the last bit, and a conversion written as
// (v − vp) / dt × 1000 / 3600 in one place and × (1000 / 3600) in another
// would part in it.
#ifndef CONVERTD_MODEL_UNITS_H_
#define CONVERTD_MODEL_UNITS_H_

// A step length in tenths of a second (StepLength), in seconds.
inline double StepSeconds(int tenths) { return tenths / 10.0; }

// An acceleration in km/h per s, in m/s²: × 1000, then / 3600.
inline double KmhPerSecondToMs2(double a) { return a * 1000 / 3600; }

// The acceleration [m/s²] that takes the speed from vFrom to vTo [km/h] in
// dt seconds.
inline double StepAcceleration(double vFrom, double vTo, double dt) {
  return KmhPerSecondToMs2((vTo - vFrom) / dt);
}

// The speed [km/h] reached from v [km/h] after dt seconds at acc [m/s²].
inline double SpeedAfter(double v, double acc, double dt) { return v + acc * dt * 3.6; }

#endif  // CONVERTD_MODEL_UNITS_H_
