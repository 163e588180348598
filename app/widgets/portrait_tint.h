#pragma once

#include "models/time_filter.h"

#include <QString>
#include <QVector3D>

#include <optional>

namespace velmoria {

// The red, green and blue factors that PortraitTint.qml scales a portrait's channels by, for a
// state class to expose as a property. (1, 1, 1) leaves the portrait untouched.

// By the time-of-day filter of the current location.
QVector3D applyTimeFilterForPortrait(const TimeFilterConfig& filter);
// By a scene's own colour text and intensity; no brightness counts as 1.
QVector3D applyColorFilterForPortrait(std::optional<double> colorBrightness,
                                      const QString& colorText, double colorIntensity);

} // namespace velmoria
