// The texts the module hands to the conversion library in place of files:
// a driving pattern built from arrays, and a vehicle specification and a
// full-load curve built from their values. Each text has the exact format
// of the file docs/convertd.md describes, with every number printed so that the
// readers get back the same double, so that a conversion from these texts
// gives the rows a conversion from the equivalent files gives.
#ifndef CONVERTD_PYTHON_INPUTTEXTS_H_
#define CONVERTD_PYTHON_INPUTTEXTS_H_

#include <stdexcept>
#include <string>
#include <vector>

#include "base/Format.h"
#include "input/InputWarnings.h"
#include "model/Vehicle.h"

// A value the module refuses before the conversion starts (a time that is
// not a finite number, a gear that is not a whole number): raised in Python
// as convertd.InputError.
class TInputValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A driving pattern of count points: a header line, then per point the time,
// a tab and the speed, "IDLE" where the speed is NaN. With gear (may be
// null) a third column: "N" for 0, nothing on a line whose gear is NaN (the
// gear of the line before carries on, as in a file). Throws
// TInputValueError for a time or speed that is infinite or a time that is
// NaN, and for a gear that is not a whole number.
std::string PatternText(const double* time, const double* speed, const double* gear,
                        size_t count);

// The points of a driving pattern file as the pattern reader reads its
// lines (input/PatternLine.h): time, speed (NaN for IDLE, which the reader takes as 0
// like a speed of 0), gear (NaN on a line without one, 0 for N).
struct stPatternArrays {
  std::vector<double> Time, Speed, Gear;
  bool HasGear = false;  // some line gives a gear
};

// Reads a driving pattern: name is the file (or, with text, only names it
// in messages). False with the reader's message in error when the file
// cannot be read. The values are not checked: the conversion does that.
// The warnings are the pattern reader's of the lines (those that need no
// vehicle), as a conversion of the file shows them.
bool ReadPatternArrays(const std::string& name, const std::string* text, stPatternArrays* out,
                       std::vector<stInputWarning>* warnings, std::string* error);

// The vehicle file: one value per line with its name as a comment, as many
// gears as vehicle.GearRatio holds. Throws TInputValueError for a value that
// is not a finite number.
std::string VehicleText(const stVehicle& vehicle);

// Reads a vehicle specification with the converter's own reader and
// checks: name is the file (or, with text, only names it in messages).
// False with the converter's message in error; the reader's warnings (a
// value read as something else than what was written) in warnings.
bool ReadVehicleSpec(const std::string& name, const std::string* text, stVehicle* vehicle,
                     std::vector<stInputWarning>* warnings, std::string* error);

// The points of a full-load curve, in file order.
struct stCurveSpec {
  std::vector<double> Ne;  // rpm
  std::vector<double> Te;  // N·m
};

// The curve file: a header line, then "Ne,Te" per point. Throws
// TInputValueError for a value that is not a finite number.
std::string CurveText(const stCurveSpec& curve);

// Reads a full-load curve with the converter's reader: its points ordered
// by engine speed, of two points with the same speed the first. False with
// the converter's message in error; the reader's warnings in warnings.
bool ReadCurveSpec(const std::string& name, const std::string* text, stCurveSpec* curve,
                   std::vector<stInputWarning>* warnings, std::string* error);

#endif  // CONVERTD_PYTHON_INPUTTEXTS_H_
