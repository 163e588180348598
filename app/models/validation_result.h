#pragma once

#include "models/json_reader.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmoria {

// One error found while checking or loading a MOD. The validator leaves `message` empty: the
// screens build the sentence from `code` and `details`.
struct ValidationError {
    // Upper-case words joined by underscores ("MOD_SIZE_EXCEEDED").
    QString code;
    QString message;
    // A JSON object of the values the sentence is built from.
    std::optional<Json> details;
    // Where in the MOD's JSON ("character.initial_stats.relationship").
    std::optional<QString> field;
    // The MOD file concerned, as the MOD names it.
    std::optional<QString> file;
};

// A finding that does not keep a MOD from playing. The same fields as ValidationError, yet a
// type of its own so that the two lists can never be mixed up.
struct ValidationWarning {
    QString code;
    QString message;
    std::optional<Json> details;
    std::optional<QString> field;
    std::optional<QString> file;
};

// The outcome of checking one MOD, findings in the order they were found.
struct ValidationResult {
    // Set by the builder; the validator sets it exactly when `errors` is empty.
    bool isValid = true;
    QList<ValidationError> errors;
    QList<ValidationWarning> warnings;

    bool hasWarnings() const;
};

} // namespace velmoria
