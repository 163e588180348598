/*
 * Turns the background tables into plain data for drawing: an ordered list of images to try, a
 * placeholder for when none loads, and tints. Nothing here opens an image, so a missing file is
 * dealt with by whoever walks that list. Paths with the placeholder prefix stand for no image and
 * are filtered out on the way. Backgrounds and portraits can take the same time filter, but
 * portraits fold it into one weaker factor per channel.
 */
#include "background_manager.h"

#include "models/color_text.h"
#include "models/enum_info.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace velmoria {

namespace {

const QString placeholderPrefix = QStringLiteral("placeholder_");

QColor grey()
{
    return QColor::fromRgba(fallbackGrey);
}

// A channel of 0..1 as a whole number 0..255.
int channel255(double channel)
{
    // Rounds before clamping: 0.5 gives 127.5 and then 128, and a channel outside 0..1 ends at 0
    // or 255.
    return std::clamp(static_cast<int>(std::lround(channel * 255.0)), 0, 255);
}

} // namespace

std::array<double, 20> ColorFactors::toColorMatrix() const
{
    return {red, 0,     0,    0, 0, //
            0,   green, 0,    0, 0, //
            0,   0,     blue, 0, 0, //
            0,   0,     0,    1, 0};
}

BackgroundManager::BackgroundManager(BackgroundConfigs configs) : configs_(std::move(configs)) {}

QString BackgroundManager::getUiBackground(const QString& screenKey,
                                           std::optional<Season> season) const
{
    if (const UiBackgroundConfig* config = configs_.uiBackgrounds.find(screenKey))
        return config->getBackgroundForSeason(season);
    // The result carries the placeholder prefix, so resolveBackground leaves it out of the images
    // and the placeholder gets drawn.
    return getPlaceholderPath(season ? enumName(*season) : QStringLiteral("default"));
}

std::optional<QString> BackgroundManager::getBgmForUiScreen(const QString& screenKey) const
{
    const UiBackgroundConfig* config = configs_.uiBackgrounds.find(screenKey);
    if (!config || !config->audio)
        return std::nullopt;
    return config->audio->bgm;
}

BackgroundView BackgroundManager::resolveBackground(
    const QString& imagePath, std::optional<TimeOfDay> timeOfDay,
    const std::optional<OrderedMap<TimeOfDay, Json>>& timeOfDayFilters,
    const std::optional<QString>& uiBackgroundKey) const
{
    BackgroundView view;
    if (!isPlaceholderPath(imagePath))
        view.images.append(imagePath);
    // One retry only: the base image is not given another fallback of its own.
    if (uiBackgroundKey) {
        if (const UiBackgroundConfig* config = configs_.uiBackgrounds.find(*uiBackgroundKey)) {
            const QString& base = config->background.image;
            // A base equal to the requested image would only repeat an attempt that has just
            // failed.
            if (base != imagePath && !isPlaceholderPath(base))
                view.images.append(base);
        }
    }
    // Filled in even when there are images, since whether they load is known only when drawing.
    view.placeholder = buildPlaceholder();
    if (timeOfDay && timeOfDayFilters) {
        if (const Json* filter = timeOfDayFilters->find(*timeOfDay))
            view.timeFilter = TimeFilterConfig::fromJson(enumName(*timeOfDay), *filter);
    }
    return view;
}

PlaceholderView BackgroundManager::buildPlaceholder() const
{
    PlaceholderView view;
    std::optional<PlaceholderBackground> placeholder = configs_.getPlaceholder();
    // The fallback stands in only for an absent placeholder; one that is present but matches
    // neither branch below keeps the view's default solid grey.
    if (!placeholder)
        placeholder = configs_.getFallback();
    if (!placeholder)
        return view;

    // An empty colour list must not get through, or the view would be a gradient without a single
    // colour.
    if (placeholder->type == QLatin1String("gradient") && placeholder->colors &&
        !placeholder->colors->isEmpty()) {
        const QString direction = placeholder->direction.value_or(QStringLiteral("vertical"));
        view.kind = PlaceholderView::Kind::gradient;
        for (const QString& color : std::as_const(*placeholder->colors))
            view.colors.append(parseColor(color));
        view.begin = getAlignmentFromDirection(direction);
        view.end = getAlignmentFromDirection(direction, true);
    } else if (placeholder->type == QLatin1String("color") && placeholder->color) {
        view.color = parseColor(*placeholder->color);
    }
    return view;
}

