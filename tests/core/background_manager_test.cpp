/*
 * Checks how a BackgroundManager turns configuration tables into what a screen shows: image paths,
 * a placeholder, a time-of-day filter and tint factors. JSON text goes through object() and
 * tables() into BackgroundConfigs, from which each manager is built. The path that getUiBackground
 * returns can then be handed to resolveBackground, which yields the images to try, the placeholder
 * behind them and an optional filter. The colour, gradient and tint rules are static functions and
 * are tested without a manager. No test changes shared state, so they can run in any order.
 */
#include "core/background_manager.h"
#include "helpers/qt_printing.h"
#include "models/json_reader.h"

#include <gtest/gtest.h>

#include <QtGlobal>

namespace velmoria {
namespace {

Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

// Opaque, with 0x9E = 158 in each channel. It is the last resort both for a colour text that
// cannot be read and for a placeholder that cannot be built.
const QRgb grey = 0xFF9E9E9E;

// The tables as the system loader reads them from ui_config.json and game_config.json.
BackgroundConfigs tables(const char* uiBackgrounds, const char* placeholders = "{}",
                         const char* fallbacks = "{}")
{
    // Each table goes through its own reader, so the tests also cover how entries are read, such
    // as the "_comment" text skipped in the fallbacks.
    BackgroundConfigs configs;
    configs.uiBackgrounds = BackgroundConfigs::readUiBackgrounds(object(uiBackgrounds));
    configs.placeholderBackgrounds =
        BackgroundConfigs::readPlaceholderBackgrounds(object(placeholders));
    configs.fallbackBackgrounds = BackgroundConfigs::readFallbackBackgrounds(object(fallbacks));
    return configs;
}

// Three shapes of entry: a season variant with empty audio, a plain image with music, and a plain
// image with no audio block at all.
const char* screens = R"({
    "calendar_screen": {"name_ja": "カレンダー", "name_en": "Calendar",
        "background": {"image": "assets/backgrounds/calendar.png",
                       "season_variants": {"summer": "assets/backgrounds/calendar_summer.png"}},
        "audio": {}},
    "title_screen": {"name_ja": "タイトル", "name_en": "Title",
        "background": {"image": "assets/backgrounds/title.png"},
        "audio": {"bgm": "assets/bgm/title.mp3"}},
    "settings_screen": {"name_ja": "設定", "name_en": "Settings",
        "background": {"image": "assets/backgrounds/settings.png"}}
})";

