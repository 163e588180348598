#pragma once

namespace velmoria {

enum class ScrollDirection { up, down };

// Which arrows a scrolled list shows: each vanishes within one unit of its end.
struct ScrollArrows {
    bool up = false;
    bool down = false;

    bool operator==(const ScrollArrows&) const = default;
};

ScrollArrows scrollArrowsAt(double offset, double maxOffset);

// Where an arrow's tap scrolls to: half a viewport further, within the list.
double scrollTarget(double offset, double maxOffset, double viewportHeight,
                    ScrollDirection direction);

} // namespace velmoria
