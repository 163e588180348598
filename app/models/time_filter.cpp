/*
 * Reads a filter's colour, intensity, brightness and description, and writes them back.
 * readClamped pulls a number outside its range to the nearest bound, and warnIfClamped reports the
 * change instead of refusing the value. A missing number or colour fails the read. Since the
 * record keeps the clamped numbers, the out-of-range originals are not written back.
 */
#include "time_filter.h"

#include "models/color_text.h"
#include "models/enum_info.h"
#include "models/enums.h"

#include <QDebug>

#include <algorithm>

namespace velmoria {

namespace {

// asWritten refers into the caller's Json, so this must not outlive the object it was read from.
struct ClampedNumber {
    const Json& asWritten;
    double read;
    double value;
};

ClampedNumber readClamped(const Json& object, std::string_view key, double low, double high)
{
    const Json& asWritten = json::require(object, key);
    const double read = json::toReal(asWritten, key);
    return {asWritten, read, std::clamp(read, low, high)};
}

// The value read keeps its JSON form (5, 1.5); the clamped one is always written as a real (1.0).
void warnIfClamped(const char* name, const ClampedNumber& number)
{
    // Exact comparison is enough, as clamp returns an in-range value unchanged: for intensity, 1.5
    // becomes 1.0 and warns, 0.5 does not.
    if (number.value == number.read)
        return;
    qWarning().noquote() << QStringLiteral("警告: %1値が範囲外です (%2) - %3 にクランプされました")
                                .arg(QLatin1String(name),
                                     QString::fromStdString(number.asWritten.dump()),
                                     QString::fromStdString(Json(number.value).dump()));
}

} // namespace

TimeFilterConfig TimeFilterConfig::fromJson(const QString& timeOfDayName, const Json& object)
{
    // Both numbers are read before either warning, so a missing "brightness" fails without first
    // logging a clamped "intensity".
    const ClampedNumber intensity = readClamped(object, "intensity", 0.0, 1.0);
    const ClampedNumber brightness = readClamped(object, "brightness", 0.0, 2.0);
    warnIfClamped("intensity", intensity);
    warnIfClamped("brightness", brightness);
    // Only checked: the record holds no time of day of its own.
    enumByName<TimeOfDay>(timeOfDayName);

    TimeFilterConfig filter;
    filter.intensity = intensity.value;
    filter.brightness = brightness.value;
    filter.color = parseColor(json::requireString(object, "color"));
    filter.description = json::stringOr(object, "description", {});
    return filter;
}

Json TimeFilterConfig::toJson() const
{
    Json object = Json::object();
    // rgb() carries an alpha in its top byte, which the mask drops; zero padding keeps six digits,
    // so red 0, green 128, blue 255 becomes "#0080FF".
    object["color"] =
        QStringLiteral("#%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    object["intensity"] = intensity;
    object["brightness"] = brightness;
    object["description"] = description;
    return object;
}

QColor TimeFilterConfig::parseColor(const QString& text)
{
    return parseColorText(text);
}

} // namespace velmoria
