// The validation of a bench run as CSV columns, for the batch summary of a
// jobs file with a bench column: the verdict, the reason a run could not be
// validated, the shift, each quantity's regression and the work's
// difference. One table of columns, each its name with its value.
#ifndef CONVERTD_ANALYSIS_VALIDATIONCOLUMNS_H_
#define CONVERTD_ANALYSIS_VALIDATIONCOLUMNS_H_

#include <string>

#include "analysis/Validation.h"

// The header's names, comma-separated, without a line end.
std::string ValidationCsvColumns();

// The number of the columns.
size_t ValidationCsvColumnCount();

// A row's values: validation is the run's figures when validated, error
// the reason it could not be validated otherwise ("unusable"). Fields are
// CSV-quoted where they need it.
std::string ValidationCsvValues(bool validated, const stValidation& validation,
                                const std::string& error);

#endif  // CONVERTD_ANALYSIS_VALIDATIONCOLUMNS_H_
