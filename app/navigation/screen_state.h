#pragma once

#include "navigation/screen_context.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace velmoria {

class PageRoute;

// The base of every screen's state class: the flow logic, texts and numbers of one screen,
// which its QML view (`view`) lays out. The navigator inserts the screen when its route is pushed
// and removes it when the route leaves the stack; from then on it is no longer shown, and work
// that finishes later must test `isShown` before it changes anything.
class ScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    Q_PROPERTY(QUrl view READ view CONSTANT)
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)

public:
    explicit ScreenState(const ScreenContext& context, QObject* parent = nullptr);

    const ScreenContext& context() const { return context_; }
    // The QML file that lays the screen out; it receives this object as its `state`.
    virtual QUrl view() const = 0;
    bool isShown() const { return shown_; }
    // The route that holds the screen; null before it is pushed.
    PageRoute* route() const { return route_; }
    // Shown and the navigator's top screen.
    bool isTop() const;

    // Takes this screen off the stack with the result: at once when it is on top, otherwise as
    // soon as the screens above it have closed. Never pops another screen; nothing when the
    // screen is not shown or is the only one.
    void closeSelf(QVariant result = {});
    // What a back request does on this screen; by default it closes the screen.
    virtual void handleBackRequest() { closeSelf(); }
    // Whether the back key sends this screen a back request. Only screens that show a way back
    // (a back arrow or Close) take it; elsewhere a stray key would leave the game or an event
    // without asking.
    virtual bool takesBackKey() const { return false; }

    // The texts of the current language; English when the language has no table. A holder keeps
    // its language when the settings change.
    std::shared_ptr<const AppLocalizations> texts() const;

signals:
    void isShownChanged();

protected:
    // When the route is pushed.
    virtual void inserted() {}
    // When the route leaves the stack, after `isShown` has turned false. Also runs while the
    // application root is destroyed; a failure is logged and goes no further.
    virtual void removed() {}

    // Plays the button click, then runs the action unless the screen has gone meanwhile.
    void playClickSeAndExecute(std::function<void()> action);
    // Runs the callback after the next frame unless the screen has gone meanwhile.
    void afterFrame(std::function<void()> callback);
    // A new screen of the route, made by the context's factory.
    std::unique_ptr<ScreenState> makeScreen(const QString& route) const;
    // Pushes the route's screen, but only while this screen is on top: a tap whose click ends
    // after another screen has come up, or a second tap, opens nothing more.
    void pushWhileOnTop(const QString& route) const;
    void pushWhileOnTop(std::unique_ptr<ScreenState> screen) const;

private:
    friend class Navigator;
    void insert(PageRoute& route);
    void remove();

    const ScreenContext& context_;
    PageRoute* route_ = nullptr;
    bool shown_ = false;
    // While a close waits for the screens above to go.
    QMetaObject::Connection pendingClose_;
};

} // namespace velmoria
