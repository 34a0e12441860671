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

// The number "%.<decimals>f" prints for |value|, told without printing it:
// the digits of the text as an integer of its last digit (12.336 with two
// decimals prints 12.34: 1234). The text of a value with a minus sign
// (std::signbit) has one too, also when all its digits are 0 ("-0.00").
// decimals from 0 to 6. False when the digits would not fit a long long
// (|value| × 10^decimals of 9e18 or more) and for infinities and NaN.
bool FixedDigits(double value, int decimals, long long* digits);

// A trace time given in tenths of a second, in seconds as "%g" prints it.
std::string TimeText(double time10);

#endif  // CONVERTD_BASE_FORMAT_H_
