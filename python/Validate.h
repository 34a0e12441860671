// Result.validate: the validation of a bench run against a conversion's
// result, as ReportD --validate gives it (docs/validation.md), for a bench
// log given as arrays.
#ifndef CONVERTD_PYTHON_VALIDATE_H_
#define CONVERTD_PYTHON_VALIDATE_H_

#include <pybind11/pybind11.h>

#include "ResultObject.h"

namespace py = pybind11;

// The validation of the bench run time (s), speed (rpm), torque (N·m)
// against result, with the criteria file criteria (None: the built-in
// ones) and the largest time shift max_shift (s): the dict of ReportD
// --validate --json. Raises TypeError for arguments of the wrong kind and
// InputError for a log or criteria file that cannot be used.
py::dict ValidateResult(const TResultObject& result, py::handle time, py::handle speed,
                        py::handle torque, py::handle criteria, py::handle maxShift);

#endif  // CONVERTD_PYTHON_VALIDATE_H_
