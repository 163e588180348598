/*
 * Covers the interface settings, whose sections of defaults can be overridden key by key from
 * JSON, and the delay that a text speed gives. Several read tests compare written text, where 0.0
 * and 0 differ, so they pin a number's type as well as its value. The delay test skips JSON: it
 * sets the base and minimum directly and passes the speed in.
 */
#include "helpers/qt_printing.h"
#include "models/ui_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmoria {
namespace {

Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

std::string written(const Json& value)
{
    return json::write(value).toStdString();
}

TEST(UiConfig, AnEmptyObjectGivesEveryDefaultWrittenWithItsType)
{
    // Reals stay reals (0.7, 450.0) and integers integers (100, 3, 200, 500).
    EXPECT_EQ(
        written(UiConfig::fromJson(Json::object()).toJson()),
        R"({"text_speed_config":{"default_text_speed":0.5,"base_delay_ms":100,"min_delay_ms":0},)"
        R"("volume_config":{"default_bgm_volume":0.7,"default_se_volume":0.7,)"
        R"("default_voice_volume":0.7},)"
        R"("auto_advance_config":{"default_auto_advance_delay":3},)"
        R"("window_config":{"default_window_opacity":0.8},)"
        R"("portrait_config":{"default_scale":1.7,"default_offset_x":0.0,"default_offset_y":450.0,)"
        R"("default_alignment_y":0.1,"fade_duration_ms":200},)"
        R"("background_config":{"fade_duration_ms":500},)"
        R"("audio_fade_config":{"default_bgm_fade_in":0.3,"default_bgm_fade_out":0.5,)"
        R"("default_se_fade_in":0.0,"default_se_fade_out":0.0,"default_voice_fade_in":0.0,)"
        R"("default_voice_fade_out":0.0}})");
    // Defaults can come from a default-constructed object or from reading an empty one; the two
    // paths must not drift apart.
    EXPECT_EQ(written(UiConfig().toJson()), written(UiConfig::fromJson(Json::object()).toJson()));
}

// A null key or a null section is treated as missing. The same key can have another default in
// another section: fade_duration_ms is 200 for portraits and 500 for backgrounds.
TEST(UiConfig, SectionKeysTakeTheirOwnDefaults)
{
    const auto config = UiConfig::fromJson(object(R"({
        "portrait_config": {"default_scale": 2, "default_offset_y": null},
        "background_config": null,
        "audio_fade_config": {"default_se_fade_out": 1},
        "ui_sounds": {"button_click": {"se_id": "click"}}
    })"));

    EXPECT_EQ(written(config.portraitConfig.toJson()),
              R"({"default_scale":2.0,"default_offset_x":0.0,"default_offset_y":450.0,)"
              R"("default_alignment_y":0.1,"fade_duration_ms":200})");
    EXPECT_EQ(config.backgroundConfig.fadeDurationMs, 500);
    EXPECT_EQ(config.audioFadeConfig.defaultSeFadeOut, 1.0);
    EXPECT_EQ(config.audioFadeConfig.defaultBgmFadeOut, 0.5);
}

// The integer check goes by JSON type, so 200.0 fails as a duration, and true is not taken as 1.
// One bad section fails everything; it is not replaced by its defaults.
TEST(UiConfig, WrongTypesFailTheWholeRead)
{
    for (const char* input : {
             R"({"portrait_config": {"fade_duration_ms": 200.0}})",
             R"({"portrait_config": "big"})",
             R"({"volume_config": {"default_bgm_volume": "0.5"}})",
             R"({"text_speed_config": {"base_delay_ms": true}})",
             R"({"auto_advance_config": []})",
             R"({"window_config": {"default_window_opacity": [0.8]}})",
         }) {
        SCOPED_TRACE(input);
        EXPECT_THROW(UiConfig::fromJson(object(input)), FormatException);
    }
}

// The delay is base x (1 - speed), rounded, then held between the minimum and the base. Base 100
// at speed 0.125 gives 87.5 and so 88; at 0.9 it gives 10, which a minimum of 20 lifts to 20.
TEST(TextSpeedConfig, DelayIsTheScaledBaseRoundedAwayFromZeroAndKeptInRange)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // A speed that is not a number gives the base delay. In the row with the largest 64-bit base,
    // speed -1 doubles it to a value no 64-bit integer can hold, and the expected result is the
    // base itself.
    const struct {
        std::int64_t baseDelayMs;
        std::int64_t minDelayMs;
        double speed;
        std::int64_t expected;
    } cases[] = {
        {100, 0, 0.0, 100},
        {100, 0, 0.3, 70},
        {100, 0, 0.5, 50},
        {100, 0, 0.7, 30},
        {100, 0, 0.9, 10},
        {100, 0, 1.0, 0},
        {100, 0, 0.375, 63}, // 62.5 rounds away from zero
        {100, 0, 0.125, 88},
        {100, 0, 0.995, 1},
        // Speeds outside 0..1 stay within the minimum and the base delay.
        {100, 0, 1.5, 0},
        {100, 0, -0.5, 100},
        {100, 0, 1e308, 0},
        {100, 0, -1e308, 100},
        {100, 0, infinity, 0},
        {100, 0, -infinity, 100},
        {100, 0, std::nan(""), 100},
        {100, 20, 0.9, 20},
        {0, 0, 0.5, 0},
        {0, 0, infinity, 0}, // 0 x infinity is not a number
        {std::numeric_limits<std::int64_t>::max(), 0, -1.0,
         std::numeric_limits<std::int64_t>::max()},
        // The minimum wins over a smaller base delay.
        {10, 50, 0.0, 50},
        {10, 50, 1.0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.baseDelayMs << ", min " << c.minDelayMs
                                        << ", speed " << c.speed);
        TextSpeedConfig config;
        config.baseDelayMs = c.baseDelayMs;
        config.minDelayMs = c.minDelayMs;
        EXPECT_EQ(config.calculateDelayMs(c.speed), c.expected);
    }
}

} // namespace
} // namespace velmoria
