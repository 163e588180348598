#include "screens/screen_routes.h"

#include "core/game_initializer.h"
#include "navigation/screen_context.h"
#include "screens/home_screen.h"
#include "screens/manufacturer_screen.h"
#include "screens/new_game_screen.h"

namespace velmoria {

void registerScreens(ScreenFactory& screens)
{
    screens.add(routes::title, [](const ScreenContext& context) {
        return std::make_unique<HomeScreenState>(context);
    });
    screens.add(routes::manufacturer, [](const ScreenContext& context) {
        return std::make_unique<ManufacturerScreenState>(
            context, context.game->systemData().backgroundConfigs.getUiBackground(
                         QStringLiteral("manufacturer_screen")));
    });
    screens.add(routes::newGame, [](const ScreenContext& context) {
        return std::make_unique<NewGameScreenState>(context);
    });
}

} // namespace velmoria
