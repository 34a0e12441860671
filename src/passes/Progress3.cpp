// Pass 3: cuts the trace into runs of one driving mode and hands each run, in
// time order, to the setter of its mode, showing the progress meanwhile.
#include <cstdio>
#include <cstring>

#include "context/CalculateProc.h"

namespace {

const char kClearProgress[] = "\b\b\b\b\b\b      \n";

// The progress text of every run goes to standard output; it is flushed
// only when it differs from the text flushed last, since the same text
// again changes nothing on the console. A long pattern has tens of
// thousands of runs but shows at most 1001 different texts.
class TProgress {
 public:
  explicit TProgress(TConsole& console) : console_(console) {}

  void Show(int count, size_t n) {
    if (!console_.KeepsOut()) return;
    char text[64];
    int len = std::snprintf(text, sizeof text, "\b\b\b\b\b\b%5.1f%%",
                            static_cast<double>(count) / n * 100);
    if (len < 0) return;
    console_.Out(std::string_view(text, static_cast<size_t>(len)));
    if (std::strcmp(text, shown_) != 0) {
      console_.Flush();
      std::memcpy(shown_, text, sizeof shown_);
    }
  }

 private:
  TConsole& console_;
  char shown_[64] = "";
};

// The grade force of every record (model/Grade.h), for as long as Pass 3
// runs; nothing on a flat road.
class TGradeForcesScope {
 public:
  explicit TGradeForcesScope(TCalculateProc& proc) : proc_(proc) {
    // A grade belongs to its record: the array covers the trace or nothing.
    if (proc_.RecordGrade.empty() || proc_.RecordGrade.size() != proc_.CalcData.size()) return;
    const double w = proc_.GetCarWeight(false, 0);
    proc_.GradeForces.resize(proc_.RecordGrade.size());
    for (size_t i = 0; i < proc_.RecordGrade.size(); ++i) {
      proc_.GradeForces[i] = GradeForce(w, proc_.RecordGrade[i]);
    }
  }
  ~TGradeForcesScope() { std::vector<double>().swap(proc_.GradeForces); }
  TGradeForcesScope(const TGradeForcesScope&) = delete;
  TGradeForcesScope& operator=(const TGradeForcesScope&) = delete;

 private:
  TCalculateProc& proc_;
};

}  // namespace

bool TCalculateProc::Calculate_progress3() {
  // No setting changes from here on: the attainable-speed search may answer
  // a question it was asked before from its memo.
  TSpeedMemo::Scope memo(SpeedMemo);
  TGearModels::Scope models(GearModels, *this);
  TGradeForcesScope grade(*this);
  const size_t n = CalcData.size();
  int count = 0;
  TProgress progress(*Console);
  CalcCursor = CalcData.begin();
  while (CalcCursor != CalcData.end()) {
    Pos first = CalcCursor;
    Pos end = first;
    while (end != CalcData.end() && end->Mode == first->Mode) {
      ++end;
      ++count;
    }
    progress.Show(count, n);
    if (static_cast<size_t>(count) == n) {
      Console->Out(kClearProgress);
      Console->Flush();
    }
    switch (first->Mode) {
      case kModeStandstill:
        if (!Calculate_SetIDLE(first, end)) return false;
        CalcCursor = end;
        break;
      case kModeStart:
        if (!Calculate_Set_Start(first, end)) return false;
        CalcCursor = end;
        if (!Calculate_Start_Following(CalcCursor)) return false;
        ++CalcCursor;
        break;
      case kModeMovingAtStart:
        if (!Calculate_Set_SteadyState(first, end)) return false;
        CalcCursor = end;
        break;
      case kModeDeceleration:
        if (!Calculate_T6Set(first, end)) return false;
        if (!Calculate_Set_Deceleration(first, end)) return false;
        CalcCursor = end;
        break;
      case kModeDriving:
        if (!Calculate_T3Set(first, end)) return false;
        if (!Calculate_Set_Acceleration(first, end)) return false;
        CalcCursor = end;
        break;
      default:
        CalcCursor = first + 1;
        break;
    }
  }
  Console->Out(kClearProgress);
  Console->Flush();
  return true;
}
