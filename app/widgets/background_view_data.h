#pragma once

#include "core/background_manager.h"

#include <QColor>
#include <QPointF>
#include <QStringList>
#include <QVariantList>
#include <QVector4D>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmoria {

// What BackgroundView.qml draws, as a value a screen's state class exposes as a property: the
// images to try in order, the placeholder after the last, and the time-of-day tint over both.
// Holding it reads and decodes nothing. A default value has no image and shows grey.
struct BackgroundViewData {
    Q_GADGET
    QML_VALUE_TYPE(backgroundViewData)
    // Game paths, each tried when the one before it failed to load.
    Q_PROPERTY(QStringList images READ images)
    // The placeholder: a gradient through gradientColors from gradientStart to gradientEnd
    // (fractions of the area, 0, 0 at the top left), else the area filled with color.
    Q_PROPERTY(bool gradient READ gradient)
    Q_PROPERTY(QColor color READ color)
    Q_PROPERTY(QVariantList gradientColors READ gradientColors)
    Q_PROPERTY(QPointF gradientStart READ gradientStart)
    Q_PROPERTY(QPointF gradientEnd READ gradientEnd)
    // Whether a tint covers the area; brightness 1 and overlay intensity 0 when not.
    Q_PROPERTY(bool tinted READ tinted)
    Q_PROPERTY(double brightness READ brightness)
    // The tint's colour (red, green, blue, not premultiplied) and its intensity as the fourth.
    Q_PROPERTY(QVector4D overlay READ overlay)

public:
    BackgroundViewData() = default;
    explicit BackgroundViewData(const BackgroundView& view);

    QStringList images() const { return images_; }
    bool gradient() const { return placeholder_.kind == PlaceholderView::Kind::gradient; }
    QColor color() const { return placeholder_.color; }
    QVariantList gradientColors() const;
    QPointF gradientStart() const { return placeholder_.begin; }
    QPointF gradientEnd() const { return placeholder_.end; }
    bool tinted() const { return tint_.has_value(); }
    double brightness() const;
    QVector4D overlay() const;

    friend bool operator==(const BackgroundViewData& a, const BackgroundViewData& b);

private:
    QStringList images_;
    PlaceholderView placeholder_;
    std::optional<BackgroundTint> tint_;
};

// A full-screen background for the image path, ready for BackgroundView.qml; see
// BackgroundManager::resolveBackground for the fallback and the tint. Cheap enough for every
// rebuild of a screen: nothing is read here. Fails as a filter entry that cannot be read does.
BackgroundViewData buildBackgroundWidgetSync(
    const BackgroundManager& manager, const QString& imagePath,
    std::optional<TimeOfDay> timeOfDay = std::nullopt,
    const std::optional<OrderedMap<TimeOfDay, Json>>& timeOfDayFilters = std::nullopt,
    const std::optional<QString>& uiBackgroundKey = std::nullopt);

// The full-screen UI background of the screen for the running game's season (or none), with the
// screen's own fallback; grey when its configuration cannot be read (then logged with the
// screen's key).
BackgroundViewData uiScreenBackground(const BackgroundManager& backgrounds,
                                      const QString& screenKey, std::optional<Season> season);

} // namespace velmoria
