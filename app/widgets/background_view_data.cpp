/*
 * Turns a resolved background into a comparable value for QML and builds such values through the
 * background manager. The tint is worked out once, on construction, and the accessors replace its
 * absent parts with neutral values. uiScreenBackground() finds a screen's image path and hands it
 * to buildBackgroundWidgetSync(); it catches failures of both steps, whereas a direct call of the
 * latter lets exceptions through.
 */
#include "background_view_data.h"

#include "models/errors.h"

#include <QDebug>

namespace velmoria {

BackgroundViewData::BackgroundViewData(const BackgroundView& view)
    : images_(view.images), placeholder_(view.placeholder),
      tint_(view.timeFilter ? BackgroundManager::backgroundTint(*view.timeFilter) : std::nullopt)
{
}

QVariantList BackgroundViewData::gradientColors() const
{
    QVariantList colors;
    colors.reserve(placeholder_.colors.size());
    for (const QColor& color : placeholder_.colors)
        colors.append(color);
    return colors;
}

double BackgroundViewData::brightness() const
{
    // A tint may carry an overlay alone, so 1.0 stands both for no tint and for a tint without a
    // brightness.
    return tint_ ? tint_->brightness.value_or(1.0) : 1.0;
}

QVector4D BackgroundViewData::overlay() const
{
    // The default vector is all zeros, so its fourth component gives an intensity of 0.
    if (!tint_ || !tint_->overlay)
        return {};
    const QColor& color = *tint_->overlay;
    // Components run from 0 to 1: red at alpha 51 of 255 becomes (1, 0, 0, 0.2).
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

bool operator==(const BackgroundViewData& a, const BackgroundViewData& b)
{
    const PlaceholderView& p = a.placeholder_;
    const PlaceholderView& q = b.placeholder_;
    // Compared field by field: a field added to the placeholder or the tint must be added here
    // too, or values differing only in it count as equal.
    const bool samePlaceholder = p.kind == q.kind && p.color == q.color && p.colors == q.colors &&
                                 p.begin == q.begin && p.end == q.end;
    // With both tints present their contents decide; otherwise the values match only when both are
    // absent.
    const bool sameTint = a.tint_ && b.tint_ ? a.tint_->brightness == b.tint_->brightness &&
                                                   a.tint_->overlay == b.tint_->overlay
                                             : a.tint_.has_value() == b.tint_.has_value();
    return a.images_ == b.images_ && samePlaceholder && sameTint;
}

BackgroundViewData
buildBackgroundWidgetSync(const BackgroundManager& manager, const QString& imagePath,
                          std::optional<TimeOfDay> timeOfDay,
                          const std::optional<OrderedMap<TimeOfDay, Json>>& timeOfDayFilters,
                          const std::optional<QString>& uiBackgroundKey)
{
    return BackgroundViewData(
        manager.resolveBackground(imagePath, timeOfDay, timeOfDayFilters, uiBackgroundKey));
}

BackgroundViewData uiScreenBackground(const BackgroundManager& backgrounds,
                                      const QString& screenKey, std::optional<Season> season)
{
    try {
        // No time of day and no filters are passed, so the view is resolved from the path and the
        // screen's key alone.
        return buildBackgroundWidgetSync(backgrounds,
                                         backgrounds.getUiBackground(screenKey, season),
                                         std::nullopt, std::nullopt, screenKey);
    } catch (const std::exception& error) {
        qWarning().noquote() << "The background of" << screenKey << errorText(error);
        return {};
    }
}

} // namespace velmoria
