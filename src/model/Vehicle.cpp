#include "model/Vehicle.h"

#include <cmath>

void stVehicle::Derive() {
  TestW0 = W0;
  TestPayload = Payload / 2;
  MaxNe = GetMaxNe();
  Nec = (MaxNe - Nidle) * NecPercent / 100 + Nidle;
  Nes = (MaxNe - Nidle) * NesPercent / 100 + Nidle;
}

double stVehicle::GetMaxNe() const { return std::trunc(Nrate); }
