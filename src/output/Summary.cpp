// The console summary of the vehicle data the conversion used.

#include "context/CalculateProc.h"
#include "model/GearModel.h"

namespace {

// The crew count as a whole number of persons, truncated; a count beyond
// the range of int saturates.
int CrewCount(double crew) {
  if (crew >= 2147483647.0) return 2147483647;
  if (crew <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(crew);
}

}  // namespace

void TCalculateProc::DispCalculateData() {
  double gvw = Payload + W0 + CrewUnitWeight * Crew;
  double wtest = GetCarWeight(false, 0);
  double muAir = AirCoefficient(Width, Height);
  double muRoll = RollingCoefficient(wtest);
  Console->Printf(" GVW   =%8.2f[kg]\n", gvw);
  Console->Printf(" W0    =%8.2f[kg], Wtest =%8.2f[kg]\n", W0, wtest);
  Console->Printf(" Width =%8.3f[m],  Height=%8.3f[m], Tire radius=%8.3f[m]\n", Width, Height,
            TireRadius);
  Console->Printf(" Crew  =%3d\n", CrewCount(Crew));
  Console->Printf("\n");
  Console->Printf(" Nidle =%8.2f[rpm], Nrate =%8.2f[rpm], Nex  =%8.2f[rpm]\n", Nidle, Nrate, Nex);
  Console->Printf(" Nes   =%8.2f[rpm], Nec   =%8.2f[rpm]\n", Nes, Nec);
  Console->Printf(" MuAir =%10.6f [kgf/(km/h)^2], MuRoll =%10.6f [kgf/kg]\n", muAir, muRoll);
  Console->Printf("\n");
  Console->Printf(" Number of gear = %2d\n", GearNum);
  Console->Printf(" gear   ratio  efficiency  torq margin    DW[kg]\n");
  for (TOrderedSet<stExceedForce>::iterator row = ExceedForce.begin();
       row != ExceedForce.end(); ++row) {
    double dw = (RotCoefA * row->Ratio * row->Ratio + RotCoefB) * W0;
    Console->Printf(" %3d:   %6.3f    %6.3f      %6.3f   %12.5f \n", row->GearNo, row->Ratio,
              row->Efficiency, row->TorqueMargin, dw);
  }
  Console->Printf(" fin:   %6.3f    %6.3f\n", FinalRatio, FinalEfficiency);
  Console->Printf("\n");
}
