/*
 * Turns optional logo settings into an image path, a centre point and a scale, falling back to an
 * empty path, the frame's centre and 1 where there are no settings.
 */
#include "title_logo.h"

namespace velmoria {

const LogoSettings* TitleLogo::logo() const
{
    // The pointer leads into config, so it is valid only until config changes.
    return config && config->logo ? &*config->logo : nullptr;
}

QString TitleLogo::image() const
{
    const LogoSettings* settings = logo();
    return settings && settings->image ? *settings->image : QString();
}

QPointF TitleLogo::calculatePosition() const
{
    QPointF point(frameWidth / 2, frameHeight / 2);
    const LogoSettings* settings = logo();
    if (!settings)
        return point;
    // Top and bottom stand 15 % of the frame's height from its edge.
    if (settings->position == QLatin1String("top")) {
        point.setY(162.0);
    } else if (settings->position == QLatin1String("bottom")) {
        point.setY(918.0);
    } else if (settings->position == QLatin1String("custom") && settings->customPosition) {
        const LogoCustomPosition& custom = *settings->customPosition;
        point = custom.unit == LogoPositionUnit::ratio
                    ? QPointF(custom.x * frameWidth, custom.y * frameHeight)
                    : QPointF(custom.x, custom.y);
    }
    // The offset is in frame pixels even after a ratio position: 0.25 and 0.5 give 480, 540, and
    // an offset of 10, -20 moves that to 490, 520.
    if (settings->offset)
        point += QPointF(settings->offset->x, settings->offset->y);
    return point;
}

double TitleLogo::scale() const
{
    const LogoSettings* settings = logo();
    return settings ? settings->scale : 1.0;
}

} // namespace velmoria
