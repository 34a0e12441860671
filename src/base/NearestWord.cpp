#include "base/NearestWord.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

size_t EditDistance(const std::string& a, const std::string& b) {
  // Rows i - 2, i - 1 and i of the table of distances between the first i
  // characters of a and the first j of b.
  std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    before.swap(last);
    last.swap(row);
  }
  return last[b.size()];
}

std::string NearestWord(const std::string& typed, const std::vector<std::string>& words) {
  const std::string t = Lower(typed);
  const size_t letters = t.size() - std::min(t.find_first_not_of('-'), t.size());
  const std::string* nearest = nullptr;
  size_t best = 3;  // more edits than that make another word
  for (const std::string& w : words) {
    const size_t d = EditDistance(t, Lower(w));
    if (d < best && d < letters) {
      best = d;
      nearest = &w;
    }
  }
  if (nearest != nullptr) return *nearest;
  if (letters < 2) return std::string();
  for (const std::string& w : words) {
    if (Lower(w).compare(0, t.size(), t) != 0) continue;
    if (nearest != nullptr) return std::string();  // two begin so
    nearest = &w;
  }
  return nearest != nullptr ? *nearest : std::string();
}
