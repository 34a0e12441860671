#include "Arguments.h"

std::string TypeName(py::handle value) {
  return py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
}

DoubleArray NumberSequence(py::handle values, const std::string& what) {
  const bool array = py::isinstance<py::array>(values);
  if (!array && (!PySequence_Check(values.ptr()) || py::isinstance<py::str>(values) ||
                 py::isinstance<py::bytes>(values))) {
    throw py::type_error(what + " must be a sequence of numbers, not " + TypeName(values));
  }
  DoubleArray a = DoubleArray::ensure(values);
  if (!a) {
    // numpy's reason names the element ("could not convert string to float:
    // 'a'"); ensure() clears it, so it is asked for again.
    std::string why = "an element is no number";
    try {
      py::module_::import("numpy").attr("asarray")(values, py::dtype("float64"));
    } catch (py::error_already_set& e) {
      why = py::str(e.value()).cast<std::string>();
    }
    throw py::type_error(what + " must be a sequence of numbers: " + why);
  }
  if (a.ndim() != 1) {
    throw py::value_error(what + " must be one-dimensional, not of " + std::to_string(a.ndim()) +
                          " dimensions");
  }
  return a;
}

double NumberArgument(py::handle value, const std::string& what) {
  if (!PyNumber_Check(value.ptr()) || PyComplex_Check(value.ptr())) {
    throw py::type_error(what + " must be a number, not " + TypeName(value));
  }
  const double v = PyFloat_AsDouble(value.ptr());
  if (v == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return v;
}

bool FlagArgument(py::handle value, const std::string& what) {
  if (value.is_none()) return false;
  if (!PyBool_Check(value.ptr()) && !PyNumber_Check(value.ptr())) {
    throw py::type_error(what + " must be True or False, not " + TypeName(value));
  }
  const int truth = PyObject_IsTrue(value.ptr());
  if (truth < 0) throw py::error_already_set();
  return truth == 1;
}
