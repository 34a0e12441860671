#include "Warn.h"

#include "ResultObject.h"

void WarnInPython(const std::vector<stInputWarning>& warnings) {
  if (warnings.empty()) return;
  py::object category = py::module_::import("convertd").attr("InputWarning");
  py::object warn = py::module_::import("warnings").attr("warn");
  // A file name in a message may be any bytes: decoded as Python decodes
  // file names. Level 1 is the Python code that called the module.
  for (const stInputWarning& w : warnings) warn(DecodedText(w.Message()), category, 1);
}
