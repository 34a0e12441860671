// Small operations on the text of input files, shared by their readers.
#ifndef CONVERTD_BASE_TEXT_H_
#define CONVERTD_BASE_TEXT_H_

#include <string>
#include <string_view>

// text without the blanks and tabs at both ends, and without a carriage
// return at its end (what is left of a CRLF line end).
std::string_view TrimBlanks(std::string_view text);

// text with the ASCII letters A to Z in lower case; other bytes unchanged.
std::string ToLower(std::string_view text);

#endif  // CONVERTD_BASE_TEXT_H_
