/*
 * Passes mouse events bound for its child items through one gate, which alone stores the entered
 * state; those not admitted are withheld.
 */
#include "page_input_guard.h"

namespace velmoria {

PageInputGuard::PageInputGuard(QQuickItem* parent) : QQuickItem(parent)
{
    setFiltersChildMouseEvents(true);
}

void PageInputGuard::setEntered(bool entered)
{
    if (entered == gate_.entered())
        return;
    gate_.setEntered(entered);
    emit enteredChanged();
}

bool PageInputGuard::childMouseEventFilter(QQuickItem* /*item*/, QEvent* event)
{
    return !gate_.admits(*event);
}

} // namespace velmoria
