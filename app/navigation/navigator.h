#pragma once

#include "async/completion.h"
#include "navigation/screen_state.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmoria {

class RouteObserver;

// One screen on the navigation stack. Every change of screen uses the same black-backdrop fade
// (BlackBackgroundPageRoute), so this is the only kind of route.
class PageRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Routes are made by the navigator")
    Q_PROPERTY(velmoria::ScreenState* screen READ screen CONSTANT)

public:
    // Takes the screen as its child.
    explicit PageRoute(std::unique_ptr<ScreenState> screen, QObject* parent = nullptr);
    ~PageRoute() override;

    ScreenState* screen() const { return screen_; }
    // On the navigator's stack: from its push until it is popped, replaced or removed.
    bool isActive() const { return active_; }

    // Completes with the value the route was popped with (an invalid one for none).
    Completion<QVariant> result() const { return result_; }

    // The view that shows the route keeps it, and its screen, alive until its leaving
    // transition is over; an inactive route that nobody retains is released.
    Q_INVOKABLE void retain();
    Q_INVOKABLE void release();

private:
    friend class Navigator;
    void deactivate(const QVariant& result);

    ScreenState* screen_;
    Completion<QVariant> result_;
    bool active_ = true;
    bool retained_ = false;
};

// The stack of screens. Screen state classes change it; the application root's view follows its
// signals with a StackView of BlackBackgroundPage layers. A screen is inserted when its
// route is pushed and removed when its route leaves the stack; the route is then released once
// the view lets go of it.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application root makes the navigator")
    Q_PROPERTY(int depth READ depth NOTIFY changed)
    Q_PROPERTY(velmoria::PageRoute* top READ top NOTIFY changed)

public:
    explicit Navigator(RouteObserver* observer, QObject* parent = nullptr);
    ~Navigator() override;

    int depth() const { return static_cast<int>(routes_.size()); }
    QList<PageRoute*> routes() const { return routes_; }
    PageRoute* top() const { return routes_.isEmpty() ? nullptr : routes_.last(); }
    ScreenState* topScreen() const;

    // Pushes the screen above the current one. The answer, which may be awaited or ignored,
    // completes with the value the screen is popped with (an invalid QVariant when it leaves the
    // stack without one, or when the navigator is closed).
    Completion<QVariant> push(std::unique_ptr<ScreenState> screen);
    // Puts the screen in place of the top one, whose push completes with `result`.
    void pushReplacement(std::unique_ptr<ScreenState> screen, QVariant result = {});
    // Puts the screen in place of the whole stack.
    void pushAndRemoveAll(std::unique_ptr<ScreenState> screen);
    // Pops the top screen with the result; false, doing nothing, when it is the only one.
    bool pop(QVariant result = {});
    // Pops every screen above the first.
    void popToFirst();
    // The back key, when no dialog took it: the top screen's back request, on a screen that
    // takes one from the key (`takesBackKey`). False when no screen took it.
    Q_INVOKABLE bool requestBack();
    // Takes every screen off the stack, the top one first, while the services they use are still
    // there, and shows none from then on: a push afterwards drops its screen unshown and answers
    // at once without a value. For the end of the run.
    void closeAll();

signals:
    // One of these after every change, with the route now on top, and then `changed`.
    void pushed(velmoria::PageRoute* route);
    void replaced(velmoria::PageRoute* route);
    void replacedAll(velmoria::PageRoute* route);
    void popped(velmoria::PageRoute* route);
    void poppedToFirst(velmoria::PageRoute* route);
    // After closeAll(); no route is left.
    void closedAll();
    void changed();

private:
    PageRoute* insert(std::unique_ptr<ScreenState> screen);
    // For a route taken off the stack: removes its screen and answers its push with the result.
    void retire(PageRoute* route, const QVariant& result);

    RouteObserver* observer_;
    QList<PageRoute*> routes_;
    bool closed_ = false;
};

} // namespace velmoria
