// What a report or a check is about, beyond the result's rows and the
// vehicle: the result file's folder and date, the cycle's header text, and
// when the report was made. These name the cycle in the report's heading
// and browser title, so that reports of different cycles, folders and
// engines can be told apart.
#ifndef CONVERTD_REPORT_REPORTINFO_H_
#define CONVERTD_REPORT_REPORTINFO_H_

#include <string>

#include "report/VehicleData.h"

struct stReportInfo {
  std::string ResultName;     // as given on the command line or found in a folder
  std::string Folder;         // the result's folder, absolute when it can be resolved
  std::string ResultDate;     // the result file's modification time, local, "YYYY-MM-DD HH:MM"
  std::string MadeDate;       // when the report was made, in the same form
  std::string PatternFile;    // the pattern's file name without its folders
  std::string PatternHeader;  // its header line, tabs as spaces, valid UTF-8; empty if unread
  bool PatternRead = false;   // false when the pattern file could not be read
};

// Gathers the information of the result resultName, made for vehicle
// (whose Folder and PatternName locate the pattern). Reads only the first
// line of the pattern; a missing pattern only leaves PatternRead false.
stReportInfo GatherReportInfo(const std::string& resultName, const stReportVehicle& vehicle);

// The file name of a path without its folders.
std::string BaseName(const std::string& path);

#endif  // CONVERTD_REPORT_REPORTINFO_H_
