// EnvRead: the initialisation of a conversion. It assigns the constants,
// reads the name file DATA, the driving pattern, the vehicle specification
// and the full-load curve, and builds the per-gear table.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "context/CalculateProc.h"
#include "input/CommFun.h"
#include "input/CsvFile.h"
#include "input/NameFile.h"

namespace {

const char* const kNameFile = kNameFileName;
const int kMaxGears = 100;  // more gears than any vehicle has: a typing error

// Field 0 of a line of a file read with CCsvFile; empty when not given.
std::string Field0(CCsvFile& file, int lineNo) {
  if (!file.SetAtRec(lineNo)) return std::string();
  return file.Strings(0);
}

// Why a file cannot be opened for reading.
std::string OpenError(const std::string& name) {
  FILE* file = std::fopen(name.c_str(), "r");
  if (file == nullptr) return std::strerror(errno);
  std::fclose(file);
  return "a read error";
}

}  // namespace

// The fixed settings of every conversion.
void TCalculateProc::SetConstants() {
  TimeStep = 1.0;
  LowestShiftGear = 2;
  ShiftTime = 3.0;
  FinalEfficiency = 0.95;
  RotCoefA = 0.03;
  RotCoefB = 0.07;
  CrewUnitWeight = 55;
  NecPercent = 4.0;
  NesPercent = 5.0;
  Pi = 3.14;
  Gravity = 9.8;
}

bool TCalculateProc::EnvRead() {
  SetConstants();
  InputFileNames.clear();

  // The names of the three inputs: from DATA, or as given.
  std::string patternName = Inputs.Pattern.Name;
  std::string vehicleName = Inputs.Vehicle.Name;
  std::string curveName = Inputs.Curve.Name;
  if (Inputs.FromNameFile) {
    if (!TCommFun::FileExists(kNameFile, *Console)) {
      ReportError("%s: the name file cannot be opened in the working folder: %s", kNameFile,
                  OpenError(kNameFile).c_str());
      return false;
    }
    stNameFile names;
    if (!ReadNameFile(kNameFile, names)) {
      ReportError("%s: cannot be read", kNameFile);
      return false;
    }
    InputFileNames.push_back(kNameFile);
    patternName = names.Pattern;
    vehicleName = names.Vehicle;
    curveName = names.Curve;
  }

  if (!CheckInput(Inputs.Pattern, patternName, 1, "driving pattern")) return false;
  InputFileNames.push_back(patternName);
  if (!PtnRead(patternName)) return false;

  if (!CheckInput(Inputs.Vehicle, vehicleName, 2, "vehicle specification")) return false;
  InputFileNames.push_back(vehicleName);
  if (!ReadVehicle(vehicleName)) return false;

  if (!CheckInput(Inputs.Curve, curveName, 3, "full-load curve")) return false;
  InputFileNames.push_back(curveName);
  if (ReadMaxTorqueData(curveName) == -1) return false;

  if (!GetExceedF()) {
    ReportError("%s: a gear has no ratio", vehicleName.c_str());
    return false;
  }
  return true;
}

// An input given as text is there; a file must exist. The message of a
// missing file names the line of DATA that named it.
bool TCalculateProc::CheckInput(const stInputFile& input, const std::string& name, int dataLine,
                                const char* what) {
  if (input.HasText) return true;
  if (TCommFun::FileExists(name, *Console)) return true;
  if (name.empty()) {
    if (Inputs.FromNameFile) {
      ReportError("%s: line %d names no %s file", kNameFile, dataLine, what);
    } else {
      ReportError("no %s file is named", what);
    }
  } else {
    ReportError("%s: the %s file cannot be opened: %s", name.c_str(), what,
                OpenError(name).c_str());
  }
  return false;
}

// The text of an input: as given, or read from its file. A given text is
// handed over, not copied: a pattern may be hundreds of megabytes.
bool TCalculateProc::InputText(stInputFile& input, const std::string& name, std::string& content,
                               std::string& why) {
  if (!input.HasText) return TCommFun::ReadWholeFile(name, content, why);
  content.swap(input.Text);
  std::string().swap(input.Text);
  return true;
}

// Reads the vehicle specification: one value per line, field 0 of the line.
// The lines after the gear count move with the gear count G of line 7.
bool TCalculateProc::ReadVehicle(const std::string& fileName) {
  CCsvFile spec;
  std::string content, why;
  if (!InputText(Inputs.Vehicle, fileName, content, why) || !spec.ReadText(content, " ,")) {
    ReportError("%s: cannot be read: %s", fileName.c_str(), why.c_str());
    return false;
  }
  const char* file = fileName.c_str();
  bool finite = true;
  // A decimal value of a line, or its default when the line gives none.
  auto value = [&](int lineNo, double byDefault, const char* what) {
    std::string text = Field0(spec, lineNo);
    if (text.empty()) return byDefault;
    double v = TCommFun::StrToValue(text);
    if (!std::isfinite(v) && finite) {
      ReportError("%s: line %d: %s %s is too large a number", file, lineNo, what,
                         TCommFun::Quote(text).c_str());
      finite = false;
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
  Crew = value(3, 0, "crew");
  double w0 = value(1, 0, "vehicle weight W0");
  double payload = value(2, 0, "payload");
  W0 = w0;
  TestW0 = w0;
  Payload = payload;
  TestPayload = payload / 2;
  Height = value(4, 0, "height");
  Width = value(5, 0, "width");
  TireRadius = value(6, 0, "tyre radius");
  std::string gearText = Field0(spec, 7);
  GearNum = gearText.empty() ? 7 : TCommFun::StrToInt(gearText);
  if (GearNum > kMaxGears) {
    ReportError("%s: line 7: gear count %s is above %d", file,
                       TCommFun::Quote(gearText).c_str(), kMaxGears);
    return false;
  }

  GearRatio.clear();
  for (int g = 1; g <= GearNum; ++g) GearRatio.push_back(value(g + 7, 1.0, "gear ratio"));
  FinalRatio = value(GearNum + 8, 4.711, "final ratio");
  Nidle = value(GearNum + 9, 500, "Nidle");
  Nrate = value(GearNum + 10, 3000, "Nrate");
  Nex = value(GearNum + 11, 3100, "Nex");
  if (!finite) return false;
  MaxNe = GetMaxNe();

  Nec = (MaxNe - Nidle) * NecPercent / 100 + Nidle;
  Nes = (MaxNe - Nidle) * NesPercent / 100 + Nidle;
  return CheckVehicle(fileName);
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
    ReportError("%s: line 6: tyre radius %g m must be above 0 (an empty line gives 0)",
                       file, TireRadius);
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
    ReportError("%s: line %d: final ratio %g must be above 0", file, GearNum + 8,
                       FinalRatio);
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
