/*
 * Reads PlayerConfig and PlayerPreset from JSON and checks the values that callers get through
 * fields and per-gender lookups. The config is lenient about absence, filling gaps with defaults,
 * but strict about types. A preset needs all its keys except the nickname, and is also written
 * back and compared as text.
 */
#include "helpers/qt_printing.h"
#include "models/player_config.h"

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

// The player_config object must be present but may be empty. Initial rooms then follow the gender,
// with the female room for all but male, while default names stay unset for each gender.
TEST(PlayerConfig, AnEmptyConfigGivesTheDefaultsAndTheGenderedRooms)
{
    const auto config = PlayerConfig::fromJson(object(R"({"player_config": {}, "presets": []})"));

    EXPECT_EQ(config.defaultAge, 17);
    EXPECT_EQ(config.gradeJa, "高校2年生");
    EXPECT_EQ(config.gradeEn, "High School 2nd Year");
    EXPECT_EQ(config.getInitialLocation(Gender::male), "my_room_male");
    for (const Gender gender : {Gender::female, Gender::other, Gender::unspecified})
        EXPECT_EQ(config.getInitialLocation(gender), "my_room_female");
    for (const Gender gender : enumValues<Gender>())
        EXPECT_FALSE(config.getDefaultNames(gender).has_value());
}

// Gaps are filled one value at a time. A null female location falls back to her room, and a grade
// with only an English text keeps the Japanese default.
TEST(PlayerConfig, ReadsConfiguredLocationsNamesAndGrade)
{
    const auto config = PlayerConfig::fromJson(object(R"({"player_config": {
        "initial_locations": {"male": "school", "female": null, "other": "park"},
        "default_names": {"male": {"family_name_ja": "山田"}, "female": null, "other": {}},
        "default_grade": {"en": "Senior"},
        "default_age": 16
    }})"));

    EXPECT_EQ(config.getInitialLocation(Gender::male), "school");
    EXPECT_EQ(config.getInitialLocation(Gender::female), "my_room_female");
    // The configured "park" is not used for this gender; the lookup still gives the female room.
    EXPECT_EQ(config.getInitialLocation(Gender::other), "my_room_female");

    const auto male = config.getDefaultNames(Gender::male);
    ASSERT_TRUE(male.has_value());
    EXPECT_EQ(male->familyNameJa, "山田");
    // One name given is enough for the set to exist, and its remaining names are empty strings.
    for (const QString& text : {male->givenNameJa, male->nicknameJa, male->familyNameEn,
                                male->givenNameEn, male->nicknameEn})
        EXPECT_EQ(text, "");
    EXPECT_FALSE(config.getDefaultNames(Gender::female).has_value());
    // The entry in the input is an empty object, yet the lookup reports no names, the same as for
    // the null entry.
    EXPECT_FALSE(config.getDefaultNames(Gender::other).has_value());

    EXPECT_EQ(config.gradeJa, "高校2年生");
    EXPECT_EQ(config.gradeEn, "Senior");
    EXPECT_EQ(config.defaultAge, 16);
}

// Absent keys are fine, but a present key of the wrong type fails, even for settings the other
// tests never read back. Numbers are strict as well: 17.0 is no age, 8.5 is no length and 0 does
// not stand for false.
TEST(PlayerConfig, WrongTypesFailEvenInKeysThatAreLetGo)
{
    for (const char* input : {
             R"({})",
             R"({"player_config": null})",
             R"({"player_config": []})",
             R"({"player_config": {"default_gender": "Male"}})",
             R"({"player_config": {"allow_custom_name": "yes"}})",
             R"({"player_config": {"name_validation": {"nickname_max_length": 8.5}}})",
             R"({"player_config": {"name_validation": {"allow_empty_nickname": 0}}})",
             R"({"player_config": {"default_age": 17.0}})",
             R"({"player_config": {"default_names": {"male": "Taro"}}})",
             R"({"player_config": {"initial_locations": {"female": 3}}})",
             R"({"player_config": {"default_grade": "2nd"}})",
         }) {
        SCOPED_TRACE(input);
        EXPECT_THROW(PlayerConfig::fromJson(object(input)), FormatException);
    }
}

// The inputs double as expected output, so the nickname must be written between gender and
// description_ja, and no key may appear when it is unset.
TEST(PlayerPreset, ReadsAndWritesTheNicknameOnlyWhenSet)
{
    const char* withoutNickname =
        R"({"id":"p1","family_name_ja":"佐藤","given_name_ja":"健","family_name_en":"Sato",)"
        R"("given_name_en":"Ken","gender":"male","description_ja":"説明","description_en":"About"})";
    EXPECT_EQ(written(PlayerPreset::fromJson(object(withoutNickname)).toJson()), withoutNickname);

    const char* withNickname =
        R"({"id":"p2","family_name_ja":"佐藤","given_name_ja":"花","family_name_en":"Sato",)"
        R"("given_name_en":"Hana","gender":"female","nickname":"はな","description_ja":"説明",)"
        R"("description_en":"About"})";
    EXPECT_EQ(written(PlayerPreset::fromJson(object(withNickname)).toJson()), withNickname);
}

TEST(PlayerPreset, MissingOrUnknownValuesFail)
{
    const Json valid =
        object(R"({"id":"p","family_name_ja":"a","given_name_ja":"b","family_name_en":"c",)"
               R"("given_name_en":"d","gender":"male","description_ja":"e","description_en":"f"})");
    // Proves the base preset readable first. If it were not, each case below would throw for that
    // reason and show nothing about its own key.
    ASSERT_NO_THROW(PlayerPreset::fromJson(valid));

    // The nullptr becomes a JSON null, which is not accepted for a required text. An optional
    // nickname still has to be a text when it is given.
    const struct {
        const char* key;
        Json value;
    } cases[] = {
        {"description_en", nullptr}, {"id", 5},       {"gender", "robot"},
        {"gender", "Male"},          {"nickname", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from a fresh copy, so an earlier bad value cannot cause a later
        // failure.
        Json preset = valid;
        preset[c.key] = c.value;
        EXPECT_THROW(PlayerPreset::fromJson(preset), FormatException);
    }
}

} // namespace
} // namespace velmoria
