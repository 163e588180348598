/*
 * Covers the background settings of screens, which can be given in a flat or a grouped layout,
 * together with their season images, logo placement and the tables that hold them by name. Reading
 * turns both layouts into the same settings and writing gives the grouped one, so many checks
 * compare written text to see what was kept, filled in or dropped. Unknown season, unit and
 * alignment names are passed over, while wrong types and missing required keys throw a
 * FormatException.
 */
#include "helpers/qt_printing.h"
#include "models/ui_background.h"

#include <gtest/gtest.h>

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

// Reads and writes once, which brings an entry to its normal form: grouped keys, lower-case season
// and unit names, and defaults filled in.
std::string readAndWritten(const char* entry)
{
    return written(UiBackgroundConfig::fromJson(object(entry)).toJson());
}

TEST(UiBackgroundConfig, AFlatEntryReadsLikeItsGroupedTwin)
{
    // In the first pair the flat entry has "Winter" and "Pixels" and leaves x out of the offset;
    // the grouped one has them in lower case with x 0, and both must end up alike. In the last
    // pair an offset and a custom position alone make no logo, so both are dropped, and a null bgm
    // gives no audio settings.
    const struct {
        const char* flat;
        const char* grouped;
    } twins[] = {
        {R"({"name_ja": "タイトル", "name_en": "Title", "background_image": "assets/bg/title.png",
             "season_backgrounds": {"Winter": "assets/bg/title_winter.png"},
             "logo_image": "assets/images/logo.png", "logo_position": "custom",
             "logo_custom_position": {"x": 0.5, "y": 0.3, "unit": "Pixels", "alignment": "topLeft"},
             "logo_offset": {"y": 12}, "logo_scale": 0.8, "bgm": "bgm/title.mp3"})",
         R"({"name_ja": "タイトル", "name_en": "Title",
             "background": {"image": "assets/bg/title.png",
                            "season_variants": {"winter": "assets/bg/title_winter.png"}},
             "logo": {"image": "assets/images/logo.png", "position": "custom",
                      "custom_position": {"x": 0.5, "y": 0.3, "unit": "pixels",
                                          "alignment": "topLeft"},
                      "offset": {"x": 0, "y": 12}, "scale": 0.8},
             "audio": {"bgm": "bgm/title.mp3"}})"},
        // Only an image, a position or a scale makes a logo.
        {R"({"name_ja": "設定", "name_en": "Settings", "background_image": "s.png", "logo_scale": 2,
             "logo_offset": {"x": 3}})",
         R"({"name_ja": "設定", "name_en": "Settings", "background": {"image": "s.png"},
             "logo": {"scale": 2, "offset": {"x": 3}}})"},
        {R"({"name_ja": "設定", "name_en": "Settings", "background_image": "s.png",
             "logo_offset": {"x": 3}, "logo_custom_position": {"x": 1, "y": 1}, "bgm": null})",
         R"({"name_ja": "設定", "name_en": "Settings", "background": {"image": "s.png"}})"},
    };
    for (const auto& twin : twins) {
        SCOPED_TRACE(twin.flat);
        EXPECT_EQ(readAndWritten(twin.flat), readAndWritten(twin.grouped));
    }
}

// A non-null "background" picks the grouped reader, which is why a bgm of 5 and a scale of "big"
// raise nothing here. An empty logo object still counts as a logo and is written with its
// defaults, position center and scale 1.0.
TEST(UiBackgroundConfig, TheBackgroundObjectSelectsTheGroupedLayout)
{
    // The flat keys are ignored beside "background", even malformed ones.
    EXPECT_EQ(readAndWritten(R"({"name_ja": "a", "name_en": "b", "background": {"image": "g.png"},
                                  "background_image": "f.png", "bgm": 5, "logo_scale": "big"})"),
              R"({"name_ja":"a","name_en":"b","background":{"image":"g.png"}})");
    // A null "background" counts as missing: the flat layout applies.
    EXPECT_EQ(
        readAndWritten(R"({"name_ja": "a", "name_en": "b", "background": null,
                                  "background_image": "f.png", "bgm": "m.mp3"})"),
        R"({"name_ja":"a","name_en":"b","background":{"image":"f.png"},"audio":{"bgm":"m.mp3"}})");
    // Empty audio settings stay and are written.
    EXPECT_EQ(readAndWritten(R"({"name_ja": "a", "name_en": "b", "background": {"image": "g.png"},
                                  "audio": {}, "logo": {}})"),
              R"({"name_ja":"a","name_en":"b","background":{"image":"g.png"},)"
              R"("logo":{"position":"center","scale":1.0},"audio":{}})");
}

