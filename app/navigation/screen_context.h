#pragma once

#include "models/event_definition.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <random>

namespace velmoria {

class AppLocalizations;
class AudioService;
class BackgroundManager;
class ClickSound;
class CustomDialog;
class FrameScheduler;
class GameInitializer;
class GameOperations;
class GameProvider;
class GameServices;
class GameState;
class Navigator;
class NoticeBar;
class RouteObserver;
class Scheduler;
class SaveManager;
class ScreenState;
class SettingsProvider;
class StorageService;
struct ScreenContext;
struct SystemData;

// Set while a screen is on its way back to the title, so that what would open another screen
// meanwhile (a notice's action, a second tap) holds back. A screen sets it and clears it; the
// root and the other screens only read it.
class ReturnToTitleGuard {
public:
    bool isReturning() const { return returning_; }
    void set() { returning_ = true; }
    void clear() { returning_ = false; }

private:
    bool returning_ = false;
};

// One event to play in an event screen.
struct EventToPlay {
    QString characterId;
    EventDefinition event;
    // Completing it leaves the time of day alone: a later event of the same step advances it.
    bool skipTimeAdvance = false;
};

// Makes the screens of a running game, which need more than the context.
struct GameScreenMakers {
    template<typename... Arguments>
    using Maker =
        std::function<std::unique_ptr<ScreenState>(const ScreenContext& context, Arguments...)>;

    // The hub of a game that starts from the state.
    Maker<const GameState&> hub;
    Maker<QPointer<GameProvider>> locationSelection;
    Maker<QPointer<GameProvider>> saveGame;
    Maker<QPointer<GameProvider>> ending;
    Maker<QPointer<GameProvider>, EventToPlay> event;
};

// Makes screens by route name, so that a screen opens one of another room without knowing its
// class. The application root registers a maker for every route and sets every game screen maker.
class ScreenFactory {
public:
    using Maker = std::function<std::unique_ptr<ScreenState>(const ScreenContext& context)>;

    // Replaces an earlier maker of the same name.
    void add(const QString& route, Maker maker) { makers_[route] = std::move(maker); }
    // Fails with a VelmoriaException for a route nobody registered.
    std::unique_ptr<ScreenState> make(const QString& route, const ScreenContext& context) const;

    GameScreenMakers inGame;

private:
    std::map<QString, Maker> makers_;
};

// The route names the application root registers.
namespace routes {
inline const QString title = QStringLiteral("title");
inline const QString manufacturer = QStringLiteral("manufacturer");
inline const QString modManagement = QStringLiteral("mod_management");
inline const QString load = QStringLiteral("load");
inline const QString settings = QStringLiteral("settings");
inline const QString newGame = QStringLiteral("new_game");
} // namespace routes

// What every screen works with. The application root owns one and keeps it up to date (the
// text table follows the language, the services arrive with start-up); screens hold a reference
// to it and read it when they act.
struct ScreenContext {
    Navigator* navigator = nullptr;
    CustomDialog* dialogs = nullptr;
    NoticeBar* notices = nullptr;
    Scheduler* scheduler = nullptr;
    FrameScheduler* frames = nullptr;
    const ClickSound* clickSound = nullptr;
    SettingsProvider* settings = nullptr;
    RouteObserver* routeObserver = nullptr;
    // Starts the game up; only the title screen, the one screen made before start-up, uses it.
    GameInitializer* startUp = nullptr;
    // The services start-up made, owned by the application root. Every screen but the title is
    // made after start-up, so they are set for it; the title reads them once it has started.
    const SystemData* systemData = nullptr;
    AudioService* audio = nullptr;
    BackgroundManager* backgrounds = nullptr;
    StorageService* storage = nullptr;
    SaveManager* saves = nullptr;
    // For the screens that start, load or run a game, and reload the MODs.
    GameOperations* operations = nullptr;
    // Every random choice of a screen; seeded in tests.
    std::mt19937* random = nullptr;
    ReturnToTitleGuard* returnToTitle = nullptr;
    const ScreenFactory* screens = nullptr;
    // The text table of the current language; null when the language has none.
    std::shared_ptr<const AppLocalizations> localizations;

    // Points the service fields at what start-up made.
    void useServices(GameServices& services);
};

} // namespace velmoria
