#include "velmoria_app.h"

#include "async/run_detached.h"
#include "core/game_services.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "platform/platform_channels.h"
#include "screen_routes.h"
#include "services/asset_preloader.h"
#include "services/audio_service.h"
#include "services/file_service.h"
#include "services/storage_service.h"
#include "style/responsive_helper.h"
#include "widgets/file_image_provider.h"

#include <QDebug>
#include <QLocale>
#include <QPointer>

namespace velmoria {

namespace {

// The click configured among the UI sounds; none while there are no services.
std::optional<UiSoundConfig> configuredButtonClick(const GameServices* services)
{
    if (!services)
        return std::nullopt;
    const std::optional<UiSounds>& sounds = services->systemData().uiSounds;
    return sounds ? sounds->buttonClick : std::nullopt;
}

// Every screen's canvas takes the configured design resolution from start-up on.
void applyDesignResolution(const SystemData& data)
{
    const ResolutionConfig& design = data.gameConfig.designResolution;
    ResponsiveHelper::setDesignResolution(QSizeF(design.width, design.height));
}

// Owns the services until their release has finished, however long their owner lives. A start-up
// under way is waited for: it releases what it makes itself.
QCoro::Task<> release(std::unique_ptr<GameServices> services,
                      std::optional<Completion<bool>> startingUp)
{
    if (startingUp)
        co_await *startingUp;
    if (services)
        co_await services->dispose();
}

QCoro::Task<> setWindowTitle(QString title)
{
    co_await callWindowManager(QStringLiteral("setTitle"),
                               methodArgument(QStringLiteral("title"), title));
}

double requireNumber(const QVariant& answer, const QString& key)
{
    bool isNumber = false;
    const double number = answer.toMap().value(key).toDouble(&isNumber);
    if (!isNumber)
        throw VelmoriaException(QStringLiteral("The window manager gave no %1").arg(key));
    return number;
}

// Fails when the window manager leaves out any of the four values.
AppSettings::Changes geometryOf(const QVariant& size, const QVariant& position)
{
    return {.windowWidth = requireNumber(size, QStringLiteral("width")),
            .windowHeight = requireNumber(size, QStringLiteral("height")),
            .windowX = requireNumber(position, QStringLiteral("x")),
            .windowY = requireNumber(position, QStringLiteral("y"))};
}

QCoro::Task<> saveWindowGeometry()
{
    const QVariant size = co_await callWindowManager(QStringLiteral("getSize"));
    const QVariant position = co_await callWindowManager(QStringLiteral("getPosition"));
    const AppSettings::Changes geometry = geometryOf(size, position);
    // Re-read and written under the settings file's lock, so the other writers' fields stay.
    // Named locals: g++ 12 destroys a temporary of a co_await expression twice.
    const StorageService storage;
    const StorageService::SettingsUpdate addGeometry = [geometry](const AppSettings& stored) {
        return stored.copyWith(geometry);
    };
    co_await storage.updateSettings(addGeometry);
}

} // namespace

VelmoriaAppState::VelmoriaAppState(Scheduler& scheduler,
                                   GameInitializer::SystemDataListener onSystemData,
                                   QObject* parent)
    : QObject(parent), scheduler_(scheduler),
      startUp_(
          scheduler,
          [this](std::unique_ptr<GameServices> services) { takeServices(std::move(services)); },
          std::move(onSystemData)),
      settings_(new SettingsProvider(
          StorageService(FileService()),
          [this]() -> AudioService* { return services_ ? &services_->audioService() : nullptr; },
          this)),
      windowEvents_(platformEventChannel(channels::windowManagerEvents)
                        .listen([this](const QVariantMap& event) { handleWindowEvent(event); }))
{
    connect(settings_, &SettingsProvider::changed, this, &VelmoriaAppState::rebuild);
    rebuild();
    runDetached(settings_->loadSettings(), QStringLiteral("Loading the settings"));
}

VelmoriaAppState::~VelmoriaAppState()
{
    windowEvents_.cancel();
    runDetached(releaseServices(), QStringLiteral("Releasing the engine"));
}

void VelmoriaAppState::takeServices(std::unique_ptr<GameServices> services)
{
    services_ = std::move(services);
    // The settings may have been read before there was an audio service to take the volumes.
    settings_->pushVolumes();
    emit started();
}

QCoro::Task<> VelmoriaAppState::releaseServices()
{
    return release(std::move(services_), startUp_.close());
}

void VelmoriaAppState::rebuild()
{
    const QString language = settings_->language();
    if (language != language_) {
        language_ = language;
        // No table for a code without one: the title screen then shows the game's own title.
        localizations_ = localizationsFor(language, nullptr);
        emit languageChanged();
    }

    // Until the engine is up the title that start-up set stays.
    if (services_) {
        runDetached(setWindowTitle(localizationsFor(language)->windowTitle(
                        services_->systemData().gameConfig)),
                    QStringLiteral("Setting the window title"));
    }
}

void VelmoriaAppState::handleWindowEvent(const QVariantMap& event)
{
    // A second request while the first is being handled would release the engine twice at once.
    if (event.value(QStringLiteral("event")) != QStringLiteral("close") || closing_)
        return;
    closing_ = true;
    runDetached(closeOnce(), QStringLiteral("Closing the window"));
}

QCoro::Task<> VelmoriaAppState::closeOnce()
{
    const QPointer<VelmoriaAppState> self(this);
    try {
        co_await onWindowClose();
    } catch (...) {
        if (self)
            closing_ = false;
        throw;
    }
    if (self)
        closing_ = false;
}

QCoro::Task<> VelmoriaAppState::onWindowClose()
{
    // Uses only the scheduler, which outlives the root, and what it takes along for the release,
    // so the state may go away while it runs.
    Scheduler& scheduler = scheduler_;
    const QPointer<VelmoriaAppState> self(this);
    if (!(co_await callWindowManager(QStringLiteral("isPreventClose"))).toBool())
        co_return;
    // The screens go while the services they use are still there.
    if (self)
        emit closeBegun();
    try {
        co_await saveWindowGeometry();
    } catch (const std::exception&) {
    }
    const QString what = QStringLiteral("Releasing the engine");
    // A state gone meanwhile has started the release at its end.
    QCoro::Task<> releasing = self ? self->releaseServices() : release({}, std::nullopt);
    if (!co_await awaitWithin(scheduler, releaseLimit, std::move(releasing), what))
        qWarning().noquote() << QStringLiteral(
                                    "The engine's release has not ended after %1 ms; the window "
                                    "closes without waiting for it")
                                    .arg(releaseLimit.count());
    co_await callWindowManager(QStringLiteral("setPreventClose"),
                               methodArgument(QStringLiteral("value"), false));
    co_await callWindowManager(QStringLiteral("destroy"));
}

VelmoriaApp::VelmoriaApp(Scheduler& scheduler, FrameScheduler& frames, QObject* parent)
    : QObject(parent), state_(scheduler, applyDesignResolution), notices_(scheduler),
      // The service is asked for only for a configured click, which needs the services.
      clickSound_([this]() -> AudioService& { return state_.services()->audioService(); },
                  [this] { return configuredButtonClick(state_.services()); }),
      random_(std::random_device{}()), navigator_(&routeObserver_)
{
    registerScreens(screens_);
    context_ = {.navigator = &navigator_,
                .dialogs = &dialogs_,
                .notices = &notices_,
                .scheduler = &scheduler,
                .frames = &frames,
                .clickSound = &clickSound_,
                .settings = state_.settingsProvider(),
                .routeObserver = &routeObserver_,
                .startUp = &state_.startUp(),
                .random = &random_,
                .returnToTitle = &returnToTitle_,
                .screens = &screens_,
                .localizations = state_.localizations()};
    connect(&state_, &VelmoriaAppState::started, this,
            [this] { context_.useServices(*state_.services()); });
    connect(&state_, &VelmoriaAppState::languageChanged, this,
            [this] { context_.localizations = state_.localizations(); });
    connect(&state_, &VelmoriaAppState::closeBegun, this, [this] {
        navigator_.closeAll();
        dialogs_.closeAll();
    });
    navigator_.pushAndRemoveAll(screens_.make(routes::title, context_));
}

VelmoriaApp::~VelmoriaApp() = default;

QVariantMap VelmoriaApp::rootProperties()
{
    return {{QStringLiteral("navigator"), QVariant::fromValue(&navigator_)},
            {QStringLiteral("dialogs"), QVariant::fromValue(&dialogs_)},
            {QStringLiteral("notices"), QVariant::fromValue(&notices_)}};
}

void VelmoriaApp::installImageProvider(QQmlEngine& engine)
{
    // Without the services (before start-up, after the release) there are no file images.
    FileImageProvider::installInto(
        engine, state_.startUp().imageCache(), [this](const QString& path) -> FileImagePtr {
            GameServices* services = state_.services();
            return services ? services->assetPreloader().getFileImage(path) : nullptr;
        });
}

} // namespace velmoria
