#include "app_start_up.h"

#include "async/run_detached.h"
#include "engine/engine_host.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "platform/platform_channels.h"
#include "platform/window_utils.h"
#include "services/file_service.h"
#include "services/image_cache.h"
#include "services/storage_service.h"
#include "services/system_loader.h"
#include "start_up_failure.h"
#include "style/ui_colors.h"

#include <QDebug>
#include <QPointF>
#include <QPointer>
#include <QQuickView>
#include <QVariantMap>

#include <exception>
#include <memory>
#include <optional>

namespace velmoria {

namespace {

// The start-up procedure makes the screens' image cache once, with these bounds, before it runs.
static_assert(ImageCache::defaultMaximumBytes == 1073741824);
static_assert(ImageCache::defaultMaximumCount == 5000);

constexpr double aspectRatio = 16.0 / 9.0;

QVariantMap positionArguments(const QPointF& position)
{
    return {{QStringLiteral("x"), position.x()}, {QStringLiteral("y"), position.y()}};
}

QVariantMap windowOptions(const GameConfig& config, const AppSettings& settings, double width,
                          double height, bool center)
{
    return {
        {QStringLiteral("width"), width},
        {QStringLiteral("height"), height},
        {QStringLiteral("center"), center},
        {QStringLiteral("minWidth"), config.defaultWindowSize.width},
        {QStringLiteral("minHeight"), config.defaultWindowSize.height},
        {QStringLiteral("backgroundColor"), qint64(UiColors::windowBackground().rgba())},
        {QStringLiteral("skipTaskbar"), false},
        {QStringLiteral("title"), localizationsFor(settings.language)->windowTitle(config)},
        {QStringLiteral("titleBarStyle"), QStringLiteral("normal")},
    };
}

// Runs once the window manager has applied the options; start-up does not wait for it.
QCoro::Task<> showWindow(std::optional<QPointF> position)
{
    co_await callWindowManager(QStringLiteral("show"));
    if (position)
        co_await callWindowManager(QStringLiteral("setPosition"), positionArguments(*position));
    co_await callWindowManager(QStringLiteral("setAspectRatio"),
                               methodArgument(QStringLiteral("ratio"), aspectRatio));
    co_await callWindowManager(QStringLiteral("setPreventClose"),
                               methodArgument(QStringLiteral("value"), true));
}

// The failure's texts: those of the settings' language, and those of the built-in settings'
// language (Japanese) when the settings cannot be read or name a language without a table.
QCoro::Task<std::shared_ptr<const AppLocalizations>> failureTexts()
{
    const std::shared_ptr<const AppLocalizations> builtIn =
        localizationsFor(AppSettings{}.language);
    try {
        const StorageService storage;
        const AppSettings settings = co_await storage.loadSettings();
        co_return localizationsFor(settings.language, builtIn);
    } catch (const std::exception&) {
    }
    co_return builtIn;
}

// A close request must reach the failure's state: without the interception closing the last
// window would end the program with code 0. The window is centred on its screen where the window
// manager can; the other options are not needed to show.
QCoro::Task<> showFailureWindow()
{
    co_await callWindowManager(QStringLiteral("setPreventClose"),
                               methodArgument(QStringLiteral("value"), true));
    try {
        co_await callWindowManager(QStringLiteral("waitUntilReadyToShow"),
                                   methodArgument(QStringLiteral("center"), true));
    } catch (const std::exception&) {
    }
    co_await callWindowManager(QStringLiteral("show"));
}

} // namespace

QCoro::Task<> startUp()
{
    co_await callWindowManager(QStringLiteral("ensureInitialized"));

    // Named locals: g++ 12 destroys a temporary of a co_await expression twice.
    const SystemLoader systemLoader;
    const GameConfig config = co_await systemLoader.loadGameConfig();
    const StorageService storage;
    const AppSettings settings = co_await storage.loadSettings();

    // Each side on its own: a width saved without a height keeps the width. The default size is
    // also the window's minimum, so a smaller saved side is raised to it.
    const double width =
        WindowUtils::windowSide(settings.windowWidth, config.defaultWindowSize.width);
    const double height =
        WindowUtils::windowSide(settings.windowHeight, config.defaultWindowSize.height);
    const std::optional<QPointF> position = co_await WindowUtils::adjustWindowPosition(
        settings.windowX, settings.windowY, width, height);

    const QVariantMap options =
        windowOptions(config, settings, width, height, !position.has_value());
    co_await callWindowManager(QStringLiteral("waitUntilReadyToShow"), options);
    runDetached(showWindow(position), QStringLiteral("Showing the window"));

    co_await callWindowManager(QStringLiteral("focus"));
}

QCoro::Task<bool> startUpOrShowFailure(EngineHost& host, std::function<void(int)> exit)
{
    const QPointer<QQuickView> view(&host.view());
    std::exception_ptr failure;
    try {
        co_await startUp();
        co_return true;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    qWarning().noquote() << QStringLiteral("Start-up failed: %1").arg(errorText(failure));

    const auto texts = co_await failureTexts();
    if (!view)
        co_return false;
    // In the window, sized to it, before the window shows: its first frame is already laid out.
    const QPointer<StartUpFailureState> state =
        new StartUpFailureState(failure, *texts, exit, view);
    view->setInitialProperties({{QStringLiteral("failure"), QVariant::fromValue(state.data())}});
    if (!host.setRoot(QUrl(QStringLiteral("qrc:/Velmoria/StartUpFailureView.qml")))) {
        exit(StartUpFailureState::exitCode);
        co_return false;
    }
    try {
        co_await showFailureWindow();
    } catch (const std::exception&) {
        // No window shows it: the line above is all the player gets.
        if (view)
            view->setSource(QUrl());
        delete state.data();
        exit(StartUpFailureState::exitCode);
    }
    co_return false;
}

} // namespace velmoria
