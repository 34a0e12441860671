// Module functions that pickle. pybind11 gives each function a capsule as
// its self, which pickle cannot save, so that a function of the module
// could not be sent anywhere by value: Dask's client.map(convertd.
// convert_files, ...) pickles the function it sends to the workers. Each
// function named is replaced by a plain function of the module (its self
// the module, so that pickle saves it by name, as convertd.convert_files)
// that calls the pybind11 function with the same arguments.
#ifndef CONVERTD_PYTHON_PICKLABLEFUNCTIONS_H_
#define CONVERTD_PYTHON_PICKLABLEFUNCTIONS_H_

#include <pybind11/pybind11.h>

#include <initializer_list>

namespace py = pybind11;

// names: functions of m already defined; at most 8 in a process.
void MakeFunctionsPicklable(py::module_& m, std::initializer_list<const char*> names);

#endif  // CONVERTD_PYTHON_PICKLABLEFUNCTIONS_H_
