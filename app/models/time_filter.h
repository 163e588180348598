#pragma once

#include "models/json_reader.h"

#include <QColor>
#include <QString>

namespace velmoria {

// The tint and brightness with which a location's background and the portraits on it are drawn
// at one time of day. Locations keep the filter objects as read; drawing code builds this record
// from the current time of day's object.
struct TimeFilterConfig {
    QColor color;
    // 0 draws no tint; clamped to 0..1.
    double intensity = 0.0;
    // 1 leaves the brightness unchanged; clamped to 0..2.
    double brightness = 1.0;
    QString description;

    // Fails with a FormatException on a missing or non-numeric "intensity" or "brightness", a
    // missing or unreadable "color", or a time-of-day name that names no time of day. An
    // out-of-range intensity or brightness is clamped with a warning line in the log.
    static TimeFilterConfig fromJson(const QString& timeOfDayName, const Json& object);
    // "color" as "#RRGGBB": the alpha is not written.
    Json toJson() const;

    // The colour text rule shared with the background placeholders (see parseColorText).
    static QColor parseColor(const QString& text);
};

} // namespace velmoria
