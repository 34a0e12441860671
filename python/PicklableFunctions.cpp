#include "PicklableFunctions.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

const size_t kMaxFunctions = 8;

// The pybind11 functions called, and the definitions of the functions that
// call them; both live as long as the process, as a module's functions do.
PyObject* Targets[kMaxFunctions];
PyMethodDef Definitions[kMaxFunctions];
std::string Docs[kMaxFunctions];
size_t Used = 0;

template <size_t N>
PyObject* Forward(PyObject*, PyObject* args, PyObject* kwargs) {
  return PyObject_Call(Targets[N], args, kwargs);
}

using TForward = PyObject* (*)(PyObject*, PyObject*, PyObject*);

template <size_t... I>
constexpr std::array<TForward, sizeof...(I)> Forwards(std::index_sequence<I...>) {
  return {&Forward<I>...};
}

const std::array<TForward, kMaxFunctions> kForwards =
    Forwards(std::make_index_sequence<kMaxFunctions>());

}  // namespace

void MakeFunctionsPicklable(py::module_& m, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (Used == kMaxFunctions) throw std::logic_error("MakeFunctionsPicklable: too many");
    const size_t i = Used++;
    py::object target = m.attr(name);
    Docs[i] = py::str(target.attr("__doc__")).cast<std::string>();
    Targets[i] = target.release().ptr();
    Definitions[i] = PyMethodDef{
        name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(kForwards[i])),
        METH_VARARGS | METH_KEYWORDS, Docs[i].c_str()};
    py::object module_name = m.attr("__name__");
    PyObject* function = PyCFunction_NewEx(&Definitions[i], m.ptr(), module_name.ptr());
    if (function == nullptr) throw py::error_already_set();
    m.attr(name) = py::reinterpret_steal<py::object>(function);
  }
}
