/*
 * Chooses the main window's opening position and side lengths from saved values and the display
 * areas reported over the screen channel. adjustWindowPosition asks for the primary display first,
 * works out a centred position as the fallback, and only then has isWindowOnScreen test the saved
 * rectangle against the list of displays. Exceptions from either query end as an empty result or
 * false.
 */
#include "window_utils.h"

#include "models/errors.h"
#include "platform/platform_channels.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace velmoria {

namespace {

// A display's visible area as the screen service reports it; any field may be absent.
struct Display {
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> width;
    std::optional<double> height;

    double left() const { return x.value_or(0.0); }
    double top() const { return y.value_or(0.0); }
};

std::optional<double> optionalNumber(const QVariantMap& fields, const QString& key)
{
    const QVariant value = fields.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber)
        throw VelmoriaException(QStringLiteral("Display field \"%1\" is not a number").arg(key));
    return number;
}

// A null answer is a display without any fields; anything but a map is a broken answer.
Display displayFrom(const QVariant& answer)
{
    if (!answer.isValid() || answer.isNull())
        return {};
    if (answer.typeId() != QMetaType::QVariantMap)
        throw VelmoriaException(QStringLiteral("A display is not a map"));
    const QVariantMap fields = answer.toMap();
    return {optionalNumber(fields, QStringLiteral("visibleX")),
            optionalNumber(fields, QStringLiteral("visibleY")),
            optionalNumber(fields, QStringLiteral("visibleWidth")),
            optionalNumber(fields, QStringLiteral("visibleHeight"))};
}

} // namespace

QCoro::Task<std::optional<QPointF>> WindowUtils::adjustWindowPosition(std::optional<double> savedX,
                                                                      std::optional<double> savedY,
                                                                      double windowWidth,
                                                                      double windowHeight)
{
    try {
        const Display primary = displayFrom(co_await platformChannel(channels::screen)
                                                .invokeMethod(QStringLiteral("getPrimaryDisplay")));
        // Without both sides of its size there is nothing to centre on.
        if (!primary.width || !primary.height)
            co_return std::nullopt;
        // A visible area of 1920 by 1040 at (0, 40) and a window of 1280 by 720 give x = 0 + 640 /
        // 2 = 320 and y = 40 + 320 / 2 = 200.
        const QPointF centred(primary.left() + (*primary.width - windowWidth) / 2,
                              primary.top() + (*primary.height - windowHeight) / 2);
        // Both coordinates are needed; one saved alone is ignored.
        if (!savedX || !savedY)
            co_return centred;
        if (co_await isWindowOnScreen(*savedX, *savedY, windowWidth, windowHeight))
            co_return QPointF(*savedX, *savedY);
        co_return centred;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> WindowUtils::isWindowOnScreen(double x, double y, double width, double height)
{
    try {
        const QVariant answer = co_await platformChannel(channels::screen)
                                    .invokeMethod(QStringLiteral("getAllDisplays"));
        // A null answer goes on as an empty list and ends as false below the loop.
        if (answer.isValid() && !answer.isNull() && answer.typeId() != QMetaType::QVariantList)
            co_return false;
        for (const QVariant& entry : answer.toList()) {
            const Display display = displayFrom(entry);
            const double left = display.left();
            const double top = display.top();
            const double right = left + display.width.value_or(0.0);
            const double bottom = top + display.height.value_or(0.0);
            // Strict comparisons on both axes: on a display from 0 to 1920, a window at x = 1900
            // still counts with its 20 visible units, while one at x = 1920 does not.
            if (x < right && x + width > left && y < bottom && y + height > top)
                co_return true;
        }
        co_return false;
    } catch (const std::exception&) {
        co_return false;
    }
}

double WindowUtils::windowSide(std::optional<double> saved, double minimum)
{
    // Tested before std::max, which would hand back a NaN first argument unchanged and let
    // infinity win. With a minimum of 800, a saved 640 becomes 800 and a saved 1000 stays.
    if (!saved || !std::isfinite(*saved))
        return minimum;
    return std::max(*saved, minimum);
}

} // namespace velmoria
