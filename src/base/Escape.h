// Text set into the formats the programs write: HTML and SVG, JSON, CSV.
#ifndef CONVERTD_BASE_ESCAPE_H_
#define CONVERTD_BASE_ESCAPE_H_

#include <string>

// text with the characters that end or start markup (& < > " ') written as
// entities, for element text and attribute values alike.
std::string EscapeXml(const std::string& text);

// text as a JSON string with its quotes: made valid UTF-8 first (base/Utf8.h),
// then quote, backslash and tab escaped.
std::string JsonString(const std::string& text);

// value as a JSON number to ten significant digits; null when it is not
// finite.
std::string JsonNumber(double value);

// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text);

#endif  // CONVERTD_BASE_ESCAPE_H_
