/*
 * Lets the application control the main window by named calls. handle looks the method up in the
 * table from actions, checks that the window still exists and runs the matching member, whose
 * return value becomes the reply. Separately, eventFilter watches the window for close requests
 * and, depending on preventClose_ and destroying_, turns them into an event for the application.
 * Resizes are left to aspectRatio_, which gets its ratio from setAspectRatio.
 */
#include "window_manager_plugin.h"

#include "engine/channel_names.h"
#include "engine/plugin_registry.h"
#include "host/call_arguments.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <cmath>

namespace velmoria {

namespace {

// Rounds to the nearest pixel, halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
int pixels(double value)
{
    return int(std::lround(value));
}

} // namespace

WindowManagerPlugin::WindowManagerPlugin(Messenger& messenger, QWindow& window,
                                         std::chrono::milliseconds settleDelay)
    : channel_(messenger, channels::windowManager),
      events_(messenger, channels::windowManagerEvents), window_(&window),
      aspectRatio_(window, settleDelay)
{
    // An event filter sees events before the window does, which is what allows a close to be held
    // back.
    window.installEventFilter(this);
    channel_.setMethodCallHandler(
        [this](const MethodCall& call, const MethodResult& result) { handle(call, result); });
}

WindowManagerPlugin::~WindowManagerPlugin()
{
    // The handler captures this, so it must not stay on the channel. window_ is a QPointer and
    // reads as null once the window is destroyed, so the filter is removed only from a live
    // window.
    channel_.setMethodCallHandler(nullptr);
    if (window_)
        window_->removeEventFilter(this);
}

void WindowManagerPlugin::registerWith(const PluginRegistrar& registrar)
{
    // The constructor takes the window by reference, so without one no plug-in is added.
    if (!registrar.window()) {
        qWarning() << "The window manager has no window to manage";
        return;
    }
    registrar.addPlugin(
        std::make_unique<WindowManagerPlugin>(registrar.messenger(), *registrar.window()));
}

// The table is built on first use and shared by all instances. A new call needs a member with the
// Action signature and a row here.
const std::map<QString, WindowManagerPlugin::Action>& WindowManagerPlugin::actions()
{
    static const std::map<QString, Action> table = {
        {QStringLiteral("ensureInitialized"), &WindowManagerPlugin::ensureInitialized},
        {QStringLiteral("waitUntilReadyToShow"), &WindowManagerPlugin::waitUntilReadyToShow},
        {QStringLiteral("show"), &WindowManagerPlugin::show},
        {QStringLiteral("focus"), &WindowManagerPlugin::focus},
        {QStringLiteral("setPosition"), &WindowManagerPlugin::setPosition},
        {QStringLiteral("getPosition"), &WindowManagerPlugin::getPosition},
        {QStringLiteral("getSize"), &WindowManagerPlugin::getSize},
        {QStringLiteral("setTitle"), &WindowManagerPlugin::setTitle},
        {QStringLiteral("setAspectRatio"), &WindowManagerPlugin::setAspectRatio},
        {QStringLiteral("setPreventClose"), &WindowManagerPlugin::setPreventClose},
        {QStringLiteral("isPreventClose"), &WindowManagerPlugin::isPreventClose},
        {QStringLiteral("destroy"), &WindowManagerPlugin::destroy},
    };
    return table;
}

void WindowManagerPlugin::handle(const MethodCall& call, const MethodResult& result)
{
    const auto action = actions().find(call.method);
    if (action == actions().end()) {
        result.notImplemented();
        return;
    }
    // Checked once before dispatch, so the actions use window_ without testing it. An unknown
    // method is answered as not implemented even when the window is gone.
    if (!window_) {
        result.error(QStringLiteral("no_window"), QStringLiteral("The main window is gone"));
        return;
    }
    answerArgumentErrors(result, [&] {
        const CallArguments arguments(call);
        // An action without a result returns an empty QVariant. If it throws, success is not
        // reached.
        result.success((this->*action->second)(arguments));
    });
}

bool WindowManagerPlugin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Close && preventClose_ && !destroying_) {
        // The application decides: it saves what it needs and then destroys the window.
        event->ignore();
        events_.send({{QStringLiteral("event"), QStringLiteral("close")}});
        // Ignoring the event tells Qt that the close was refused; returning true keeps it from
        // reaching the window's own handler.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QVariant WindowManagerPlugin::ensureInitialized(const CallArguments&)
{
    // Everything is in place from registration on; the call exists for the application's order.
    return {};
}

// Applies the options that are present and leaves the others as they are. Despite the name it
// waits for nothing, and it does not call show.
QVariant WindowManagerPlugin::waitUntilReadyToShow(const CallArguments& arguments)
{
    // Every option is read before any is applied, so a bad one changes nothing.
    const auto width = arguments.optionalNumber(QStringLiteral("width"));
    const auto height = arguments.optionalNumber(QStringLiteral("height"));
    const auto center = arguments.optionalBool(QStringLiteral("center"));
    const auto minWidth = arguments.optionalNumber(QStringLiteral("minWidth"));
    const auto minHeight = arguments.optionalNumber(QStringLiteral("minHeight"));
    const auto background = arguments.optionalInteger(QStringLiteral("backgroundColor"));
    const auto skipTaskbar = arguments.optionalBool(QStringLiteral("skipTaskbar"));
    const auto title = arguments.optionalString(QStringLiteral("title"));
    const auto titleBarStyle = arguments.optionalString(QStringLiteral("titleBarStyle"));
    if (titleBarStyle && *titleBarStyle != QLatin1String("normal") &&
        *titleBarStyle != QLatin1String("hidden"))
        throw InvalidArgument(QStringLiteral("Unknown title bar style \"%1\"").arg(*titleBarStyle));

    // Qt has no portable "leave me out of the taskbar"; desktops leave tool windows out.
    Qt::WindowFlags flags = window_->flags();
    // The window type is a value in a masked field, not a set of independent flags, so the old
    // type is cleared before the new one goes in. Hints outside the mask survive, and without the
    // option the type stays as it was.
    if (skipTaskbar)
        flags = (flags & ~Qt::WindowType_Mask) | (*skipTaskbar ? Qt::Tool : Qt::Window);
    if (titleBarStyle)
        flags.setFlag(Qt::FramelessWindowHint, *titleBarStyle == QLatin1String("hidden"));
    if (flags != window_->flags())
        window_->setFlags(flags);
    // A missing dimension keeps its current value: minWidth 800 alone, on a window with a minimum
    // of 0 by 600, gives 800 by 600.
    if (minWidth || minHeight)
        window_->setMinimumSize(QSize(minWidth ? pixels(*minWidth) : window_->minimumWidth(),
                                      minHeight ? pixels(*minHeight) : window_->minimumHeight()));
    if (width || height)
        window_->resize(width ? pixels(*width) : window_->width(),
                        height ? pixels(*height) : window_->height());
    if (title)
        window_->setTitle(*title);
    // The cast to quint32 keeps the low 32 bits, so -16777216 becomes 0xFF000000, opaque black. A
    // window that is not a QQuickWindow keeps its look, without an error.
    if (background) {
        // An ARGB value; it may arrive sign-extended from a 32-bit integer.
        if (auto* quickWindow = qobject_cast<QQuickWindow*>(window_.data()))
            quickWindow->setColor(QColor::fromRgba(QRgb(quint32(*background))));
    }
    // Comes last because the centre depends on the size and flags set above.
    if (center.value_or(false))
        centerOnScreen();
    return {};
}

QVariant WindowManagerPlugin::show(const CallArguments&)
{
    window_->show();
    return {};
}

QVariant WindowManagerPlugin::focus(const CallArguments&)
{
    // raise changes the stacking order and requestActivate asks for keyboard focus; the window
    // system may decline.
    window_->raise();
    window_->requestActivate();
    return {};
}

QVariant WindowManagerPlugin::setPosition(const CallArguments& arguments)
{
    // Both coordinates are read before the window moves, so a missing one leaves it in place.
    const double x = arguments.requireNumber(QStringLiteral("x"));
    const double y = arguments.requireNumber(QStringLiteral("y"));
    window_->setFramePosition(QPoint(pixels(x), pixels(y)));
    return {};
}

QVariant WindowManagerPlugin::getPosition(const CallArguments&)
{
    // Measured at the same frame corner that setPosition places.
    const QPoint position = window_->framePosition();
    return QVariantMap{{QStringLiteral("x"), double(position.x())},
                       {QStringLiteral("y"), double(position.y())}};
}

QVariant WindowManagerPlugin::getSize(const CallArguments&)
{
    // This is the content size without the frame, unlike the position, which includes it.
    return QVariantMap{{QStringLiteral("width"), double(window_->width())},
                       {QStringLiteral("height"), double(window_->height())}};
}

QVariant WindowManagerPlugin::setTitle(const CallArguments& arguments)
{
    window_->setTitle(arguments.requireString(QStringLiteral("title")));
    return {};
}

QVariant WindowManagerPlugin::setAspectRatio(const CallArguments& arguments)
{
    const double ratio = arguments.requireNumber(QStringLiteral("ratio"));
    // Zero is allowed and switches the ratio keeping off.
    if (ratio < 0)
        throw InvalidArgument(QStringLiteral("Argument \"ratio\" must not be negative"));
    aspectRatio_.setRatio(ratio);
    return {};
}

QVariant WindowManagerPlugin::setPreventClose(const CallArguments& arguments)
{
    preventClose_ = arguments.requireBool(QStringLiteral("value"));
    return {};
}

QVariant WindowManagerPlugin::isPreventClose(const CallArguments&)
{
    return preventClose_;
}

QVariant WindowManagerPlugin::destroy(const CallArguments&)
{
    // A real close, past the interception; with the last window gone the program ends.
    destroying_ = true;
    // The flag is up only around this call, so eventFilter lets this close through while
    // preventClose_ keeps its value.
    window_->close();
    destroying_ = false;
    return {};
}

void WindowManagerPlugin::centerOnScreen()
{
    // Falls back to the primary screen; with no screen at all the window stays where it is.
    const QScreen* screen =
        window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = window_->frameMargins(); // none yet before the first show
    const QSize outer = window_->size().grownBy(frame);
    // In an area of 1920 by 1040 at (0, 40), a 1280 by 720 window with a 30 pixel title bar is
    // 1280 by 750 outside, so its frame goes to (320, 185).
    window_->setFramePosition(QPoint(area.x() + (area.width() - outer.width()) / 2,
                                     area.y() + (area.height() - outer.height()) / 2));
}

} // namespace velmoria
