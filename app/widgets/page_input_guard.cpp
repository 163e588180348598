#include "page_input_guard.h"

#include <QMouseEvent>

namespace velmoria {

PageInputGuard::PageInputGuard(QQuickItem* parent) : QQuickItem(parent)
{
    setFiltersChildMouseEvents(true);
}

void PageInputGuard::setEntered(bool entered)
{
    if (entered == entered_)
        return;
    entered_ = entered;
    pressSeen_ = false;
    emit enteredChanged();
}

bool PageInputGuard::childMouseEventFilter(QQuickItem* /*item*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!entered_)
            return true;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const bool secondOfDouble = event->type() == QEvent::MouseButtonDblClick ||
                                    mouse->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
        // Its first press was made on the screen before this one.
        if (secondOfDouble && !pressSeen_)
            return true;
        pressSeen_ = true;
        return false;
    }
    default:
        return false;
    }
}

} // namespace velmoria
