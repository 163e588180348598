#pragma once

#include "helpers/stepped_animation_driver.h"

#include <QByteArray>
#include <QList>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <memory>

namespace velmoria::test {

// One message the process wrote while a harness was alive.
struct LoggedMessage {
    QtMsgType type = QtDebugMsg;
    QString category;
    QString text;
};

// A QML engine and a window on the offscreen platform (software renderer), with the application
// module importable as `import Velmoria`. Loads a QML snippet or a file of the module as the
// window's content, sized to the window, and records every message written meanwhile: the
// engine's warnings (binding errors, failed loads) and everything logged through Qt, so that a
// test can assert that a view loads and runs without a warning. Animation time stands still
// unless the test steps it, so that no check depends on how fast the machine runs. One harness at
// a time.
class QmlHarness {
public:
    explicit QmlHarness(QSize windowSize = QSize(1280, 720));
    ~QmlHarness();
    QmlHarness(const QmlHarness&) = delete;
    QmlHarness& operator=(const QmlHarness&) = delete;

    QQmlEngine& engine() { return engine_; }
    QQuickWindow& window() { return *window_; }

    // Creates the source as the window's content, replacing what was there. Null when it fails to
    // compile or its root is not an Item; the reasons are among the warnings.
    QQuickItem* loadSnippet(const QByteArray& source);
    // A file of the application module by its path inside the module ("widgets/Foo.qml"), made
    // with the properties given (its required ones among them), as the entry point makes the root
    // with `VelmoriaApp::rootProperties()`.
    QQuickItem* loadModuleFile(const QString& path, const QVariantMap& properties = {});
    QQuickItem* root() const { return root_; }
    // Deletes the content without running any event, as a window's content goes when its program
    // has ended.
    void unload();

    // Resizes the window; the content follows.
    void resize(QSize size);
    // Delivers posted events and renders one frame, so that bindings, layouts and polish settle.
    void settle();
    // Moves the animations on by that much animation time, then settles.
    void stepAnimations(std::chrono::milliseconds by);
    // Moves the animations on without drawing a frame: for a test that runs many short frames of
    // virtual time and draws only when it looks at the items.
    void moveAnimations(std::chrono::milliseconds by) { animations_->step(by); }

    // The item of that objectName under the content, or null.
    template<typename T = QQuickItem>
    T* find(const QString& objectName) const
    {
        return root_ == nullptr ? nullptr : root_->findChild<T*>(objectName);
    }

    const QList<LoggedMessage>& messages() const { return messages_; }
    // The texts of the messages of type warning or worse.
    QStringList warnings() const;
    // The texts of the debug lines.
    QStringList debugLines() const;
    // The warnings one per line, for a failure message.
    QString warningText() const { return warnings().join(u'\n'); }
    void clearMessages() { messages_.clear(); }

private:
    QQuickItem* install(QQmlComponent& component, const QVariantMap& properties = {});
    void recordErrors(const QQmlComponent& component);
    void record(QtMsgType type, const QString& category, const QString& text);
    static void handleMessage(QtMsgType type, const QMessageLogContext& context,
                              const QString& text);

    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<SteppedAnimationDriver> animations_;
    std::unique_ptr<QQmlComponent> component_;
    QQuickItem* root_ = nullptr;
    QList<LoggedMessage> messages_;
    QtMessageHandler previousHandler_ = nullptr;
};

} // namespace velmoria::test