QString BackgroundManager::getPlaceholderPath(const QString& name)
{
    return placeholderPrefix + name;
}

bool BackgroundManager::isPlaceholderPath(const QString& path)
{
    return path.startsWith(placeholderPrefix);
}

QColor BackgroundManager::parseColor(const QString& text)
{
    try {
        return parseColorText(text);
    } catch (const FormatException&) {
        qWarning().noquote() << QStringLiteral("Invalid colour \"%1\": drawn in grey").arg(text);
        return grey();
    }
}

QPointF BackgroundManager::getAlignmentFromDirection(const QString& direction, bool isEnd)
{
    if (direction.compare(QLatin1String("horizontal"), Qt::CaseInsensitive) == 0)
        return isEnd ? QPointF(1.0, 0.5) : QPointF(0.0, 0.5);
    if (direction.compare(QLatin1String("diagonal"), Qt::CaseInsensitive) == 0)
        return isEnd ? QPointF(1.0, 1.0) : QPointF(0.0, 0.0);
    return isEnd ? QPointF(0.5, 1.0) : QPointF(0.5, 0.0);
}

std::optional<BackgroundTint> BackgroundManager::backgroundTint(const TimeFilterConfig& filter)
{
    BackgroundTint tint;
    if (filter.brightness != 1.0)
        tint.brightness = std::clamp(filter.brightness, 0.0, 2.0);
    if (filter.intensity > 0.0) {
        QColor overlay = filter.color;
        // Qt expects an alpha of 0..1, so an intensity of 1.5 is painted as fully opaque.
        overlay.setAlphaF(static_cast<float>(std::clamp(filter.intensity, 0.0, 1.0)));
        tint.overlay = overlay;
    }
    if (!tint.brightness && !tint.overlay)
        return std::nullopt;
    return tint;
}

std::optional<ColorFactors>
BackgroundManager::portraitTimeFilterFactors(const TimeFilterConfig& filter)
{
    return portraitFactors(filter.color, filter.intensity, filter.brightness);
}

std::optional<ColorFactors>
BackgroundManager::portraitColorFilterFactors(std::optional<double> colorBrightness,
                                              const QString& colorText, double colorIntensity)
{
    return portraitFactors(parseColor(colorText), colorIntensity, colorBrightness.value_or(1.0));
}

std::optional<ColorFactors> BackgroundManager::portraitFactors(const QColor& color,
                                                               double intensity, double brightness)
{
    // An intensity of zero or less counts as no colour. With a changed brightness it still goes
    // on, and the clamp below turns a negative one into 0.
    if (brightness == 1.0 && intensity <= 0.0)
        return std::nullopt;
    const double s = std::clamp(intensity * 0.5, 0.0, 1.0);
    const double k = std::clamp((brightness - 1.0) * 0.6 + 1.0, 0.0, 2.0);
    const auto factor = [s, k](double channel) {
        // Blends from white towards the colour by s, then scales by k. With intensity 0.4 and
        // brightness 0.5, s is 0.2 and k is 0.7, so a channel of 0 gives (0 + 0.8) * 0.7 = 0.56
        // and a full one gives 0.7.
        return (channel255(channel) / 255.0 * s + (1.0 - s)) * k;
    };
    return ColorFactors{factor(color.redF()), factor(color.greenF()), factor(color.blueF())};
}

} // namespace velmoria
