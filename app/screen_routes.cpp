/*
 * Fills the screen factory with one lambda for each way to make a screen. Screens that need only
 * the context go in under their route name through add, while those of a running game are set as
 * fields of inGame, because their makers also take a state, a game or an event. A lambda runs when
 * its screen is wanted, not at registration, so it works with the context handed to it then.
 */
#include "screen_routes.h"

#include "navigation/screen_context.h"
#include "screens/day/game_screen.h"
#include "screens/ending/ending_screen.h"
#include "screens/event/event_screen.h"
#include "screens/locations/location_selection_screen.h"
#include "screens/mods/mod_management_screen.h"
#include "screens/new_game/new_game_screen.h"
#include "screens/save_load/load_game_screen.h"
#include "screens/save_load/save_game_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/title/home_screen.h"
#include "screens/title/manufacturer_screen.h"
#include "services/system_loader.h"

namespace velmoria {

void registerScreens(ScreenFactory& screens)
{
    screens.add(routes::title, [](const ScreenContext& context) {
        return std::make_unique<HomeScreenState>(context);
    });
    screens.add(routes::manufacturer, [](const ScreenContext& context) {
        // The background is looked up here, as the screen is made, so the system data has to be
        // loaded before this route is opened.
        return std::make_unique<ManufacturerScreenState>(
            context, context.systemData->backgroundConfigs.getUiBackground(
                         QStringLiteral("manufacturer_screen")));
    });
    screens.add(routes::modManagement, [](const ScreenContext& context) {
        return std::make_unique<ModManagementScreenState>(context);
    });
    screens.add(routes::load, [](const ScreenContext& context) {
        return std::make_unique<LoadGameScreenState>(context);
    });
    screens.add(routes::settings, [](const ScreenContext& context) {
        return std::make_unique<SettingsScreenState>(context);
    });
    screens.add(routes::newGame, [](const ScreenContext& context) {
        return std::make_unique<NewGameScreenState>(context);
    });
    GameScreenMakers& inGame = screens.inGame;
    // The hub takes a state instead of a game because it builds its own GameProvider from it; the
    // makers below take a game through a weak pointer.
    inGame.hub = [](const ScreenContext& context, const GameState& state) {
        return std::make_unique<GameScreenState>(context, state);
    };
    inGame.locationSelection = [](const ScreenContext& context, QPointer<GameProvider> game) {
        return std::make_unique<LocationSelectionScreenState>(context, std::move(game));
    };
    inGame.saveGame = [](const ScreenContext& context, QPointer<GameProvider> game) {
        return std::make_unique<SaveGameScreenState>(context, std::move(game));
    };
    inGame.ending = [](const ScreenContext& context, QPointer<GameProvider> game) {
        return std::make_unique<EndingScreenState>(context, std::move(game));
    };
    inGame.event = [](const ScreenContext& context, QPointer<GameProvider> game, EventToPlay next) {
        // The event arrives by value, so its members can be moved on into the screen.
        return std::make_unique<EventScreenState>(context, std::move(next.characterId),
                                                  std::move(next.event), next.skipTimeAdvance,
                                                  std::move(game));
    };
}

} // namespace velmoria
