// Pass 1, Pass 2 and the T1/T2 setting, each as a walk that takes the trace
// record by record. Each reads only the records its walk has passed (and
// the time of the next record), and a record is done for a stage once the
// stage has moved past it: Pass 1 finishes the records of a segment when it
// reaches the pattern point that ends the segment, Pass 2 may still set the
// mode of the record before the one it takes, and the T1/T2 setting reads
// only what the two left. So the three can run as one walk over the trace,
// each record handed on as the stage before is done with it, and give what
// the three walks one after the other give (TCalculateProc::PrepareTrace).
// A trace of millions of records is hundreds of megabytes, and walking it
// costs more than the little each stage does per record.
#ifndef CONVERTD_PASSES_TRACEWALKS_H_
#define CONVERTD_PASSES_TRACEWALKS_H_

#include <functional>

#include "context/CalculateProc.h"

// Pass 1: segment accelerations and the target speeds between pattern
// points. done receives every record once Pass 1 has finished it, in order.
class TPass1Walk {
 public:
  typedef TCalculateProc::Pos Pos;
  explicit TPass1Walk(std::function<void(Pos)> done) : done_(std::move(done)) {}
  void Step(Pos r);
  // After the last record.
  void Finish(Pos end);

 private:
  std::function<void(Pos)> done_;
  bool haveStart_ = false;
  Pos start_ = nullptr;
  double t0_ = 0;
  double startSpeed_ = 0;  // the pattern speed of the segment's start
};

// Pass 2: the driving mode of every record. It may set the mode of the
// record before the one it takes.
class TPass2Walk {
 public:
  typedef TCalculateProc::Pos Pos;
  explicit TPass2Walk(Pos begin) : begin_(begin) {}
  void Step(Pos r);

 private:
  Pos begin_;
  int mode_ = 0;     // of the record before
  double speed_ = 0;  // its target speed
  Pos prev_ = nullptr;
};

// The T1/T2 setting: marks every departure from standstill as a start
// record, starts its shift clock and sets the step lengths.
class TStartMarkWalk {
 public:
  typedef TCalculateProc::Pos Pos;
  TStartMarkWalk(Pos end, double shiftTime) : end_(end), shiftTime_(shiftTime) {}
  void Step(Pos r);

 private:
  Pos end_;
  double shiftTime_;
  int prevMode_ = 0;
};

#endif  // CONVERTD_PASSES_TRACEWALKS_H_
