#include "report/LabelLayout.h"

#include <algorithm>
#include <numeric>

std::vector<double> SpreadLabels(const std::vector<double>& wanted,
                                 const std::vector<double>& sizes, double gap, double lo,
                                 double hi) {
  const size_t n = wanted.size();
  std::vector<double> placed(n);
  if (n == 0) return placed;
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&wanted](size_t a, size_t b) { return wanted[a] < wanted[b]; });
  // offset[k]: where the k-th label lies from the first when packed tight.
  std::vector<double> offset(n, 0);
  for (size_t k = 1; k < n; ++k) {
    offset[k] = offset[k - 1] + (sizes[order[k - 1]] + sizes[order[k]]) / 2 + gap;
  }
  // Blocks of labels packed tight, each placed at the mean of its members'
  // wishes; a block that overlaps the one before merges with it.
  struct stBlock {
    size_t First, Last;
    double Sum;  // sum over members of wanted - offset
    double Start() const { return Sum / (Last - First + 1); }
  };
  std::vector<stBlock> blocks;
  for (size_t k = 0; k < n; ++k) {
    blocks.push_back({k, k, wanted[order[k]] - offset[k]});
    while (blocks.size() > 1) {
      const stBlock& b = blocks.back();
      const stBlock& a = blocks[blocks.size() - 2];
      // Both blocks share the frame of offsets, so they overlap when the
      // later one would start before the earlier one.
      if (b.Start() >= a.Start()) break;
      stBlock merged{a.First, b.Last, a.Sum + b.Sum};
      blocks.pop_back();
      blocks.back() = merged;
    }
  }
  // Within bounds: every label's frame start (its place minus its offset)
  // is clamped to the starts that keep the first label's lower edge at or
  // above lo and the last one's upper edge at or below hi. The starts rise
  // from block to block, and clamping keeps them rising, so the spacing
  // holds. Labels that cannot fit start at lo.
  const double minStart = lo + sizes[order[0]] / 2;
  const double maxStart = std::max(minStart, hi - sizes[order[n - 1]] / 2 - offset[n - 1]);
  for (const stBlock& b : blocks) {
    const double start = std::min(std::max(b.Start(), minStart), maxStart);
    for (size_t k = b.First; k <= b.Last; ++k) placed[order[k]] = start + offset[k];
  }
  return placed;
}
