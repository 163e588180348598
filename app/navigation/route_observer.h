#pragma once

#include <QHash>
#include <QList>
#include <QPointer>

namespace velmoria {

class PageRoute;

// A screen that wants to know about the routes around its own.
class RouteAware {
public:
    virtual ~RouteAware() = default;

    // Its route has been pushed (told once, when the screen first subscribes).
    virtual void didPush() {}
    // The route directly above its own has been popped: the screen above it closed.
    virtual void didPopNext() {}
};

// The navigator's one observer: keeps, per page route, the screens subscribed to it and tells
// them about pushes and pops around their route.
class RouteObserver {
public:
    // Tells the screen that its route was pushed, at its first subscription to that route only.
    void subscribe(RouteAware& screen, PageRoute& route);
    // Removes the screen from every route.
    void unsubscribe(RouteAware& screen);

    // The navigator's reports. `previous` is the route now on top, below the popped one, when
    // there is one. A pushed route needs no report: its screens hear of it when they subscribe.
    void didPop(PageRoute& route, PageRoute* previous);
    void didRemove(PageRoute& route);

private:
    QHash<const PageRoute*, QList<RouteAware*>> subscribers_;
};

} // namespace velmoria
