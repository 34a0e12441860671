// The readers' warnings of an input as Python warnings of the class
// convertd.InputWarning, one per line a single run of ConvertD prints
// after "ConvertD: warning: ". Python's warning filters decide what becomes
// of them: shown once per place (the default), always, ignored, or raised
// as an error (warnings.simplefilter("error", convertd.InputWarning)).
#ifndef CONVERTD_PYTHON_WARN_H_
#define CONVERTD_PYTHON_WARN_H_

#include <pybind11/pybind11.h>

#include <vector>

#include "input/InputWarnings.h"

namespace py = pybind11;

// Issues each warning, attributed to the caller of the module's function.
// Throws error_already_set when a filter makes a warning an error.
void WarnInPython(const std::vector<stInputWarning>& warnings);

#endif  // CONVERTD_PYTHON_WARN_H_
