#include "report/GearColours.h"

namespace {

const char kNeutral[] = "#8c8c8c";
// In the order of the gears: each colour is the one of a larger set that
// differs most from the colours before it (CIEDE2000), so that a vehicle
// with few gears gets the most distinct ones.
const char* const kGears[kDistinctGears] = {
    "#1f77b4", "#800000", "#911eb4", "#f6a600", "#8db600", "#e25822", "#e377c2",
    "#008856", "#17becf", "#8c6d31", "#ff9896", "#b3446c", "#393b79", "#c2b280",
    "#c5b0d5", "#008080", "#8c564b", "#9467bd", "#654522", "#637939"};

}  // namespace

std::string GearColour(int gear) {
  if (gear <= 0) return kNeutral;
  return kGears[(gear - 1) % kDistinctGears];
}
