// Placing labels along one axis so that none overlaps another: the labels
// of reference lines (Nidle, Nrate, Nex) sit in a chart's margin at their
// line's position, and are pushed apart as little as possible where lines
// lie close together.
#ifndef CONVERTD_REPORT_LABELLAYOUT_H_
#define CONVERTD_REPORT_LABELLAYOUT_H_

#include <vector>

// Centres for labels of the given sizes (their extent along the axis) that
// want to be centred at wanted. Consecutive labels in the order of wanted
// keep that order and lie at least gap apart (edge to edge); every label
// lies within lo to hi when they fit, and the total displacement is as
// small as the spacing allows (a group of crowded labels centres on the
// mean of its wishes). Returned in the order of the arguments.
std::vector<double> SpreadLabels(const std::vector<double>& wanted,
                                 const std::vector<double>& sizes, double gap, double lo,
                                 double hi);

#endif  // CONVERTD_REPORT_LABELLAYOUT_H_
