#pragma once

#include "models/json_reader.h"

#include <QString>

#include <optional>

namespace velmoria {

// The sentence shown for one validator or loader finding, in the UI language ("ja" gives
// Japanese; any other code reads as English, as localizationsFor does). A code of the catalogue
// is built from its row and the finding's details, a detail that is absent reading as an empty
// text; any other code shows the finding's message, or the code itself when that is empty.
// Errors and warnings share the catalogue, so a code reads the same whichever list it came in.
QString validationMessageText(const QString& code, const std::optional<Json>& details,
                              const QString& message, const QString& language);

} // namespace velmoria
