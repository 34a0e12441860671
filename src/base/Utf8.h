// Texts from input files (a pattern's header line, file names) may be in
// any encoding; the report and the JSON are UTF-8.
#ifndef CONVERTD_BASE_UTF8_H_
#define CONVERTD_BASE_UTF8_H_

#include <string>

// text with every byte that does not belong to a well-formed UTF-8
// sequence replaced by U+FFFD, and control characters other than tab by a
// space.
std::string ValidUtf8(const std::string& text);

#endif  // CONVERTD_BASE_UTF8_H_