TEST(BackgroundManager, AUiScreenShowsItsSeasonVariantElseItsBaseImageElseAPlaceholder)
{
    const BackgroundManager manager(tables(screens));
    // The calendar has a summer variant only, so winter and no season both give its base image. An
    // unknown screen has no base image and gets a name made of "placeholder_" and the season, or
    // "default" without one.
    const struct {
        const char* key;
        std::optional<Season> season;
        const char* expected;
    } cases[] = {
        {"calendar_screen", Season::summer, "assets/backgrounds/calendar_summer.png"},
        {"calendar_screen", Season::winter, "assets/backgrounds/calendar.png"},
        {"calendar_screen", std::nullopt, "assets/backgrounds/calendar.png"},
        {"unknown_screen", Season::winter, "placeholder_winter"},
        {"unknown_screen", std::nullopt, "placeholder_default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(manager.getUiBackground(c.key, c.season), c.expected);
    }
}

TEST(BackgroundManager, AUiScreenPlaysTheMusicOfItsAudioSettings)
{
    const BackgroundManager manager(tables(screens));
    EXPECT_EQ(manager.getBgmForUiScreen("title_screen"), "assets/bgm/title.mp3");
    EXPECT_EQ(manager.getBgmForUiScreen("calendar_screen"), std::nullopt); // audio without bgm
    EXPECT_EQ(manager.getBgmForUiScreen("settings_screen"), std::nullopt); // no audio settings
    EXPECT_EQ(manager.getBgmForUiScreen("unknown_screen"), std::nullopt);
}

TEST(BackgroundManager, ColourTextsOfEveryFormGiveTheirColourAndNothingFails)
{
    // Every # is dropped wherever it stands, then the length decides: six digits are taken as
    // opaque, eight carry alpha first. "#80#ff00##00" becomes 80ff0000, red at alpha 0x80. Three
    // digits or none give grey. The last two texts have a valid length, six and eight, so it is
    // their letters that turn them grey.
    const struct {
        const char* text;
        QRgb expected;
    } cases[] = {
        {"#FF0000", 0xFFFF0000},
        {"80FF0000", 0x80FF0000},
        {"#80#ff00##00", 0x80FF0000},
        {"#abc", grey},
        {"", grey},
        // Not hexadecimal: grey with a warning line instead of an exception.
        {"#GG0000", grey},
        {"red-ish!", grey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BackgroundManager::parseColor(c.text).rgba(), c.expected);
    }
}

TEST(BackgroundManager, GradientDirectionsIgnoreLetterCaseAndDefaultToVertical)
{
    // Points lie in a unit square with y growing downwards: vertical runs from the middle of the
    // top edge to the middle of the bottom edge. "radial" is no known direction and gets the same
    // two points.
    const struct {
        const char* direction;
        QPointF begin;
        QPointF end;
    } cases[] = {
        {"HORIZONTAL", {0.0, 0.5}, {1.0, 0.5}},
        {"Diagonal", {0.0, 0.0}, {1.0, 1.0}},
        {"vertical", {0.5, 0.0}, {0.5, 1.0}},
        {"radial", {0.5, 0.0}, {0.5, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(BackgroundManager::getAlignmentFromDirection(c.direction), c.begin);
        // The second argument asks for the end point instead of the starting one.
        EXPECT_EQ(BackgroundManager::getAlignmentFromDirection(c.direction, true), c.end);
    }
}

TEST(BackgroundManager, ThePlaceholderComesFromTheDefaultPlaceholderThenTheFallbackThenGrey)
{
    // The view is returned by value, so it outlives the temporary manager.
    const auto placeholderOf = [](const char* placeholders, const char* fallbacks) {
        return BackgroundManager(tables("{}", placeholders, fallbacks)).buildPlaceholder();
    };

    // Both tables have a usable default here, so getting the gradient shows that the placeholder
    // table is asked before the fallback.
    const PlaceholderView gradient = placeholderOf(
        R"({"default": {"type": "gradient", "colors": ["#000000", "#FFFFFF"],
                        "direction": "horizontal"}})",
        R"({"default": {"type": "color", "color": "#123456"}})");
    EXPECT_EQ(gradient.kind, PlaceholderView::Kind::gradient);
    // Stops the test here on a wrong size, since the next line indexes the second colour.
    ASSERT_EQ(gradient.colors.size(), 2);
    EXPECT_EQ(gradient.colors[1].rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(gradient.begin, QPointF(0.0, 0.5));
    EXPECT_EQ(gradient.end, QPointF(1.0, 0.5));

    const PlaceholderView noDirection =
        placeholderOf(R"({"default": {"type": "gradient", "colors": ["#000000"]}})", "{}");
    EXPECT_EQ(noDirection.begin, QPointF(0.5, 0.0));

    // Only the "default" entry counts: "other" is valid but is not used in its place.
    const PlaceholderView fromFallback = placeholderOf(
        R"({"other": {"type": "color", "color": "#000000"}})",
        R"({"_comment": "skipped", "default": {"type": "color", "color": "#123456"}})");
    EXPECT_EQ(fromFallback.kind, PlaceholderView::Kind::solid);
    EXPECT_EQ(fromFallback.color.rgba(), 0xFF123456u);

    // Incomplete or unknown descriptions with no fallback to help. A gradient does not borrow a
    // single "color" when its list is missing, and an unknown type is not drawn even though it
    // names a colour.
    const char* greyOnes[] = {
        R"({})",
        R"({"default": {"type": "gradient", "colors": []}})",
        R"({"default": {"type": "gradient", "color": "#123456"}})",
        R"({"default": {"type": "radial", "color": "#123456"}})",
        R"({"default": {"type": "color"}})",
    };
    for (const char* placeholders : greyOnes) {
        SCOPED_TRACE(placeholders);
        const PlaceholderView view = placeholderOf(placeholders, "{}");
        EXPECT_EQ(view.kind, PlaceholderView::Kind::solid);
        EXPECT_EQ(view.color.rgba(), grey);
    }
}

TEST(BackgroundManager, ABackgroundFallsBackToItsScreensBaseImageOnceThenToThePlaceholder)
{
    const BackgroundManager manager(
        tables(screens, R"({"default": {"type": "color", "color": "#102030"}})"));

    // A missing seasonal image gives way to the base image, the base image to the placeholder.
    const BackgroundView seasonal =
        manager.resolveBackground("assets/backgrounds/calendar_summer.png", std::nullopt,
                                  std::nullopt, QStringLiteral("calendar_screen"));
    // The order matters: the requested image comes first and the base image is the second choice.
    EXPECT_EQ(seasonal.images, (QStringList{"assets/backgrounds/calendar_summer.png",
                                            "assets/backgrounds/calendar.png"}));
    // The placeholder is filled in even when there are images to try, so it is at hand if none of
    // them loads.
    EXPECT_EQ(seasonal.placeholder.color.rgba(), 0xFF102030u);

    const BackgroundView base =
        manager.resolveBackground("assets/backgrounds/calendar.png", std::nullopt, std::nullopt,
                                  QStringLiteral("calendar_screen"));
    // The requested path is already the base image, so it is not listed a second time.
    EXPECT_EQ(base.images, QStringList{"assets/backgrounds/calendar.png"});

    // Without a screen key, or with one that is not in the table, there is no base image to add.
    EXPECT_EQ(manager.resolveBackground("/mods/a/bg.png").images, QStringList{"/mods/a/bg.png"});
    EXPECT_EQ(manager
                  .resolveBackground("/mods/a/bg.png", std::nullopt, std::nullopt,
                                     QStringLiteral("unknown_screen"))
                  .images,
              QStringList{"/mods/a/bg.png"});
}

TEST(BackgroundManager, APlaceholderPathIsDrawnFromItsDescriptionAndNeverOpened)
{
    const BackgroundManager manager(tables(screens));
    // Gives "placeholder_default", which has the form of a path but must not end up among the
    // images.
    const QString path = manager.getUiBackground("unknown_screen");
    const BackgroundView view = manager.resolveBackground(path, std::nullopt, std::nullopt,
                                                          QStringLiteral("unknown_screen"));
    EXPECT_TRUE(view.images.isEmpty());
    EXPECT_EQ(view.placeholder.color.rgba(), grey);
}

TEST(BackgroundManager, TheTimeOfDaysFilterTintsTheBackgroundWhenItHasOne)
{
    const BackgroundManager manager(tables("{}"));
    // The night entry lacks its intensity. It does no harm to the evening lookup below, because an
    // entry is read only when its time is asked for.
    const OrderedMap<TimeOfDay, Json> filters{
        {TimeOfDay::evening,
         object(R"({"color": "#FF8C00", "intensity": 0.3, "brightness": 0.8})")},
        {TimeOfDay::night, object(R"({"color": "#000080", "brightness": 0.5})")},
    };

    const BackgroundView evening =
        manager.resolveBackground("/bg.png", TimeOfDay::evening, filters);
    ASSERT_TRUE(evening.timeFilter);
    EXPECT_DOUBLE_EQ(evening.timeFilter->intensity, 0.3);
    // No filter results when the time has no entry, when no time is given, or when no filters are
    // given.
    EXPECT_FALSE(manager.resolveBackground("/bg.png", TimeOfDay::morning, filters).timeFilter);
    EXPECT_FALSE(manager.resolveBackground("/bg.png", std::nullopt, filters).timeFilter);
    EXPECT_FALSE(manager.resolveBackground("/bg.png", TimeOfDay::evening).timeFilter);
    // An entry that cannot be read is the caller's error.
    EXPECT_THROW(manager.resolveBackground("/bg.png", TimeOfDay::night, filters), FormatException);
}

TimeFilterConfig filter(QRgb color, double intensity, double brightness)
{
    TimeFilterConfig config;
    config.color = QColor::fromRgba(color);
    config.intensity = intensity;
    config.brightness = brightness;
    return config;
}

TEST(BackgroundManager, ABackgroundTintScalesBrightnessThenPaintsTheColourAtItsIntensity)
{
    const std::optional<BackgroundTint> orange =
        BackgroundManager::backgroundTint(filter(0xFFFF8C00, 0.3, 0.8));
    ASSERT_TRUE(orange);
    // Brightness is passed through unchanged, so an exact comparison holds.
    EXPECT_EQ(orange->brightness, 0.8);
    ASSERT_TRUE(orange->overlay);
    EXPECT_EQ(orange->overlay->rgb(), QColor(255, 140, 0).rgb());
    EXPECT_NEAR(orange->overlay->alphaF(), 0.3, 1e-4); // 16-bit channels

    // Zero intensity and full brightness would change nothing, so there is no tint at all.
    EXPECT_FALSE(BackgroundManager::backgroundTint(filter(0xFFFF8C00, 0.0, 1.0)));

    // Brightness 0 is a real tint that blackens the image. Only the overlay is left out, because
    // the intensity is 0.
    const std::optional<BackgroundTint> black =
        BackgroundManager::backgroundTint(filter(0xFFFF8C00, 0.0, 0.0));
    ASSERT_TRUE(black);
    EXPECT_EQ(black->brightness, 0.0);
    EXPECT_FALSE(black->overlay);
}

void expectFactors(const std::optional<ColorFactors>& factors, double red, double green,
                   double blue)
{
    // A failed ASSERT leaves this helper only; the calling test goes on with its next check.
    ASSERT_TRUE(factors);
    EXPECT_NEAR(factors->red, red, 1e-5);
    EXPECT_NEAR(factors->green, green, 1e-5);
    EXPECT_NEAR(factors->blue, blue, 1e-5);
}

TEST(BackgroundManager, PortraitTintsScaleChannelsAtHalfTheColourAndSixtyPercentOfTheBrightness)
{
    SCOPED_TRACE("time filter");
    // Brightness 0.8 gives 1 - 0.2 * 0.6 = 0.88 and intensity 0.3 is halved to 0.15. Green is
    // 140/255 = 0.54902, so its factor is 0.88 * (0.85 + 0.15 * 0.54902) = 0.82047. Blue is 0 and
    // gives 0.88 * 0.85 = 0.748.
    expectFactors(BackgroundManager::portraitTimeFilterFactors(filter(0xFFFF8C00, 0.3, 0.8)), 0.88,
                  0.82047, 0.748);
    // Only sixty percent of the darkening applies: 1 - 0.6 = 0.4, so a portrait stays visible
    // where the background goes black.
    expectFactors(BackgroundManager::portraitTimeFilterFactors(filter(0xFFFF8C00, 0.0, 0.0)), 0.4,
                  0.4, 0.4);
    EXPECT_FALSE(BackgroundManager::portraitTimeFilterFactors(filter(0xFFFF8C00, 0.0, 1.0)));

    SCOPED_TRACE("scene colour");
    // No brightness counts as 1. Half of intensity 1 mixes in 0x80: 0.5 + 0.5 * 128/255 = 0.75098.
    expectFactors(BackgroundManager::portraitColorFilterFactors(std::nullopt, "#FF8080", 1.0), 1.0,
                  0.75098, 0.75098);
    // Brightness above 1 is damped in the same way: 1 + 0.2 * 0.6 = 1.12.
    expectFactors(BackgroundManager::portraitColorFilterFactors(1.2, "#FF8080", 0.0), 1.12, 1.12,
                  1.12);
    EXPECT_FALSE(BackgroundManager::portraitColorFilterFactors(1.0, "#FF8080", 0.0));
    // An unreadable colour tints with grey rather than failing the portrait.
    expectFactors(BackgroundManager::portraitColorFilterFactors(1.0, "#XYZXYZ", 2.0), 158.0 / 255.0,
                  158.0 / 255.0, 158.0 / 255.0);

    // Four rows of five values: the factors sit on the diagonal at indexes 0, 6 and 12, alpha
    // keeps 1 at index 18, and the fifth column, the offsets, stays 0.
    const std::array<double, 20> matrix = ColorFactors{0.5, 0.25, 2.0}.toColorMatrix();
    const std::array<double, 20> expected{0.5, 0, 0, 0, 0, 0, 0.25, 0, 0, 0,
                                          0,   0, 2, 0, 0, 0, 0,    0, 1, 0};
    EXPECT_EQ(matrix, expected);
}

} // namespace
} // namespace velmoria
