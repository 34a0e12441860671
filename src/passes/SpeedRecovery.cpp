// The attainable-speed search assumes that demand and full load cross once
// between the start and the requested speed; where they do not, it reports
// no speed and the conversion stops, although speeds the engine can reach
// exist. Under --recover a scan of the step finds one where the failure
// would stop the conversion; a conversion that converts without it keeps
// every value.
#include "context/CalculateProc.h"
#include "context/TimeText.h"
#include "model/Units.h"

bool TCalculateProc::AttainableStepSpeed(Pos x, int gear, double& v, double& ne) {
  const Pos before = x - 1;
  const double dt = StepSeconds(before->StepLength);
  const double requested = v;
  if (CalcTeMaxSp(gear, dt, before->Vreal, v, ne)) return true;
  if (!Recover) return false;
  v = requested;
  if (!ScanAttainableSpeed(gear, dt, before->Vreal, v, ne)) return false;
  // Calculate_T3Set steps a record again after a shift, and the acceleration
  // phase steps it once more: a stretch of records scanned is named once,
  // at its first.
  if (ScannedRecords.count(x->Time10) == 0 && ScannedRecords.count(before->Time10) == 0) {
    Console->Errorf("recovery at %s s: in gear %d the full-load search found no attainable "
                    "speed; a scan of the step found %.2f km/h within full load",
                    TimeText(x->Time10).c_str(), gear, v);
  }
  ScannedRecords.insert(x->Time10);
  return true;
}
