#include "navigation/screen_music.h"

#include "core/background_manager.h"
#include "core/game_initializer.h"
#include "services/audio_service.h"

namespace velmoria {

QCoro::Task<> playUiScreenBgm(GameInitializer& root, QString screenKey)
{
    try {
        const std::optional<QString> music = root.backgroundManager().getBgmForUiScreen(screenKey);
        if (!music)
            co_return;
        // A named local: g++ 12 destroys a temporary of a co_await expression twice.
        const BgmPlayOptions options{.fadeIn = root.uiConfig().audioFadeConfig.defaultBgmFadeIn};
        co_await root.audioService().playBgm(*music, options);
    } catch (const std::exception&) {
    }
}

} // namespace velmoria
