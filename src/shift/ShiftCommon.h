// Helpers shared by the shift searches.
#ifndef CONVERTD_SHIFT_SHIFTCOMMON_H_
#define CONVERTD_SHIFT_SHIFTCOMMON_H_

#include "context/CalculateProc.h"

// The deepest nesting of the gear-up and rated-speed searches: a gear-up
// search, the rated-speed shift it asks for, and the gear-up search that one
// makes.
const int kMaxSearchDepth = 3;

// One level of that nesting, for as long as a search runs. The searches call
// each other (a gear-up search may ask for a rated-speed shift, which asks
// for a gear-up search again); a search that would nest deeper records a
// calculation failure and does not enter, and one that did enter leaves its
// level on every way out.
class TSearchScope {
 public:
  explicit TSearchScope(TCalculateProc& proc);
  ~TSearchScope() {
    if (entered_) --proc_.SearchDepth;
  }
  TSearchScope(const TSearchScope&) = delete;
  TSearchScope& operator=(const TSearchScope&) = delete;

  // False when the nesting is full: the search must return at once.
  bool Entered() const { return entered_; }

 private:
  TCalculateProc& proc_;
  bool entered_;
};

// A candidate gear of a search and the distance it falls behind the target
// over the window, in metres.
struct GearDeficit {
  int gear;
  double deficit;
};

// The index of the entry with the smallest absolute deficit; among equal
// ones the highest gear, or the lowest one.
int ChooseGear(const GearDeficit* table, int count, bool tiesToHigher);

#endif  // CONVERTD_SHIFT_SHIFTCOMMON_H_
