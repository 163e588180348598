#pragma once

#include "core/game_initializer.h"
#include "engine/event_channel.h"
#include "navigation/click_sound.h"
#include "navigation/navigator.h"
#include "navigation/route_observer.h"
#include "navigation/screen_context.h"
#include "providers/settings_provider.h"
#include "widgets/custom_dialog.h"
#include "widgets/notice_bar.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <random>

class QQmlEngine;

namespace velmoria {

class AppLocalizations;
class GameServices;

// The application root's state. It owns the start-up procedure and, once start-up has handed
// them over, the services of the run; and the one settings holder of the run, which it follows:
// the language with its text table and the window title once the engine is up. The window title
// is the game's title alone: the state gives Qt no application display name, which Qt appends to
// every window title on this platform. It answers the window manager's close request by ending
// the game (closeBegun), saving the window's geometry and shutting the engine down, for at most
// releaseLimit. A release takes the services along, so that they live until it has finished
// however long the state lives.
class VelmoriaAppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The entry point makes the one application state")
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(velmoria::SettingsProvider* settingsProvider READ settingsProvider CONSTANT)

public:
    // How long a close waits for the engine's release; a sound system that blocks must not keep
    // the window open.
    static constexpr std::chrono::milliseconds releaseLimit{2000};

    // Starts reading the settings file; until it has been read the built-in settings apply. The
    // scheduler times the release at a close and serves the engine; start-up tells onSystemData
    // the system data as soon as it has read it.
    explicit VelmoriaAppState(Scheduler& scheduler,
                              GameInitializer::SystemDataListener onSystemData = {},
                              QObject* parent = nullptr);
    // Stops listening to the window manager and starts releasing the engine.
    ~VelmoriaAppState() override;

    SettingsProvider* settingsProvider() const { return settings_; }
    // What the title screen starts the game with.
    GameInitializer& startUp() { return startUp_; }
    // What start-up made; null before it has handed them over and once a close releases them.
    GameServices* services() const { return services_.get(); }
    // The settings' language code as stored, also one the game has no texts for.
    QString language() const { return language_; }
    // The text table of the language; none for a code other than "ja" and "en".
    std::shared_ptr<const AppLocalizations> localizations() const { return localizations_; }

    // Tells that the close has begun, saves the window's size and position into the settings
    // file (keeping every other setting as the file holds it; a failure there is ignored),
    // releases the engine (waiting at most releaseLimit for it), lets the window close and
    // destroys it. Does nothing while the window manager does not intercept the close.
    QCoro::Task<> onWindowClose();

signals:
    // Start-up has handed the services over.
    void started();
    void languageChanged();
    // A close has begun: nothing of the game may start from now on.
    void closeBegun();

private:
    // Brings everything that follows the settings up to date.
    void rebuild();
    void handleWindowEvent(const QVariantMap& event);
    QCoro::Task<> closeOnce();
    void takeServices(std::unique_ptr<GameServices> services);
    // Ends start-up for good and hands what is to be released to a task that owns it.
    QCoro::Task<> releaseServices();

    Scheduler& scheduler_;
    GameInitializer startUp_;
    std::unique_ptr<GameServices> services_;
    SettingsProvider* settings_;
    QString language_;
    std::shared_ptr<const AppLocalizations> localizations_;
    EventSubscription windowEvents_;
    bool closing_ = false;
};

// The application root: its state (with the start-up and the services it made), and what every
// screen works with, with the title screen as the first screen. The one scheduler serves the
// screens and the engine. AppRoot.qml lays it out (see rootProperties()). When a close begins,
// every screen and dialog closes while the engine is still up, and none opens after; at the
// root's end the screens go first, then the services they used.
class VelmoriaApp : public QObject {
    Q_OBJECT

public:
    VelmoriaApp(Scheduler& scheduler, FrameScheduler& frames, QObject* parent = nullptr);
    ~VelmoriaApp() override;

    VelmoriaAppState& state() { return state_; }
    const ScreenContext& context() const { return context_; }
    Navigator& navigator() { return navigator_; }

    // The required properties of AppRoot.qml.
    QVariantMap rootProperties();
    // Makes the engine serve the screens' images from the run's image cache, once per engine.
    void installImageProvider(QQmlEngine& engine);

private:
    VelmoriaAppState state_;
    CustomDialog dialogs_;
    NoticeBar notices_;
    ClickSound clickSound_;
    std::mt19937 random_;
    ReturnToTitleGuard returnToTitle_;
    ScreenFactory screens_;
    ScreenContext context_;
    RouteObserver routeObserver_;
    // Last: its screens use everything above until they have gone.
    Navigator navigator_;
};

} // namespace velmoria
