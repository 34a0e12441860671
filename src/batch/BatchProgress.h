// The progress line of a batch on standard error: jobs done of total,
// failures, time elapsed and time left. On a terminal the line is rewritten
// in place a few times a second; otherwise (a log file, a pipe) a plain line
// is written every ten seconds and once at the end.
#ifndef CONVERTD_BATCH_BATCHPROGRESS_H_
#define CONVERTD_BATCH_BATCHPROGRESS_H_

#include <chrono>
#include <cstddef>
#include <string>

class TBatchProgress {
 public:
  explicit TBatchProgress(size_t total);

  // Jobs done and failed so far; shows them when it is time to.
  void Update(size_t done, size_t failed);
  // The last line, always.
  void Finish(size_t done, size_t failed);
  // Whole lines for standard error (each with its line end), written above
  // the progress line on a terminal.
  void Print(const std::string& lines);

 private:
  std::string Text(size_t done, size_t failed, double elapsed) const;
  void Show(const std::string& text, bool last);

  typedef std::chrono::steady_clock Clock;
  size_t total_;
  bool terminal_;
  Clock::time_point start_;
  Clock::time_point shown_;
  size_t width_ = 0;  // of the line shown last on a terminal
};

#endif  // CONVERTD_BATCH_BATCHPROGRESS_H_
