#include "navigation/screen_music.h"

#include "core/background_manager.h"
#include "navigation/screen_context.h"
#include "services/audio_service.h"
#include "services/system_loader.h"

namespace velmoria {

QCoro::Task<> playUiScreenBgm(const ScreenContext& context, QString screenKey)
{
    // Taken before the first wait: the context is not read after it.
    AudioService& audio = *context.audio;
    try {
        const std::optional<QString> music = context.backgrounds->getBgmForUiScreen(screenKey);
        if (!music)
            co_return;
        // A named local: g++ 12 destroys a temporary of a co_await expression twice.
        const BgmPlayOptions options{
            .fadeIn = context.systemData->uiConfig.audioFadeConfig.defaultBgmFadeIn};
        co_await audio.playBgm(*music, options);
    } catch (const std::exception&) {
    }
}

} // namespace velmoria
