// Construction and destruction of the conversion object, and the small
// helpers of the context.
#include "context/CalculateProc.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

TCalculateProc* CalculateProc = nullptr;

namespace {

// The process's standard output and error, for the conversions that are
// given no console of their own. It keeps no state.
TStdConsole ProcessConsole;

}  // namespace

TCalculateProc::TCalculateProc() : TCalculateProc(ProcessConsole) {}

TCalculateProc::TCalculateProc(TConsole& console) : Console(&console) {
  Console->Out("Ver 1.1 ");
  Warnings.Reset(Console, false);
  OutFileName = "";
}

void TCalculateProc::ReportError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int len = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::vector<char> buf(len > 0 ? static_cast<size_t>(len) + 1 : 1, '\0');
  std::vsnprintf(buf.data(), buf.size(), format, again);
  va_end(again);
  std::string line(buf.data());
  if (FirstError.empty()) FirstError = line;
  Console->ErrLine(line);
}

TCalculateProc::~TCalculateProc() {
  DataClear();
  ExceedForce.clear();
  MaxTorque.Points.clear();
  CalcData.release();
  OutFileName.clear();
}

bool TCalculateProc::DataClear() {
  CalcData.clear();
  std::vector<double>().swap(RecordGrade);
  return true;
}

bool TCalculateProc::GetKG(double& kg) {
  kg = Gravity;
  return true;
}