// The first rows use the flat layout and the later ones the grouped. A "background" that is a
// plain string does not fall back to the flat layout; it fails, as does a grouped background
// without an image. A custom position needs both x and y, since neither has a default there,
// unlike the coordinates of an offset.
TEST(UiBackgroundConfig, MalformedEntriesFail)
{
    for (const char* entry : {
             R"({"name_ja": "a", "name_en": "b"})",
             R"({"name_ja": "a", "name_en": "b", "background_image": 5})",
             R"({"name_en": "b", "background_image": "f.png"})",
             R"({"name_ja": "a", "name_en": "b", "background_image": "f.png", "logo_offset": "x"})",
             R"({"name_ja": "a", "name_en": "b", "background_image": "f.png",
                 "logo_custom_position": {"x": 1}})",
             R"({"name_ja": "a", "name_en": "b", "background_image": "f.png",
                 "season_backgrounds": {"spring": 5}})",
             R"({"name_ja": "a", "name_en": "b", "background_image": "f.png", "logo_scale": "2"})",
             R"({"name_ja": "a", "name_en": "b", "background": "g.png"})",
             R"({"name_ja": "a", "name_en": "b", "background": {"season_variants": {}}})",
             R"({"name_ja": "a", "name_en": "b", "background": {"image": "g.png"},
                "logo": "l.png"})",
             R"({"name_ja": "a", "name_en": "b", "background": {"image": "g.png"},
                 "logo": {"custom_position": {"y": 1}}})",
             R"({"name_ja": "a", "name_en": "b", "background": {"image": "g.png"},
                 "logo": {"custom_position": {"x": 1, "y": 1, "unit": 2}}})",
             R"({"name_ja": "a", "name_en": "b", "background": {"image": "g.png"},
                 "audio": {"bgm": false}})",
         }) {
        SCOPED_TRACE(entry);
        EXPECT_THROW(UiBackgroundConfig::fromJson(object(entry)), FormatException);
    }
}

// Season names are matched without regard to case and written in lower case. A null image for a
// known season counts as absent, and the value beside an unknown name is not checked, which is how
// 5 and {} get through.
TEST(BackgroundSettings, MatchesSeasonKeysInAnyCaseAndSkipsOthers)
{
    const auto settings = BackgroundSettings::fromJson(object(R"({
        "image": "base.png",
        "season_variants": {"Spring": "spring.png", "WINTER": "winter.png", "summer": null,
                            "rainy": 5, "_note": {}}
    })"));

    EXPECT_EQ(settings.getImageForSeason(Season::spring), "spring.png");
    EXPECT_EQ(settings.getImageForSeason(Season::winter), "winter.png");
    EXPECT_EQ(settings.getImageForSeason(Season::summer), "base.png");
    EXPECT_EQ(settings.getImageForSeason(std::nullopt), "base.png");
    EXPECT_EQ(
        written(settings.toJson()),
        R"({"image":"base.png","season_variants":{"spring":"spring.png","winter":"winter.png"}})");

    // An empty table of variants behaves as if the key were absent, and it is not written back.
    const auto withoutVariants =
        BackgroundSettings::fromJson(object(R"({"image": "base.png", "season_variants": {}})"));
    EXPECT_EQ(withoutVariants.getImageForSeason(Season::spring), "base.png");
    EXPECT_EQ(written(withoutVariants.toJson()), R"({"image":"base.png"})");
}

// Case is ignored for the unit but not for the alignment: "PIXELS" is pixels, while "topleft"
// misses topLeft and becomes center. An unmatched unit such as "pixel" becomes ratio. The leniency
// covers unknown words only; a unit that is a number fails, as the malformed entries above show.
TEST(LogoCustomPosition, ReadsUnitAndAlignmentLeniently)
{
    const struct {
        const char* input;
        LogoPositionUnit unit;
        LogoAlignment alignment;
    } cases[] = {
        {R"({"x": 1, "y": 2})", LogoPositionUnit::ratio, LogoAlignment::center},
        {R"({"x": 1, "y": 2, "unit": "PIXELS", "alignment": "bottomRight"})",
         LogoPositionUnit::pixels, LogoAlignment::bottomRight},
        {R"({"x": 1, "y": 2, "unit": "pixel", "alignment": "topleft"})", LogoPositionUnit::ratio,
         LogoAlignment::center},
        {R"({"x": 1, "y": 2, "unit": "ratio", "alignment": "middle"})", LogoPositionUnit::ratio,
         LogoAlignment::center},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto position = LogoCustomPosition::fromJson(object(c.input));
        EXPECT_EQ(position.unit, c.unit);
        EXPECT_EQ(position.alignment, c.alignment);
    }
    // nullopt stands for a unit that was not given.
    EXPECT_EQ(LogoCustomPosition::parseUnit(std::nullopt), LogoPositionUnit::ratio);
    EXPECT_EQ(
        written(LogoCustomPosition::fromJson(object(R"({"x": 1, "y": 0.5, "unit": "Pixels"})"))
                    .toJson()),
        R"({"x":1.0,"y":0.5,"unit":"pixels","alignment":"center"})");
}

