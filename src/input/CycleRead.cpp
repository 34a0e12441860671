#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "input/CycleFormat.h"
#include "input/CycleReaders.h"

namespace {

// Anything beyond this is not an input of a conversion (as for the
// pattern reader).
const unsigned long long kMaxInput = 2ull << 30;

}  // namespace

bool ReadCycle(const std::string& name, const std::string& text, TCycleFormat format,
               stCycle* cycle, std::vector<stInputWarning>* warnings, std::string* error) {
  if (format == kCycleAuto) format = RecogniseCycleFormat(text);
  switch (format) {
    case kCycleEpa:
      return ReadEpaCycle(name, text, cycle, warnings, error);
    case kCycleFastsim:
      return ReadFastsimCycle(name, text, cycle, warnings, error);
    case kCycleVecto:
      return ReadVectoCycle(name, text, cycle, warnings, error);
    case kCycleAuto:
    case kCycleLegacy:
      break;
  }
  return ReadLegacyCycle(name, text, cycle, warnings, error);
}

bool ReadCycleText(const std::string& name, std::string* text, std::string* error) {
  text->clear();
  FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    *error = name + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  std::string why;
  if (::fstat(::fileno(file), &st) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = "a folder, not a file";
  } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    why = "a device, not a file";
  } else {
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
      text->append(chunk, got);
      if (text->size() > kMaxInput) {
        why = "larger than 2 GiB, more than any input of a conversion";
        break;
      }
    }
    if (why.empty() && std::ferror(file)) why = std::strerror(errno);
  }
  std::fclose(file);
  if (why.empty()) return true;
  text->clear();
  *error = name + ": " + why;
  return false;
}

bool ReadCycleFile(const std::string& name, TCycleFormat format, stCycle* cycle,
                   std::vector<stInputWarning>* warnings, std::string* error) {
  std::string text;
  if (!ReadCycleText(name, &text, error)) return false;
  return ReadCycle(name, text, format, cycle, warnings, error);
}

