#pragma once

#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "window_ratio_keeper.h"

#include <chrono>
#include <map>

class QWindow;

namespace velmoria {

class CallArguments;
class PluginRegistrar;

// The main window on channels::windowManager: its options before the first show, showing and
// focusing it, its title, the position of its outer frame, its size, a held aspect ratio and
// the interception of the close button. The window is shown only when the application asks.
// While close is prevented a close request leaves the window open and is reported as the event
// {event: close} on channels::windowManagerEvents; destroy closes it regardless.
class WindowManagerPlugin : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultSettleDelay{150};

    // settleDelay: how long resizes must pause before the aspect ratio is restored.
    WindowManagerPlugin(Messenger& messenger, QWindow& window,
                        std::chrono::milliseconds settleDelay = defaultSettleDelay);
    ~WindowManagerPlugin() override;

    static void registerWith(const PluginRegistrar& registrar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Action = QVariant (WindowManagerPlugin::*)(const CallArguments&);

    void handle(const MethodCall& call, const MethodResult& result);
    static const std::map<QString, Action>& actions();

    QVariant ensureInitialized(const CallArguments& arguments);
    QVariant waitUntilReadyToShow(const CallArguments& arguments);
    QVariant show(const CallArguments& arguments);
    QVariant focus(const CallArguments& arguments);
    QVariant setPosition(const CallArguments& arguments);
    QVariant getPosition(const CallArguments& arguments);
    QVariant getSize(const CallArguments& arguments);
    QVariant setTitle(const CallArguments& arguments);
    QVariant setAspectRatio(const CallArguments& arguments);
    QVariant setPreventClose(const CallArguments& arguments);
    QVariant isPreventClose(const CallArguments& arguments);
    QVariant destroy(const CallArguments& arguments);

    void centerOnScreen();

    MethodChannel channel_;
    EventChannel events_;
    QPointer<QWindow> window_;
    WindowRatioKeeper aspectRatio_;
    bool preventClose_ = false;
    bool destroying_ = false;
};

} // namespace velmoria
