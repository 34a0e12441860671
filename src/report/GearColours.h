// The colours of the gears, shared by every chart of the report so that a
// gear looks the same everywhere: grey for neutral, and 20 colours for
// gears 1 to 20 chosen to differ from each other and from the grey (each
// pair at least 18 apart in CIELAB, the first gears most of all), and dark
// enough to read on white.
#ifndef CONVERTD_REPORT_GEARCOLOURS_H_
#define CONVERTD_REPORT_GEARCOLOURS_H_

#include <string>

const int kDistinctGears = 20;

// "#rrggbb" of gear (0 neutral); gears beyond kDistinctGears take the
// colours again from gear 1.
std::string GearColour(int gear);

#endif  // CONVERTD_REPORT_GEARCOLOURS_H_
