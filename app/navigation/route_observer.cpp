/*
 * Maps each route to its subscribed screens and calls them back on pushes and pops. Entries are
 * keyed by address and dropped when the route leaves the stack.
 */
#include "navigation/route_observer.h"

namespace velmoria {

void RouteObserver::subscribe(RouteAware& screen, PageRoute& route)
{
    QList<RouteAware*>& screens = subscribers_[&route];
    if (screens.contains(&screen))
        return;
    screens.append(&screen);
    // Comes last because the callback may change the hash, which would invalidate the reference
    // above.
    screen.didPush();
}

void RouteObserver::unsubscribe(RouteAware& screen)
{
    for (auto it = subscribers_.begin(); it != subscribers_.end();) {
        it->removeAll(&screen);
        it = it->isEmpty() ? subscribers_.erase(it) : std::next(it);
    }
}

void RouteObserver::didPop(PageRoute& route, PageRoute* previous)
{
    subscribers_.remove(&route);
    if (!previous)
        return;
    // A copy: a screen may unsubscribe while it is told.
    const QList<RouteAware*> screens = subscribers_.value(previous);
    // Checked against the live list, so a screen unsubscribed by an earlier callback is not
    // called.
    for (RouteAware* screen : screens)
        if (subscribers_.value(previous).contains(screen))
            screen->didPopNext();
}

void RouteObserver::didRemove(PageRoute& route)
{
    subscribers_.remove(&route);
}

} // namespace velmoria
