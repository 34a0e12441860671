#include "input/NameFile.h"

#include "input/CsvFile.h"

const char kNameFileName[] = "DATA";

namespace {

std::string Field0(CCsvFile& file, int lineNo) {
  if (!file.SetAtRec(lineNo)) return std::string();
  return file.Strings(0);
}

}  // namespace

bool ReadNameFile(const std::string& path, stNameFile& names) {
  CCsvFile file;
  if (!file.ReadFile(path, " ,")) return false;
  names.Pattern = Field0(file, 1);
  names.Vehicle = Field0(file, 2);
  names.Curve = Field0(file, 3);
  return true;
}
