/*
 * Picks a season's opaque colour through one stateless switch.
 */
#include "game_screen_colors.h"

namespace velmoria {

QColor GameScreenColors::seasonColor(Season season)
{
    switch (season) {
    case Season::spring:
        return QColor::fromRgba(0xFF4CAF50);
    case Season::summer:
        return QColor::fromRgba(0xFF2196F3);
    case Season::autumn:
        return QColor::fromRgba(0xFFFF9800);
    // Leaves the switch for the grey below, which any value outside the four cases gets too.
    case Season::winter:
        break;
    }
    return QColor::fromRgba(0xFF9E9E9E);
}

} // namespace velmoria
