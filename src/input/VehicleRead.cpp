// The vehicle specification: one value per line, field 0 of the line, the
// lines after the gear count moving with the gear count G of line 7. A value
// not given takes its default; text that is no number reads as 0; anything
// after the first blank, tab or comma is a comment. All of that is read as
// it always was, and every case where what is read differs from what was
// written, or a value is almost certainly a mistake, is warned of
// (input/InputWarnings.h).
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "context/CalculateProc.h"
#include "input/CommFun.h"
#include "input/CsvFile.h"
#include "base/Format.h"

namespace {

const int kMaxGears = 100;               // more gears than any vehicle has: a typing error
const size_t kSpecLineBuffer = 4096;     // the line reader's buffer
const double kPlausibleMass = 100000;    // kg
const double kPlausibleRadius = 2;       // m
const double kPlausibleEngineSpeed = 20000;  // rpm

// Field 0 of a line of a file read with CCsvFile; empty when not given.
std::string Field0(CCsvFile& file, int lineNo) {
  if (!file.SetAtRec(lineNo)) return std::string();
  return file.Strings(0);
}

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool TCalculateProc::ReadVehicle(const std::string& fileName) {
  CCsvFile spec;
  std::string content, why;
  if (!InputText(Inputs.Vehicle, fileName, content, why) || !spec.ReadText(content, " ,")) {
    ReportError("%s: cannot be read: %s", fileName.c_str(), why.c_str());
    return false;
  }
  // The lines as written, for the warnings.
  std::vector<std::string_view> raw;
  {
    size_t pos = 0;
    std::string_view line;
    while (TCommFun::NextLine(content, pos, kSpecLineBuffer, line)) {
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
      raw.push_back(line);
    }
  }
  const int lineCount = static_cast<int>(raw.size());
  const char* file = fileName.c_str();
  auto warn = [&](int lineNo, const char* kind, const std::string& text) {
    Warnings.Add(fileName, lineNo, kind, text);
  };

  bool finite = true;
  // A decimal value of a line, or its default when the line gives none.
  auto value = [&](int lineNo, double byDefault, const char* what, const char* unit) {
    std::string text = Field0(spec, lineNo);
    const std::string taken = std::string(what) + " is taken as " + ShortNumber(byDefault) +
                              (*unit ? std::string(" ") + unit : std::string());
    if (text.empty()) {
      if (lineNo < 1) {
        // A negative gear count moves the lines after it before the first.
        warn(0, "missing line",
             "no line " + std::to_string(lineNo) + " (the gear count moves it before line 1): " +
                 taken);
      } else if (lineNo > lineCount) {
        warn(lineNo, "missing line",
             "missing (the file ends at line " + std::to_string(lineCount) + "): " + taken);
      } else if (raw[lineNo - 1].find_first_not_of(" \t,") == std::string_view::npos) {
        warn(lineNo, "empty line", "empty: " + taken);
      } else {
        warn(lineNo, "value after a blank or comma",
             TCommFun::Quote(raw[lineNo - 1]) +
                 " begins with a blank, tab or comma, so its value is not read: " + taken +
                 "; remove what stands before the value");
      }
      return byDefault;
    }
    size_t used;
    double v = TCommFun::StrToValue(text, used);
    if (!std::isfinite(v) && finite) {
      ReportError("%s: line %d: %s %s is too large a number", file, lineNo, what,
                  TCommFun::Quote(text).c_str());
      finite = false;
    }
    if (used == 0) {
      warn(lineNo, "text where a number belongs",
           std::string(what) + " " + TCommFun::Quote(text) + " is not a number: it is read as 0");
    } else if (used < text.size()) {
      warn(lineNo, "number followed by text",
           std::string(what) + " " + TCommFun::Quote(text) + " is read as " + ShortNumber(v) +
               ": the text after the number is not read");
    } else {
      // Digits after a comma or blank: a decimal comma, or a value split
      // in two.
      spec.SetAtRec(lineNo);
      const std::string next = spec.Strings(1);
      if (AllDigits(next)) {
        std::string_view line = raw[lineNo - 1];
        size_t at = line.find(next, line.find(text) + text.size());
        std::string_view written = line.substr(0, at == std::string_view::npos ? line.size()
                                                                           : at + next.size());
        warn(lineNo, "decimal comma",
             std::string(what) + " " + TCommFun::Quote(written) + " is read as " + ShortNumber(v) +
                 ": a comma or blank ends the value; write a decimal point (" + text + "." +
                 next + ")");
      }
    }
    return v;
  };

  std::string w0Text = Field0(spec, 1);
  if (w0Text.empty()) {
    ReportError("%s: line 1: the vehicle weight W0 is not given", file);
    return false;
  }
  std::string payloadText = Field0(spec, 2);
  if (payloadText.empty()) {
    ReportError("%s: line 2: the payload is not given", file);
    return false;
  }
  Crew = value(3, 0, "crew", "");
  double w0 = value(1, 0, "vehicle weight W0", "kg");
  double payload = value(2, 0, "payload", "kg");
  W0 = w0;
  TestW0 = w0;
  Payload = payload;
  TestPayload = payload / 2;
  Height = value(4, 0, "height", "m");
  Width = value(5, 0, "width", "m");
  TireRadius = value(6, 0, "tyre radius", "m");
  std::string gearText = Field0(spec, 7);
  if (gearText.empty()) {
    value(7, 7, "the gear count", "");  // warns of the default
    GearNum = 7;
  } else {
    size_t used;
    GearNum = TCommFun::StrToInt(gearText, used);
    if (used < gearText.size()) {
      warn(7, "gear count not a whole number",
           "gear count " + TCommFun::Quote(gearText) + " is read as " + std::to_string(GearNum) +
               ": it is a whole number");
    }
  }
  if (GearNum > kMaxGears) {
    ReportError("%s: line 7: gear count %s is above %d", file, TCommFun::Quote(gearText).c_str(),
                kMaxGears);
    return false;
  }

  GearRatio.clear();
  for (int g = 1; g <= GearNum; ++g) GearRatio.push_back(value(g + 7, 1.0, "gear ratio", ""));
  FinalRatio = value(GearNum + 8, 4.711, "final ratio", "");
  Nidle = value(GearNum + 9, 500, "Nidle", "rpm");
  Nrate = value(GearNum + 10, 3000, "Nrate", "rpm");
  Nex = value(GearNum + 11, 3100, "Nex", "rpm");
  if (!finite) return false;
  MaxNe = GetMaxNe();

  Nec = (MaxNe - Nidle) * NecPercent / 100 + Nidle;
  Nes = (MaxNe - Nidle) * NesPercent / 100 + Nidle;
  WarnOfVehicle(fileName, lineCount, spec);
  Warnings.EndFile(fileName);
  return CheckVehicle(fileName);
}

// Values that the formulas take but that are almost certainly a mistake.
void TCalculateProc::WarnOfVehicle(const std::string& fileName, int lineCount, CCsvFile& spec) {
  auto warn = [&](int lineNo, const char* kind, const std::string& text) {
    Warnings.Add(fileName, lineNo, kind, text);
  };
  if (GearNum <= 0) {
    warn(7, "no gears", "gear count " + std::to_string(GearNum) + ": the vehicle has no gear");
  }
  if (W0 > kPlausibleMass) {
    warn(1, "implausible value",
         "vehicle weight W0 " + ShortNumber(W0) + " kg is above 100 t: is it given in kg?");
  }
  if (Payload > kPlausibleMass) {
    warn(2, "implausible value",
         "payload " + ShortNumber(Payload) + " kg is above 100 t: is it given in kg?");
  }
  if (TireRadius > kPlausibleRadius) {
    warn(6, "implausible value",
         "tyre radius " + ShortNumber(TireRadius) + " m is above 2 m: it is the radius in metres");
  }
  const struct {
    int lineNo;
    const char* name;
    double value;
  } speeds[] = {{GearNum + 9, "Nidle", Nidle}, {GearNum + 10, "Nrate", Nrate},
                {GearNum + 11, "Nex", Nex}};
  for (const auto& s : speeds) {
    if (s.value > kPlausibleEngineSpeed) {
      warn(s.lineNo, "implausible value",
           std::string(s.name) + " " + ShortNumber(s.value) + " rpm is above 20000 rpm");
    }
  }
  if (!(Nrate > Nidle)) {
    warn(GearNum + 10, "engine speeds out of order",
         "Nrate " + ShortNumber(Nrate) + " rpm is not above Nidle " + ShortNumber(Nidle) +
             " rpm: the engine has no range, and every N_norm of the result is printed as M");
  }
  if (Nex < Nrate) {
    warn(GearNum + 11, "engine speeds out of order",
         "Nex " + ShortNumber(Nex) + " rpm is below Nrate " + ShortNumber(Nrate) +
             " rpm: Nex is the upper limit of the engine speed");
  }
  // Values after the last line read: the gear count is likely too small.
  int last = 0;
  for (int n = GearNum < 0 ? lineCount + 1 : GearNum + 12; n <= lineCount; ++n) {
    if (!Field0(spec, n).empty() && TCommFun::StrToValue(Field0(spec, n)) != 0) last = n;
  }
  if (last > 0) {
    const std::string lines =
        last == GearNum + 12
            ? "line " + std::to_string(last) + " holds a value that is"
            : "lines " + std::to_string(GearNum + 12) + " to " + std::to_string(last) +
                  " hold values that are";
    warn(GearNum + 12, "lines not read",
         lines + " not read: with " + std::to_string(GearNum) +
             " gears (line 7) the file ends at line " + std::to_string(GearNum + 11) +
             "; is the gear count right?");
  }
}

// Values that would make the formulas divide by zero or lose their physical
// meaning are refused here, before the curve is looked at.
bool TCalculateProc::CheckVehicle(const std::string& fileName) {
  const char* file = fileName.c_str();
  if (W0 < 0) {
    ReportError("%s: line 1: vehicle weight W0 %g is below 0", file, W0);
    return false;
  }
  if (Payload < 0) {
    ReportError("%s: line 2: payload %g is below 0", file, Payload);
    return false;
  }
  if (!(TireRadius > 0)) {
    ReportError("%s: line 6: tyre radius %g m must be above 0 (an empty line gives 0)", file,
                TireRadius);
    return false;
  }
  for (int g = 1; g <= GearNum; ++g) {
    if (!(GearRatio[g - 1] > 0)) {
      ReportError("%s: line %d: ratio %g of gear %d must be above 0", file, g + 7,
                  GearRatio[g - 1], g);
      return false;
    }
  }
  if (!(FinalRatio > 0)) {
    ReportError("%s: line %d: final ratio %g must be above 0", file, GearNum + 8, FinalRatio);
    return false;
  }
  if (!(Nex > Nes)) {
    ReportError(
        "%s: line %d: Nex %g rpm must lie above Nes %g rpm (5 %% of the range Nidle %g to "
        "Nrate %g)",
        file, GearNum + 11, Nex, Nes, Nidle, MaxNe);
    return false;
  }
  return true;
}
