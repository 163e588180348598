/*
 * Answers the window-manager and screen method channels from values held in memory, so code under
 * test can talk to a window and displays that do not exist. Each constructor registers a handler
 * that captures `this` and each destructor removes it, so the messenger has to outlive the
 * plug-in. A window call is first recorded, then shown to its onCall callback, and only then
 * failed or applied to the stored state, with one result given at the end. Tests change the same
 * state through the public setters, without a recorded call.
 */
#include "fake_window_manager.h"

#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "platform/platform_channels.h"

namespace velmoria::test {

FakeWindowManagerPlugin::FakeWindowManagerPlugin(Messenger& messenger) : messenger_(messenger)
{
    setSize(1280, 720);
    setPosition(0, 0);
    MethodChannel(messenger_, channels::windowManager)
        .setMethodCallHandler(
            [this](const MethodCall& call, const MethodResult& result) { handle(call, result); });
}

FakeWindowManagerPlugin::~FakeWindowManagerPlugin()
{
    MethodChannel(messenger_, channels::windowManager).setMethodCallHandler(nullptr);
}

QStringList FakeWindowManagerPlugin::methods() const
{
    QStringList names;
    for (const PluginCall& call : calls_)
        names << call.method;
    return names;
}

QList<PluginCall> FakeWindowManagerPlugin::callsOf(const QString& method) const
{
    QList<PluginCall> found;
    for (const PluginCall& call : calls_) {
        if (call.method == method)
            found << call;
    }
    return found;
}

void FakeWindowManagerPlugin::setSize(double width, double height)
{
    size_ = {{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
}

void FakeWindowManagerPlugin::setPosition(double x, double y)
{
    position_ = {{QStringLiteral("x"), x}, {QStringLiteral("y"), y}};
}

bool FakeWindowManagerPlugin::requestClose()
{
    // A refusal leaves the window as it is: without interception nothing is sent, and closing is
    // not simulated by setting destroyed_.
    if (!preventClose_ || destroyed_)
        return false;
    EventChannel(messenger_, channels::windowManagerEvents)
        .send({{QStringLiteral("event"), QStringLiteral("close")}});
    return true;
}

void FakeWindowManagerPlugin::handle(const MethodCall& call, const MethodResult& result)
{
    // Recorded before anything can fail, so calls() also holds calls that were answered with an
    // error or as not implemented.
    calls_ << PluginCall{call.method, call.arguments};
    if (const auto callback = callbacks_.constFind(call.method); callback != callbacks_.cend())
        (*callback)();
    // A failing method returns before the state is touched: after a failed "show" the window is
    // still hidden, and the message reads "show failed".
    if (failing_.contains(call.method)) {
        result.error(QStringLiteral("failed"), call.method + QStringLiteral(" failed"));
        return;
    }
    // From here each call gets a single result: branches with a value of their own answer and
    // return, the others fall through to the empty success at the end.
    const QVariantMap& arguments = call.arguments;
    if (call.method == u"waitUntilReadyToShow") {
        // As the real window: what is not given stays.
        setSize(arguments.value(QStringLiteral("width"), size_.value(QStringLiteral("width")))
                    .toDouble(),
                arguments.value(QStringLiteral("height"), size_.value(QStringLiteral("height")))
                    .toDouble());
        // With only a width of 800 given, a 1280 by 720 window becomes 800 by 720 and keeps its
        // title.
        title_ = arguments.value(QStringLiteral("title"), title_).toString();
    } else if (call.method == u"show") {
        shown_ = true;
    } else if (call.method == u"setPosition") {
        // Unlike the size above, a missing coordinate does not keep its old value: an invalid
        // QVariant converts to 0.
        setPosition(arguments.value(QStringLiteral("x")).toDouble(),
                    arguments.value(QStringLiteral("y")).toDouble());
    } else if (call.method == u"getPosition") {
        result.success(position_);
        return;
    } else if (call.method == u"getSize") {
        result.success(size_);
        return;
    } else if (call.method == u"setTitle") {
        title_ = arguments.value(QStringLiteral("title")).toString();
    } else if (call.method == u"setPreventClose") {
        preventClose_ = arguments.value(QStringLiteral("value")).toBool();
    } else if (call.method == u"isPreventClose") {
        result.success(preventClose_);
        return;
    } else if (call.method == u"destroy") {
        // Size, position and title stay readable after this, but requestClose() reports nothing
        // any more, even while close is prevented.
        destroyed_ = true;
        shown_ = false;
    } else if (call.method != u"ensureInitialized" && call.method != u"focus" &&
               call.method != u"setAspectRatio") {
        result.notImplemented();
        return;
    }
    result.success();
}

FakeScreenPlugin::FakeScreenPlugin(Messenger& messenger) : messenger_(messenger)
{
    // Gives both display queries an answer before the handler is registered.
    setDisplays({display(0, 0, 1920, 1080)});
    MethodChannel(messenger_, channels::screen)
        .setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
            calls_ << call.method;
            if (failing_.contains(call.method))
                result.error(QStringLiteral("failed"), call.method + QStringLiteral(" failed"));
            else if (call.method == u"getPrimaryDisplay")
                result.success(primary_);
            else if (call.method == u"getAllDisplays")
                result.success(displays_);
            else
                result.notImplemented();
        });
}

FakeScreenPlugin::~FakeScreenPlugin()
{
    MethodChannel(messenger_, channels::screen).setMethodCallHandler(nullptr);
}

QVariantMap FakeScreenPlugin::display(double x, double y, double width, double height)
{
    return {{QStringLiteral("visibleX"), x},
            {QStringLiteral("visibleY"), y},
            {QStringLiteral("visibleWidth"), width},
            {QStringLiteral("visibleHeight"), height}};
}

void FakeScreenPlugin::setDisplays(const QVariantList& displays)
{
    displays_ = displays;
    // Overwrites whatever setPrimaryDisplay() stored, so a test that wants its own primary display
    // sets it after the list. With no displays the answer is a null value, not an error.
    primary_ = displays.isEmpty() ? QVariant() : displays.first();
}

} // namespace velmoria::test
