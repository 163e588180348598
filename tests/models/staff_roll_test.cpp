/*
 * Covers how staff roll settings are read, filled in and written back. Literal text goes through
 * the local parsing helper and fromJson, then either the fields or the text from toJson are
 * checked. In these tests an absent key gives a default, an empty value or a fallback, while a key
 * of the wrong type fails the whole read.
 */
#include "helpers/qt_printing.h"
#include "models/staff_roll.h"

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

TEST(StaffRollConfig, AnEmptyObjectGivesTheDefaults)
{
    const auto config = StaffRollConfig::fromJson(Json::object());

    EXPECT_EQ(config.gameTitleJa, "Velmoria");
    EXPECT_EQ(config.gameTitleEn, "Velmoria");
    EXPECT_FALSE(config.image.has_value());
    EXPECT_EQ(config.position, "top");
    EXPECT_FALSE(config.offset.has_value());
    EXPECT_EQ(config.scale, 1.0);
    EXPECT_TRUE(config.sections.isEmpty());
    EXPECT_EQ(config.thankYouTitleJa, "ありがとうございました");
    EXPECT_EQ(config.thankYouTitleEn, "Thank you");
    EXPECT_EQ(config.thankYouMessageJa, "Thank you for playing!");
    EXPECT_EQ(config.thankYouMessageEn, "Thank you for playing!");
}

TEST(StaffRollConfig, WritesTheLogoOnlyWhenItHasAnImage)
{
    // A null `written` means that the output must have no "logo" key. Missing parts are filled in
    // on the way: an offset with only y -40 is written with x 0.0, and scale 2 becomes 2.0.
    const struct {
        const char* logo;
        const char* written;
    } cases[] = {
        {R"({"image": "assets/images/logo.png", "scale": 2})",
         R"({"image":"assets/images/logo.png","position":"top","scale":2.0})"},
        {R"({"image": "/tmp/logo.png", "position": "bottom", "offset": {"y": -40}})",
         R"({"image":"/tmp/logo.png","position":"bottom",)"
         R"("offset":{"x":0.0,"y":-40.0},"scale":1.0})"},
        // Without an image, position, offset and scale are not written back.
        {R"({"position": "bottom", "offset": {"x": 1}, "scale": 3})", nullptr},
        {"null", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logo);
        // The row is pasted in as raw JSON, so "null" becomes a JSON null rather than a string.
        // The temporary string lives until the end of this full expression, long enough for the
        // parse.
        const Json input = object((std::string(R"({"logo": )") + c.logo + "}").c_str());
        const Json output = StaffRollConfig::fromJson(input).toJson();
        if (c.written)
            EXPECT_EQ(written(output.at("logo")), c.written);
        else
            EXPECT_FALSE(output.contains("logo"));
    }
}

// Strings are kept without quotes; the other entries become their compact JSON text, so the nested
// array turns into [1,"x"] with the space gone.
TEST(StaffRollConfig, ReadsSectionsInOrderWithNamesAsText)
{
    const auto config = StaffRollConfig::fromJson(object(R"({
        "sections": [
            {"title_ja": "企画", "title_en": "Planning",
             "names": ["A", 3, null, 1.5, true, [1, "x"]]},
            {"title_en": "Music"}
        ]
    })"));

    ASSERT_EQ(config.sections.size(), 2);
    EXPECT_EQ(config.sections[0].titleJa, "企画");
    EXPECT_EQ(config.sections[0].names,
              (QStringList{"A", "3", "null", "1.5", "true", R"([1,"x"])"}));
    EXPECT_EQ(config.sections[1].titleJa, "");
    EXPECT_TRUE(config.sections[1].names.isEmpty());
    EXPECT_EQ(written(config.toJson().at("sections").at(1)),
              R"({"title_ja":"","title_en":"Music","names":[]})");
}

// namesIn takes true for Japanese and false for English.
TEST(StaffRollConfig, ASectionMayGiveEachLanguageNamesOfItsOwn)
{
    const auto config = StaffRollConfig::fromJson(object(R"({
        "sections": [
            {"title_en": "Cast", "names": ["Zen"], "names_ja": ["春日 ことり"],
             "names_en": ["Kotori Kasuga"]},
            {"title_en": "Font", "names": ["Zen"], "names_en": ["Zen Maru Gothic"]}
        ]
    })"));

    ASSERT_EQ(config.sections.size(), 2);
    EXPECT_EQ(config.sections[0].namesIn(true), QStringList{"春日 ことり"});
    EXPECT_EQ(config.sections[0].namesIn(false), QStringList{"Kotori Kasuga"});
    // A language without names of its own shows the shared ones.
    EXPECT_EQ(config.sections[1].namesIn(true), QStringList{"Zen"});
    EXPECT_EQ(config.sections[1].namesIn(false), QStringList{"Zen Maru Gothic"});
    // The fallback is made on lookup and not stored: no names_ja was given, so none is written.
    EXPECT_EQ(
        written(config.toJson().at("sections").at(1)),
        R"({"title_ja":"","title_en":"Font","names":["Zen"],"names_en":["Zen Maru Gothic"]})");
}

// Entries of "names" may be numbers or nulls, but the list itself has to be an array. A logo's
// parts are checked even without an image, so a scale given as text fails although such a logo
// would not be written.
TEST(StaffRollConfig, MalformedFilesFail)
{
    for (const char* input : {
             R"({"sections": {"title_ja": "x"}})",
             R"({"sections": ["x"]})",
             R"({"sections": [{"names": "A"}]})",
             R"({"sections": [{"names_ja": "A"}]})",
             R"({"sections": [{"names_en": {"a": "A"}}]})",
             R"({"sections": [{"title_en": 5}]})",
             R"({"logo": "assets/images/logo.png"})",
             R"({"logo": {"scale": "2"}})",
             R"({"logo": {"image": 5}})",
             R"({"logo": {"offset": "x"}})",
             R"({"logo": {"offset": {"x": "1"}}})",
             R"({"game_title_ja": 5})",
             R"({"thank_you_message_en": ["Thanks"]})",
         }) {
        SCOPED_TRACE(input);
        EXPECT_THROW(StaffRollConfig::fromJson(object(input)), FormatException);
    }
}

} // namespace
} // namespace velmoria
