/*
 * Gives the factory one function per route, each building a new screen state from the context it
 * is handed. Nothing is built at registration, so this can run before the game data is loaded.
 */
#include "screens/screen_routes.h"

#include "core/game_initializer.h"
#include "navigation/screen_context.h"
#include "screens/home_screen.h"
#include "screens/load_game_screen.h"
#include "screens/manufacturer_screen.h"
#include "screens/new_game_screen.h"
#include "screens/settings_screen.h"

namespace velmoria {

void registerScreens(ScreenFactory& screens)
{
    screens.add(routes::title, [](const ScreenContext& context) {
        return std::make_unique<HomeScreenState>(context);
    });
    screens.add(routes::manufacturer, [](const ScreenContext& context) {
        // The system data is read when the route is opened, not when it is registered; the title
        // screen goes here only after start-up has succeeded.
        return std::make_unique<ManufacturerScreenState>(
            context, context.game->systemData().backgroundConfigs.getUiBackground(
                         QStringLiteral("manufacturer_screen")));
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
}

} // namespace velmoria
