// The module's arguments checked as Python expects: an argument of the
// wrong kind is a TypeError that names the argument and the type given
// ("time must be a sequence of numbers, not NoneType"), a value of the
// right kind that cannot be used a ValueError. pybind11's own message
// ("incompatible function arguments") names neither.
#ifndef CONVERTD_PYTHON_ARGUMENTS_H_
#define CONVERTD_PYTHON_ARGUMENTS_H_

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The name of value's type, as Python prints it: "NoneType", "str".
std::string TypeName(py::handle value);

// A one-dimensional array of doubles from a sequence of numbers (a list, a
// numpy array, a pandas Series; None in a list becomes NaN). TypeError for a
// value that is no sequence (None, a number, a str) or holds what is no
// number; ValueError for an array of more dimensions. what names it.
DoubleArray NumberSequence(py::handle values, const std::string& what);

// A number (int, float, numpy number) as a double; TypeError for anything
// else.
double NumberArgument(py::handle value, const std::string& what);

// A yes/no argument: True or False, None (False), or anything Python takes
// as a number (1, numpy.bool_); TypeError for anything else ("yes", a list).
bool FlagArgument(py::handle value, const std::string& what);

#endif  // CONVERTD_PYTHON_ARGUMENTS_H_
