// The start following: after a departure record the vehicle moves off in the
// start gear, the engine held at least at Nes while the clutch slips, until
// the clutch counts as engaged. When following the target needs more than
// full load in the start gear, the moving-off starts over in gear 1.
#include <vector>

#include "context/CalculateProc.h"
#include "model/Units.h"

namespace {

// Records the start gear relabelled before the moving-off started over in
// gear 1, with the mode each had. Gear 1 turns the engine faster, so the
// second moving-off can end earlier; records it does not reach get their
// mode back and are driven by the run that follows, instead of standing as
// a second departure in the middle of the first one.
class Relabelled {
 public:
  void Add(TCalculateProc::Pos r) {
    if (!restarted_) records_.push_back({r, r->Mode});
  }
  void Restart() { restarted_ = true; }
  // Gives the records after the last one computed their mode back.
  void Restore(TCalculateProc::Pos last) {
    for (const Entry& e : records_)
      if (e.record > last) e.record->Mode = e.mode;
  }

 private:
  struct Entry {
    TCalculateProc::Pos record;
    int mode;
  };
  std::vector<Entry> records_;
  bool restarted_ = false;
};

}  // namespace

bool TCalculateProc::Calculate_Start_Following(Pos& cursor) {
  if (cursor == CalcData.end()) {
    // The departure record ends the trace: nothing follows it.
    --cursor;
    return true;
  }
  const Pos entry = cursor;
  int startGear = (entry - 1)->Gear;
  if (startGear == 0) startGear = LowestShiftGear;
  double iN;
  if (GetGeariN(startGear, iN) == -1) return CalcFailure(entry, startGear);
  // Vehicle speed at which the engine turns at Nidle in the start gear; it
  // stays the start gear's after a fall-back to gear 1.
  const double vIdle = 2 * Pi * TireRadius / 1000 * 60 * Nidle / iN;

  Relabelled relabelled;
  enum TOutcome { kEnded, kFallBack, kStopped };
  // Moves off from the entry record in gear g, record by record, until the
  // clutch counts as engaged; the cursor is left on the last record
  // computed.
  auto stop = [&](Pos r, int g) {
    CalcFailure(r, g);
    return kStopped;
  };
  auto follow = [&](int g) -> TOutcome {
    cursor = entry;
    Pos p = cursor - 1;
    double v = p->Vreal;
    double np = p->Ne;
    int t = p->GearTime;
    int step = p->StepLength;
    for (;;) {
      Pos r = cursor;
      p = r - 1;
      if (r->Mode != 5 && r->Mode != 1) {
        --cursor;
        return kEnded;
      }
      double aT = StepAcceleration(v, r->Vtarget, StepSeconds(step));
      double neT, teT;
      if (GetNe(g, r->Vtarget, neT) == -1) return stop(r, g);
      if (GetTe_NotRevise(g, r->Vtarget, aT, neT, teT) == -1) return stop(r, g);

      double vNew = r->Vtarget;
      double ne = 0;
      CalcTeMaxSp(g, StepSeconds(step), v, vNew, ne);  // goes on with what the search left
      double a = StepAcceleration(v, vNew, StepSeconds(step));
      p->AccMs2 = a;
      r->Vreal = vNew;
      if (a == 0) ne = np;
      if (ne < Nes) ne = Nes;
      double te;
      if (GetTe(g, vNew, a, ne, te) == -1) return stop(r, g);

      // The start gear lacks the torque to follow the target.
      if (teT > GetLineReviseMaxTorque(ne) && g >= LowestShiftGear) return kFallBack;
      relabelled.Add(r);
      r->Ne = ne;
      r->Te = te;
      r->Gear = g;
      r->Mode = 1;
      r->GearTime = t + step;
      if (vIdle < v) {
        r->Fixed = 1;
        return kEnded;
      }
      v = r->Vreal;
      np = r->Ne;
      t = r->GearTime;
      step = r->StepLength;
      if (ne > Nes || r + 1 == CalcData.end()) return kEnded;
      ++cursor;
    }
  };

  // In the start gear, and when it lacks the torque once more from the entry
  // record in gear 1, which is below LowestShiftGear and never falls back.
  TOutcome outcome = follow(startGear);
  if (outcome == kFallBack) {
    relabelled.Restart();
    outcome = follow(1);
  }
  if (outcome == kStopped) return false;
  relabelled.Restore(cursor);
  return true;
}
