/*
 * Replaces the built-in fade times with those of the UI configuration, using a table that pairs
 * each JSON key with the address of the static it fills.
 */
#include "audio_constants.h"

#include "services/file_service.h"

#include <array>
#include <string_view>
#include <utility>

namespace velmoria {

QCoro::Task<> AudioConstants::initialize()
{
    if (loaded)
        co_return;
    try {
        const Json config = co_await FileService().readJsonFileFromAssets(
            QStringLiteral("assets/configs/ui_config.json"));
        const Json* section = json::optionalObject(config, "audio_fade_config");
        if (section) {
            const std::array<std::pair<std::string_view, double*>, 6> keys{{
                {"default_bgm_fade_in", &defaultBgmFadeIn},
                {"default_bgm_fade_out", &defaultBgmFadeOut},
                {"default_se_fade_in", &defaultSeFadeIn},
                {"default_se_fade_out", &defaultSeFadeOut},
                {"default_voice_fade_in", &defaultVoiceFadeIn},
                {"default_voice_fade_out", &defaultVoiceFadeOut},
            }};
            // Values are written one by one in table order: if reading default_se_fade_in throws,
            // both music fades already hold their new values.
            for (const auto& [key, value] : keys) {
                if (const auto seconds = json::optionalReal(*section, key))
                    *value = *seconds;
            }
        }
        // Reached also when the file has no audio_fade_config section, so later calls return at
        // once.
        loaded = true;
    } catch (const std::exception&) {
        // The built-in values, and those already read, stay in force.
    }
}

} // namespace velmoria
