// The vehicle and engine a result file was made for, read from the name
// file DATA of the result's folder by ConvertD's own readers, and the check
// that a result file really belongs to them.
#ifndef CONVERTD_REPORT_VEHICLEDATA_H_
#define CONVERTD_REPORT_VEHICLEDATA_H_

#include <string>
#include <vector>

#include "input/InputWarnings.h"
#include "model/Curve.h"
#include "model/Vehicle.h"
#include "report/ResultData.h"

struct stReportVehicle {
  std::string Folder;        // the folder of DATA
  std::string PatternName;   // the names as DATA gives them
  std::string VehicleName;
  std::string CurveName;
  stVehicle Vehicle;
  stCurve Curve;
  // What the readers warn of in the vehicle and curve files.
  std::vector<stInputWarning> Warnings;

  // Full-load torque at engine speed ne, as the conversion looks it up.
  double FullLoad(double ne) const { return Curve.FullLoad(ne); }

  // The path of a file DATA names: relative to the folder of DATA unless
  // absolute.
  std::string PathOf(const std::string& name) const;

  // Engine speed of gear at vehicle speed v (km/h), as GetNe gives it; 0
  // for a gear the vehicle does not have.
  double EngineSpeed(int gear, double v) const;
};

// Reads DATA in folder, then the vehicle specification and the full-load
// curve it names (relative to folder unless absolute), with ConvertD's
// readers. False with the reader's message when a file is missing or
// holds what ConvertD refuses.
bool ReadReportVehicle(const std::string& folder, stReportVehicle* vehicle, std::string* error);

// True when every row fits the vehicle: its gear exists (at standstill the
// pattern's gear is printed whatever it is: such rows are told of in notes),
// its normalised engine speed is that of the vehicle's engine range, its
// normalised torque that of the full-load curve, and with the clutch engaged
// its engine speed that of its gear at its speed. Otherwise false with a
// message naming the first line that does not fit.
bool CheckResultFitsVehicle(const std::vector<stResultRow>& rows, const stReportVehicle& vehicle,
                            const std::string& resultName, std::string* error,
                            std::vector<std::string>* notes = nullptr);

#endif  // CONVERTD_REPORT_VEHICLEDATA_H_
