/*
 * Works out from a list's scroll offset which arrows show and where a tap on one scrolls.
 */
#include "scroll_arrows.h"

#include <algorithm>

namespace velmoria {

ScrollArrows scrollArrowsAt(double offset, double maxOffset)
{
    return {.up = offset > 1, .down = offset < maxOffset - 1};
}

double scrollTarget(double offset, double maxOffset, double viewportHeight,
                    ScrollDirection direction)
{
    const double step = viewportHeight / 2;
    const double target = direction == ScrollDirection::up ? offset - step : offset + step;
    // The inner max keeps the bounds in order for a negative maxOffset. Down from 700 of 900 with
    // a viewport of 600 wants 1000 and gets 900.
    return std::clamp(target, 0.0, std::max(maxOffset, 0.0));
}

} // namespace velmoria
