// A record's time in seconds as the messages of a conversion give it: its
// key in tenths of a second, divided by 10, in the shortest form.
#ifndef CONVERTD_CONTEXT_TIMETEXT_H_
#define CONVERTD_CONTEXT_TIMETEXT_H_

#include <cstdio>
#include <string>

inline std::string TimeText(double time10) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", time10 / 10);
  return buf;
}

#endif  // CONVERTD_CONTEXT_TIMETEXT_H_
