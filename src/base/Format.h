// Numbers into text. Every message, table and file of the programs prints
// its numbers through these, so that one number is printed one way.
#ifndef CONVERTD_BASE_FORMAT_H_
#define CONVERTD_BASE_FORMAT_H_

#include <string>

// value printed by a printf format that takes one double ("%.2f km/h").
std::string Format(const char* format, double value);

// value as "%g" prints it: the readers' warnings name values this way.
std::string ShortNumber(double value);

// The shortest text that reads back as exactly value ("nan", "inf" and
// "-inf" for the values that are no number): texts handed to the readers in
// place of files, and patterns written for other tools, read back as the
// same doubles.
std::string NumberText(double value);

// A trace time given in tenths of a second, in seconds as "%g" prints it.
std::string TimeText(double time10);

#endif  // CONVERTD_BASE_FORMAT_H_
