/*
 * Decides event by event what passes during and after an entrance. A change of the entered state
 * forgets earlier presses, and an admitted press lets later double clicks through.
 */
#include "entrance_gate.h"

#include <QMouseEvent>

namespace velmoria {

void EntranceGate::setEntered(bool entered)
{
    if (entered == entered_)
        return;
    entered_ = entered;
    pressSeen_ = false;
}

bool EntranceGate::admits(const QEvent& event)
{
    if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonDblClick)
        return true;
    if (!entered_)
        return false;
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    // The second press may come as a double-click event or as a plain press carrying the flag, so
    // both forms are checked.
    const bool secondOfDouble = event.type() == QEvent::MouseButtonDblClick ||
                                mouse.flags().testFlag(Qt::MouseEventCreatedDoubleClick);
    // Its first press was made on something before this.
    if (secondOfDouble && !pressSeen_)
        return false;
    pressSeen_ = true;
    return true;
}

} // namespace velmoria
