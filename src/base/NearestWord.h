// The word of a list nearest to a mistyped one, for the "did you mean"
// of a message: by edit distance (an insertion, a deletion, a change or
// two neighbours swapped count one edit each), letter case ignored.
#ifndef CONVERTD_BASE_NEARESTWORD_H_
#define CONVERTD_BASE_NEARESTWORD_H_

#include <string>
#include <vector>

// The edits that make b of a, two neighbours swapped counting one.
size_t EditDistance(const std::string& a, const std::string& b);

// The word of words nearest to typed: the first at the smallest edit
// distance when that is at most 2 and less than the letters of typed
// (leading dashes not counted), else the only word that begins with typed
// when typed has two letters or more; empty when none is that close.
std::string NearestWord(const std::string& typed, const std::vector<std::string>& words);

#endif  // CONVERTD_BASE_NEARESTWORD_H_
