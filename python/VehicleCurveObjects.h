// convertd.Vehicle and convertd.Curve: a vehicle specification and a
// full-load curve as small Python objects whose fields carry the names and
// units of the file lines, made in code, read from a file or a text with
// the converter's own readers, and turned into the file's text for a
// conversion.
#ifndef CONVERTD_PYTHON_VEHICLECURVEOBJECTS_H_
#define CONVERTD_PYTHON_VEHICLECURVEOBJECTS_H_

#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

// Whether arg is an input's text rather than a file name, and then the text.
// bytes are a text; a str that names an existing file, or that holds no
// line end, is a file name, any other str a text; os.PathLike is a file
// name. Throws TypeError for anything else; what names the argument.
bool SourceIsText(py::handle arg, const char* what, std::string& text);

// A file name as the file system takes it, from a str or os.PathLike (any
// bytes, as os.fsencode gives them). Throws TypeError for anything else and
// ValueError for a name holding a NUL, which no file name holds.
std::string FileNameOf(py::handle arg, const char* what);

// Registers convertd.Vehicle and convertd.Curve.
void BindVehicleCurveObjects(py::module_& m);

#endif  // CONVERTD_PYTHON_VEHICLECURVEOBJECTS_H_