// Colours and direction are kept as the text that was read: "445566" gains no #, and "Diagonal"
// keeps its capital.
TEST(PlaceholderBackground, WritesOptionalPartsOnlyWhenSet)
{
    EXPECT_EQ(written(PlaceholderBackground::fromJson(
                          object(R"({"type": "gradient", "colors": ["#112233", "445566"],
                                     "direction": "Diagonal"})"))
                          .toJson()),
              R"({"type":"gradient","colors":["#112233","445566"],"direction":"Diagonal"})");
    EXPECT_EQ(
        written(PlaceholderBackground::fromJson(object(R"({"type": "color", "color": "#000"})"))
                    .toJson()),
        R"({"type":"color","color":"#000"})");
    // The type is required, and one number among the colours fails the whole read.
    for (const char* input :
         {R"({"colors": []})", R"({"type": "gradient", "colors": ["#112233", 5]})",
          R"({"type": "color", "color": 0})"}) {
        SCOPED_TRACE(input);
        EXPECT_THROW(PlaceholderBackground::fromJson(object(input)), FormatException);
    }
}

TEST(BackgroundConfigs, ReadsTheThreeTablesWhole)
{
    // Brace initialisation fills the members in their declared order, so the three tables have to
    // be listed in that order here.
    const BackgroundConfigs configs{
        BackgroundConfigs::readUiBackgrounds(object(R"({
            "title_screen": {"name_ja": "a", "name_en": "b", "background": {"image": "t.png"}},
            "calendar_screen": {"name_ja": "c", "name_en": "d", "background_image": "c.png"}
        })")),
        BackgroundConfigs::readPlaceholderBackgrounds(object(R"({"other": {"type": "color"}})")),
        BackgroundConfigs::readFallbackBackgrounds(object(R"({
            "_comment": "names beginning with _ are comments", "_list": [1],
            "default": {"type": "color", "color": "#9E9E9E"}
        })")),
    };

    // Names keep the order of the input; sorted by name, calendar_screen would come first.
    EXPECT_EQ(configs.uiBackgrounds.keys(), (QList<QString>{"title_screen", "calendar_screen"}));
    ASSERT_TRUE(configs.getUiBackground("calendar_screen").has_value());
    // The entry has no winter image, so its base image is returned.
    EXPECT_EQ(configs.getUiBackground("calendar_screen")->getBackgroundForSeason(Season::winter),
              "c.png");
    EXPECT_FALSE(configs.getUiBackground("save_load_screen").has_value());
    // Only the name "default" is ever looked up.
    EXPECT_FALSE(configs.getPlaceholder().has_value());
    ASSERT_TRUE(configs.getFallback().has_value());
    EXPECT_EQ(configs.getFallback()->color, "#9E9E9E");
    EXPECT_EQ(configs.fallbackBackgrounds.keys(), (QList<QString>{"default"}));
}

// Bad entries are not skipped: a valid title_screen does not save a table whose calendar_screen
// has no image. In the fallback table a null under "default" is an error, not an absent entry, and
// an array in place of the table object fails as well.
TEST(BackgroundConfigs, OneBadEntryFailsItsTable)
{
    // Outside the fallback table a name beginning with "_" is an entry like any other.
    EXPECT_THROW(BackgroundConfigs::readUiBackgrounds(object(R"({"_comment": "x"})")),
                 FormatException);
    EXPECT_THROW(BackgroundConfigs::readUiBackgrounds(object(R"({
        "title_screen": {"name_ja": "a", "name_en": "b", "background": {"image": "t.png"}},
        "calendar_screen": {"name_ja": "c", "name_en": "d"}
    })")),
                 FormatException);
    EXPECT_THROW(BackgroundConfigs::readPlaceholderBackgrounds(
                     object(R"({"default": {"type": "gradient", "colors": ["#112233", 5]}})")),
                 FormatException);
    EXPECT_THROW(BackgroundConfigs::readFallbackBackgrounds(object(R"({"default": null})")),
                 FormatException);
    EXPECT_THROW(BackgroundConfigs::readPlaceholderBackgrounds(Json::array()), FormatException);
}

} // namespace
} // namespace velmoria
