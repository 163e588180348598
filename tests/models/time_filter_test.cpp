/*
 * Covers reading a colour filter for a time of day: the values it accepts, the clamping of
 * strengths and the form it is written in. Out-of-range numbers are corrected and reported through
 * the warning log, whereas missing keys, wrong types and unknown times of day throw.
 */
#include "helpers/qt_printing.h"
#include "helpers/warning_log.h"
#include "models/time_filter.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

using test::WarningLog;

Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

std::string written(const Json& value)
{
    return json::write(value).toStdString();
}

TEST(TimeFilterConfig, ReadsAFilterWithoutWarnings)
{
    // Declared before the read so that its warnings are caught; lines() is static and is not
    // called through this variable.
    WarningLog log;
    const auto filter = TimeFilterConfig::fromJson(
        "evening", object(R"({"color": "#FF8C00", "intensity": 0.3, "brightness": 0.9})"));

    // Six hex digits give an opaque colour: the alpha byte is filled in as FF.
    EXPECT_EQ(filter.color.rgba(), 0xFFFF8C00);
    EXPECT_EQ(filter.intensity, 0.3);
    EXPECT_EQ(filter.brightness, 0.9);
    EXPECT_EQ(filter.description, "");
    EXPECT_TRUE(WarningLog::lines().isEmpty());
}

// Intensity stops at 1 and brightness stays within 0 to 2. The limits themselves pass in silence,
// as the last row's 1 and 0 show, and when both values are out of range the intensity line comes
// first.
TEST(TimeFilterConfig, ClampsOutOfRangeValuesWithAWarningLine)
{
    const struct {
        const char* input;
        double intensity;
        double brightness;
        QStringList warnings;
    } cases[] = {
        {R"({"color": "#000000", "intensity": 1.5, "brightness": 1})",
         1.0,
         1.0,
         {"警告: intensity値が範囲外です (1.5) - 1.0 にクランプされました"}},
        {R"({"color": "#000000", "intensity": 0.5, "brightness": -1})",
         0.5,
         0.0,
         {"警告: brightness値が範囲外です (-1) - 0.0 にクランプされました"}},
        // The value read keeps its JSON form; the clamped one is always a real.
        {R"({"color": "#000000", "intensity": 5, "brightness": 2.5})",
         1.0,
         2.0,
         {"警告: intensity値が範囲外です (5) - 1.0 にクランプされました",
          "警告: brightness値が範囲外です (2.5) - 2.0 にクランプされました"}},
        {R"({"color": "#000000", "intensity": 1, "brightness": 0})", 1.0, 0.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        WarningLog log;
        const auto filter = TimeFilterConfig::fromJson("night", object(c.input));
        EXPECT_EQ(filter.intensity, c.intensity);
        EXPECT_EQ(filter.brightness, c.brightness);
        EXPECT_EQ(WarningLog::lines(), c.warnings);
    }
}

// The time of day is matched with its case, so "Night" fails where "night" is read. A null
// intensity fails too: it has no default to fall back on.
TEST(TimeFilterConfig, MalformedFiltersFail)
{
    const struct {
        const char* timeOfDay;
        const char* input;
    } cases[] = {
        {"night", R"({"color": "#000000", "intensity": 0.5})"},
        {"night", R"({"color": "#000000", "intensity": "0.5", "brightness": 1})"},
        {"night", R"({"color": "#000000", "intensity": null, "brightness": 1})"},
        {"night", R"({"intensity": 0.5, "brightness": 1})"},
        {"night", R"({"color": 255, "intensity": 0.5, "brightness": 1})"},
        {"night", R"({"color": "#GGGGGG", "intensity": 0.5, "brightness": 1})"},
        {"night", R"({"color": "#000000", "intensity": 0.5, "brightness": 1, "description": 3})"},
        {"Night", R"({"color": "#000000", "intensity": 0.5, "brightness": 1})"},
        {"midnight", R"({"color": "#000000", "intensity": 0.5, "brightness": 1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_THROW(TimeFilterConfig::fromJson(c.timeOfDay, object(c.input)), FormatException);
    }
}

TEST(TimeFilterConfig, WritesTheColourWithoutItsAlpha)
{
    // Eight digits put alpha first: 80 is the alpha and 000080 the colour, and the leading # may
    // be absent. Only #000080 is written, so reading that text again would give the opaque
    // FF000080.
    const auto filter = TimeFilterConfig::fromJson(
        "night",
        object(R"({"color": "80000080", "intensity": 1, "brightness": 2, "description": "夜"})"));

    EXPECT_EQ(filter.color.rgba(), 0x80000080);
    EXPECT_EQ(written(filter.toJson()),
              R"({"color":"#000080","intensity":1.0,"brightness":2.0,"description":"夜"})");
}

} // namespace
} // namespace velmoria
