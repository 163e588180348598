#pragma once

#include <QColor>
#include <QString>

namespace velmoria {

// What a colour text of the wrong length stands for: opaque grey.
inline constexpr QRgb fallbackGrey = 0xFF9E9E9E;

// Reads a colour written as six hexadecimal digits (red, green, blue; opaque) or eight (alpha
// first), in either letter case, ignoring every "#" wherever it stands. Any other number of
// characters gives fallbackGrey; six or eight characters that are not all hexadecimal digits fail
// with a FormatException.
QColor parseColorText(const QString& text);

} // namespace velmoria
