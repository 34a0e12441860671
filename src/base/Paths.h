// File paths as the programs combine them: a name file or a jobs file names
// its files relative to its own folder.
#ifndef CONVERTD_BASE_PATHS_H_
#define CONVERTD_BASE_PATHS_H_

#include <string>

// The folder of path: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path);

// name as seen from the working folder when folder names it: name itself
// when it is absolute or empty, or folder is empty or ".".
std::string InFolder(const std::string& folder, const std::string& name);

// folder and name joined by one slash.
std::string JoinPath(const std::string& folder, const std::string& name);

#endif  // CONVERTD_BASE_PATHS_H_
