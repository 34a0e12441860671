#include "report/ReportInfo.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/Paths.h"
#include "base/Utf8.h"

namespace {

// The longest header text kept: a header line is a title, not data.
const size_t kMaxHeader = 300;

std::string LocalTime(time_t t) {
  struct tm parts;
  if (localtime_r(&t, &parts) == nullptr) return "";
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &parts);
  return buf;
}

std::string Absolute(const std::string& folder) {
  char buf[PATH_MAX];
  if (::realpath(folder.c_str(), buf) == nullptr) return folder;
  return buf;
}

// The first line of a file, without its line end; false when it cannot be
// opened.
bool FirstLine(const std::string& name, std::string& line) {
  FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return false;
  line.clear();
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\n' && line.size() < 4 * kMaxHeader) {
    line += static_cast<char>(c);
  }
  std::fclose(f);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

stReportInfo GatherReportInfo(const std::string& resultName, const stReportVehicle& vehicle) {
  stReportInfo info;
  info.ResultName = resultName;
  info.Folder = Absolute(FolderOf(resultName));
  struct stat st;
  if (::stat(resultName.c_str(), &st) == 0) info.ResultDate = LocalTime(st.st_mtime);
  info.MadeDate = LocalTime(std::time(nullptr));
  info.PatternFile = BaseName(vehicle.PatternName);
  std::string pattern = vehicle.PatternName;
  if (!pattern.empty() && pattern[0] != '/' && !vehicle.Folder.empty() && vehicle.Folder != ".") {
    pattern = vehicle.Folder + "/" + pattern;
  }
  std::string header;
  if (!pattern.empty() && FirstLine(pattern, header)) {
    info.PatternRead = true;
    for (char& c : header) {
      if (c == '\t') c = ' ';
    }
    header = ValidUtf8(header);
    // Runs of spaces from the tab-separated column titles shrink to one.
    std::string compact;
    for (char c : header) {
      if (c == ' ' && (compact.empty() || compact.back() == ' ')) continue;
      compact += c;
    }
    while (!compact.empty() && compact.back() == ' ') compact.pop_back();
    if (compact.size() > kMaxHeader) {
      size_t cut = kMaxHeader;
      // Not in the middle of a UTF-8 sequence.
      while (cut > 0 && (static_cast<unsigned char>(compact[cut]) & 0xC0) == 0x80) --cut;
      compact = compact.substr(0, cut) + "\u2026";
    }
    info.PatternHeader = compact;
  }
  return info;
}
