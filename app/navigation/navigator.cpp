/*
 * Keeps the stack of routes and moves screens on and off it. Changes go through insert, which
 * wraps a screen in a route and shows it, and retire, which removes the screen, informs the
 * observer and completes the awaited result. Retired routes are freed with deleteLater, so their
 * pointers stay usable for the rest of the operation.
 */
#include "navigation/navigator.h"

#include "navigation/route_observer.h"

namespace velmoria {

PageRoute::PageRoute(std::unique_ptr<ScreenState> screen, QObject* parent)
    : QObject(parent), screen_(screen.release())
{
    // The unique_ptr has let go of the screen, so this parent link is what deletes it with its
    // route.
    screen_->setParent(this);
}

PageRoute::~PageRoute()
{
    // Whoever still waits for the route hears "no value" instead of waiting forever.
    result_.complete({});
}

void PageRoute::retain()
{
    retained_ = true;
}

void PageRoute::release()
{
    // A flag, not a count: one release undoes any number of retains. An active route survives it
    // and is deleted later by deactivate, unless retained again.
    retained_ = false;
    if (!active_)
        deleteLater();
}

void PageRoute::deactivate(const QVariant& result)
{
    active_ = false;
    result_.complete(result);
    if (!retained_)
        deleteLater();
}

Navigator::Navigator(RouteObserver* observer, QObject* parent)
    : QObject(parent), observer_(observer)
{
}

Navigator::~Navigator()
{
    // A screen's removal never throws (ScreenState::remove), so every screen is told.
    for (PageRoute* route : std::as_const(routes_))
        route->screen()->remove();
}

ScreenState* Navigator::topScreen() const
{
    return routes_.isEmpty() ? nullptr : routes_.last()->screen();
}

bool Navigator::requestBack()
{
    ScreenState* screen = topScreen();
    if (screen == nullptr || !screen->takesBackKey())
        return false;
    screen->handleBackRequest();
    return true;
}

Completion<QVariant> Navigator::push(std::unique_ptr<ScreenState> screen)
{
    if (closed_) {
        const Completion<QVariant> none;
        none.complete({});
        return none;
    }
    PageRoute* route = insert(std::move(screen));
    emit pushed(route);
    emit changed();
    return route->result();
}

void Navigator::pushReplacement(std::unique_ptr<ScreenState> screen, QVariant result)
{
    if (closed_)
        return;
    PageRoute* previousTop = routes_.isEmpty() ? nullptr : routes_.takeLast();
    // The new screen is already on top when the old one's removal hook and result run.
    PageRoute* route = insert(std::move(screen));
    if (previousTop)
        retire(previousTop, result);
    emit replaced(route);
    emit changed();
}

void Navigator::pushAndRemoveAll(std::unique_ptr<ScreenState> screen)
{
    if (closed_)
        return;
    const QList<PageRoute*> removed = std::exchange(routes_, {});
    PageRoute* route = insert(std::move(screen));
    for (PageRoute* old : removed)
        retire(old, {});
    emit replacedAll(route);
    emit changed();
}

bool Navigator::pop(QVariant result)
{
    if (routes_.size() < 2)
        return false;
    PageRoute* leaving = routes_.takeLast();
    retire(leaving, result);
    if (observer_)
        observer_->didPop(*leaving, routes_.last());
    emit popped(routes_.last());
    emit changed();
    return true;
}

void Navigator::popToFirst()
{
    // The last route is never popped, so a stack of one stays as it is.
    if (routes_.size() < 2)
        return;
    // Only the first screen is uncovered: the ones between leave without hearing of it.
    PageRoute* aboveFirst = routes_.at(1);
    while (routes_.size() > 1)
        retire(routes_.takeLast(), {});
    // With A, B, C and D stacked, D, C and B are retired in that order, then A hears once that B
    // was popped.
    if (observer_)
        observer_->didPop(*aboveFirst, routes_.first());
    emit poppedToFirst(routes_.first());
    emit changed();
}

void Navigator::closeAll()
{
    if (closed_)
        return;
    // Set before the screens are removed, so that a push from a removal hook is refused.
    closed_ = true;
    const QList<PageRoute*> removed = std::exchange(routes_, {});
    for (auto route = removed.crbegin(); route != removed.crend(); ++route)
        retire(*route, {});
    emit closedAll();
    emit changed();
}

PageRoute* Navigator::insert(std::unique_ptr<ScreenState> screen)
{
    auto* route = new PageRoute(std::move(screen), this);
    // Appended first, so the screen already counts as the top one while its inserted() hook runs.
    routes_.append(route);
    route->screen()->insert(*route);
    return route;
}

void Navigator::retire(PageRoute* route, const QVariant& result)
{
    // The screen stops being shown before its result completes, so code waiting on the push finds
    // it gone.
    route->screen()->remove();
    if (observer_)
        observer_->didRemove(*route);
    route->deactivate(result);
}

} // namespace velmoria
