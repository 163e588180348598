#pragma once

#include "models/mod_metadata.h"
#include "models/validation_result.h"

#include <QString>

namespace velmoria {

class AppLocalizations;

// The sentence of one finding in the table's language, from the validation message catalogue.
QString buildErrorMessage(const AppLocalizations& texts, const ValidationError& error);
QString buildWarningMessage(const AppLocalizations& texts, const ValidationWarning& warning);

// The plain-text report of one check of a MOD, in the language "ja" or "en" (any other reads as
// English): a header with the MOD's id, name (as the MOD lists name it), author, version and
// folder, the verdict, then each error and each warning numbered with its code, sentence, field
// and file, or the line saying that nothing was found. Every line ends with a line break.
QString buildValidationReport(const ValidationResult& result, const ModMetadata& metadata,
                              const QString& modPath, const QString& language);

// What the report box shows when a check fails as a whole: the heading, the error's text and the
// call trace (empty where none can be had), each pair apart by an empty line.
QString buildValidationFailureReport(const AppLocalizations& texts, const QString& error,
                                     const QString& trace);

} // namespace velmoria
