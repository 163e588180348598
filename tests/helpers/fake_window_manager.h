#pragma once

#include "engine/messenger.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace velmoria::test {

// One call that a fake plug-in received, answered or failed.
struct PluginCall {
    QString method;
    QVariantMap arguments;
};

// The main window as tests see it, answering on "velmoria/window_manager" of a messenger: every
// call is recorded in order, the window keeps its size, position, title and interception as the
// calls set them, and any method can be made to fail. Like the real window, a close request is
// reported on the events channel only while close is prevented.
class FakeWindowManagerPlugin {
public:
    explicit FakeWindowManagerPlugin(Messenger& messenger);
    ~FakeWindowManagerPlugin();
    FakeWindowManagerPlugin(const FakeWindowManagerPlugin&) = delete;
    FakeWindowManagerPlugin& operator=(const FakeWindowManagerPlugin&) = delete;

    const QList<PluginCall>& calls() const { return calls_; }
    QStringList methods() const;
    QList<PluginCall> callsOf(const QString& method) const;
    void clearCalls() { calls_.clear(); }

    // The given method answers with the error "failed" from now on.
    void failMethod(const QString& method) { failing_.insert(method); }
    void clearFailures() { failing_.clear(); }

    void setSize(double width, double height);
    void setPosition(double x, double y);
    void setPreventClose(bool prevent) { preventClose_ = prevent; }
    bool preventClose() const { return preventClose_; }
    QString title() const { return title_; }
    bool isShown() const { return shown_; }
    bool isDestroyed() const { return destroyed_; }

    // The user's click on the close button; true when it was reported to the application.
    bool requestClose();

    // Runs the callback whenever the method is called, before the call is answered: what the
    // window holds at that moment.
    void onCall(const QString& method, std::function<void()> callback)
    {
        callbacks_[method] = std::move(callback);
    }

private:
    void handle(const MethodCall& call, const MethodResult& result);

    Messenger& messenger_;
    QList<PluginCall> calls_;
    QSet<QString> failing_;
    QHash<QString, std::function<void()>> callbacks_;
    QVariantMap size_;
    QVariantMap position_;
    QString title_;
    bool preventClose_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
};

// The displays as tests see them, answering on "velmoria/screen": the first display of the list
// is the primary one unless a test sets that on its own.
class FakeScreenPlugin {
public:
    explicit FakeScreenPlugin(Messenger& messenger);
    ~FakeScreenPlugin();
    FakeScreenPlugin(const FakeScreenPlugin&) = delete;
    FakeScreenPlugin& operator=(const FakeScreenPlugin&) = delete;

    // A display with every field given.
    static QVariantMap display(double x, double y, double width, double height);

    // The list for getAllDisplays; its first entry (none when empty) for getPrimaryDisplay.
    void setDisplays(const QVariantList& displays);
    // Any answer for getPrimaryDisplay, also a display with fields left out.
    void setPrimaryDisplay(const QVariant& display) { primary_ = display; }
    void failMethod(const QString& method) { failing_.insert(method); }
    void clearFailures() { failing_.clear(); }

    const QStringList& calls() const { return calls_; }

private:
    Messenger& messenger_;
    QVariant primary_;
    QVariantList displays_;
    QSet<QString> failing_;
    QHash<QString, std::function<void()>> callbacks_;
    QStringList calls_;
};

} // namespace velmoria::test
