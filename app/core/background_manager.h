#pragma once

#include "models/enums.h"
#include "models/json_reader.h"
#include "models/ordered_map.h"
#include "models/time_filter.h"
#include "models/ui_background.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace velmoria {

// Red, green and blue factors of a diagonal colour matrix; alpha stays as it is.
struct ColorFactors {
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;

    // The 4 x 5 matrix, row by row (red, green, blue, alpha out; red, green, blue, alpha in and a
    // constant offset): the factors on the diagonal, 1 for alpha, 0 everywhere else.
    std::array<double, 20> toColorMatrix() const;
};

// How a time-of-day filter tints a background: first the brightness, then the colour painted
// source-atop, so that transparent parts of the image stay transparent.
struct BackgroundTint {
    // Multiplies red, green and blue; none leaves them alone.
    std::optional<double> brightness;
    // The filter's colour with the intensity as its alpha; none paints nothing.
    std::optional<QColor> overlay;
};

// What is drawn when no image can be shown: a linear gradient across the whole area, or one
// colour filling it.
struct PlaceholderView {
    enum class Kind { gradient, solid };
    Kind kind = Kind::solid;
    // The solid colour.
    QColor color = QColor::fromRgba(0xFF9E9E9E);
    // The gradient's colours, evenly spaced from begin to end.
    QList<QColor> colors;
    // Points on the area's edge as fractions of its width and height (0, 0 is the top left).
    QPointF begin;
    QPointF end;
};

// A full-screen background as data for the view that draws it.
struct BackgroundView {
    // Tried in order; each that cannot be loaded or decoded gives way to the next, and after the
    // last the placeholder is drawn. "assets/..." names a file of the asset bundle, any other
    // path a file on disk.
    QStringList images;
    PlaceholderView placeholder;
    // Covers whatever the area shows, the placeholder included.
    std::optional<TimeFilterConfig> timeFilter;
};

// Decides what stands behind every screen: the image and music of the UI screens, the event
// screen's background with its fallbacks and time-of-day tint, the placeholder, and the tint of
// portraits. Holds only the background tables it was made with and never changes them.
class BackgroundManager {
public:
    explicit BackgroundManager(BackgroundConfigs configs);

    const BackgroundConfigs& configs() const { return configs_; }

    // The screen's image for the season when it has a variant for it, else its base image. A
    // screen without configuration gives the placeholder path of the season's name, or of
    // "default" when no season is given.
    QString getUiBackground(const QString& screenKey,
                            std::optional<Season> season = std::nullopt) const;
    // The music of the screen's audio settings; none when any part of the way is missing.
    std::optional<QString> getBgmForUiScreen(const QString& screenKey) const;

    // The background for an image path. A UI screen key that names a screen whose base image is
    // another path adds that base image as the one fallback. A placeholder path is never opened
    // as a file: it goes straight to the placeholder. The time of day's filter, when both it and
    // the filters are given and the filters hold it, tints the result; an entry that cannot be
    // read fails with TimeFilterConfig::fromJson's error.
    BackgroundView resolveBackground(
        const QString& imagePath, std::optional<TimeOfDay> timeOfDay = std::nullopt,
        const std::optional<OrderedMap<TimeOfDay, Json>>& timeOfDayFilters = std::nullopt,
        const std::optional<QString>& uiBackgroundKey = std::nullopt) const;

    // The placeholder "default", else the fallback "default": a gradient when it is of type
    // "gradient" with colours, a solid colour when of type "color" with a colour, else grey.
    PlaceholderView buildPlaceholder() const;

    // "placeholder_" followed by the name.
    static QString getPlaceholderPath(const QString& name);
    static bool isPlaceholderPath(const QString& path);

    // Six hexadecimal digits (opaque) or eight (alpha first), each "#" ignored. Any other length,
    // and a text with a character that is not a hexadecimal digit, give grey; the latter also
    // writes a warning line, so one bad colour in the configuration spoils no background.
    static QColor parseColor(const QString& text);

    // The start (or, with isEnd, the end) of a gradient along the direction, compared without
    // regard to case: "horizontal" runs from the centre left to the centre right, "diagonal"
    // from the top left to the bottom right, anything else from the top centre down.
    static QPointF getAlignmentFromDirection(const QString& direction, bool isEnd = false);

    // A background's tint by a time-of-day filter; none when it leaves the image unchanged
    // (brightness exactly 1 and no intensity).
    static std::optional<BackgroundTint> backgroundTint(const TimeFilterConfig& filter);

    // A portrait's tint by the time-of-day filter of its location. Half as strong in colour as
    // on the background and 60 % of the brightness change; none leaves the portrait unchanged.
    static std::optional<ColorFactors> portraitTimeFilterFactors(const TimeFilterConfig& filter);
    // A portrait's tint by a scene's own colour; no brightness counts as 1.
    static std::optional<ColorFactors>
    portraitColorFilterFactors(std::optional<double> colorBrightness, const QString& colorText,
                               double colorIntensity);

private:
    static std::optional<ColorFactors> portraitFactors(const QColor& color, double intensity,
                                                       double brightness);

    BackgroundConfigs configs_;
};

} // namespace velmoria
