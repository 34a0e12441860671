// The name file DATA: field 0 of its first three lines names the driving
// pattern, the vehicle specification and the full-load curve. The fields
// are split like every line of the input files (blank, tab, carriage
// return, line feed and comma separate; double quotes enclose a name with
// blanks); a missing line gives an empty name.
#ifndef CONVERTD_INPUT_NAMEFILE_H_
#define CONVERTD_INPUT_NAMEFILE_H_

#include <string>

struct stNameFile {
  std::string Pattern;
  std::string Vehicle;
  std::string Curve;
};

extern const char kNameFileName[];  // "DATA"

// Reads the name file at path. False when it cannot be read.
bool ReadNameFile(const std::string& path, stNameFile& names);

#endif  // CONVERTD_INPUT_NAMEFILE_H_
