/*
 * Covers reading and writing ModMetadata, then the small types that go with it, CharacterMod and
 * ValidationResult. Metadata is read from a JSON object plus an optional Character passed in
 * separately, and toJson joins the two again. Defaults, date forms and key order are checked
 * through that round trip. Absent dates take the current time, so the first test brackets the read
 * between two clock readings instead of expecting a fixed value.
 */
#include "helpers/qt_printing.h"
#include "models/mod_metadata.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velmoria {
namespace {

Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

// Lists the keys in iteration order, so that comparing with a QStringList checks their order as
// well as their presence.
QStringList keysOf(const Json& value)
{
    QStringList keys;
    for (const auto& [key, entry] : value.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

// Rounds down to whole microseconds, the finest step the dates in these tests are written with. A
// reading with finer digits could be later than a date cut to the same microsecond, and the lower
// bound below would then fail now and then.
TimePoint now()
{
    return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

TEST(ModMetadata, EmptyFileTakesTheDefaultsAndOneReadingTime)
{
    // The two readings must enclose the call directly, as they are the bounds for the date it
    // fills in.
    const TimePoint before = now();
    const ModMetadata metadata = ModMetadata::fromJson(Json::object(), std::nullopt);
    const TimePoint after = now();

    EXPECT_EQ(metadata.modVersion, "1.0.0");
    EXPECT_EQ(metadata.modId, "");
    EXPECT_EQ(metadata.modName, "Unnamed MOD");
    EXPECT_EQ(metadata.author, "Unknown");
    EXPECT_FALSE(metadata.isOfficial);
    EXPECT_FALSE(metadata.isDlc);
    EXPECT_FALSE(metadata.isPlayerMod);
    EXPECT_EQ(metadata.minGameVersion, "0.1.0");
    EXPECT_EQ(metadata.maxGameVersion, "0.1.0");
    EXPECT_EQ(metadata.description, "");
    EXPECT_EQ(metadata.previewImage, "");
    EXPECT_EQ(metadata.modNameEn, std::nullopt);
    EXPECT_EQ(metadata.authorUrl, std::nullopt);
    EXPECT_EQ(metadata.descriptionEn, std::nullopt);
    EXPECT_EQ(metadata.characterFile, std::nullopt);
    EXPECT_EQ(metadata.eventsMetadataFile, std::nullopt);
    EXPECT_FALSE(metadata.character.has_value());
    // Both dates have to share one clock reading; two separate readings could differ by
    // microseconds and make a new entry look updated.
    EXPECT_EQ(metadata.createdDate, metadata.updatedDate);
    EXPECT_FALSE(metadata.createdDate.isUtc);
    EXPECT_GE(metadata.createdDate.time, before);
    EXPECT_LE(metadata.createdDate.time, after);

    // Unset optional fields get no key at all, while empty strings such as mod_id are still
    // written.
    const Json written = metadata.toJson();
    EXPECT_EQ(keysOf(written),
              (QStringList{"mod_version", "mod_id", "mod_name", "author", "is_official", "is_dlc",
                           "created_date", "updated_date", "min_game_version", "max_game_version",
                           "description", "preview_image", "is_player_mod"}));
    // A date filled in from the clock is written without a zone mark, in line with isUtc being
    // false.
    EXPECT_EQ(json::requireString(written, "created_date"),
              formatIsoDateTime(metadata.createdDate.time));
}

// Uses a text with each optional file key set, so that a dropped or misplaced key changes the
// output.
TEST(ModMetadata, WritesEveryKeyBackInOrderWithTheCharacter)
{
    const QByteArray text =
        R"({"mod_version":"1.2.0","mod_id":"hanami","mod_name":"花実","mod_name_en":"Hanami",)"
        R"("author":"Studio","is_official":true,"is_dlc":true,"author_url":"https://example.org",)"
        R"("created_date":"2025-04-01T09:30:00.000Z","updated_date":"2025-05-02T10:00:00.123456Z",)"
        R"("min_game_version":"1.0.0","max_game_version":"1.9.0","description":"説明",)"
        R"("description_en":"About","preview_image":"preview.png",)"
        R"("character_file":"character.json","events_metadata_file":"events_meta.json",)"
        R"("is_player_mod":false})";
    const Character character = Character::fromJson(object(
        R"({"id": "hanami", "age": 17, "portraits": {}, "gender": "female",
            "relationship_type": {"male": "romance", "female": "friendship"},
            "initial_stats": {}, "stat_ranges": {}})"));
    // The character comes in as an argument. The character_file entry is only a name in the JSON
    // and is kept as such.
    const ModMetadata metadata = ModMetadata::fromJson(json::parseObject(text), character);
    ASSERT_TRUE(metadata.character.has_value());
    EXPECT_EQ(metadata.character->id, "hanami");

    Json expected = json::parseObject(text);
    // The character has to stand before is_player_mod. New keys go to the end, so the flag is
    // taken out and added again after the character; assigning to the existing key would leave it
    // in its old place.
    expected.erase("is_player_mod");
    expected["character"] = character.toJson();
    expected["is_player_mod"] = false;
    EXPECT_EQ(json::write(metadata.toJson()), json::write(expected));
}

// A date with Z or an offset is converted to UTC and written with Z: 18:30 at +09:00 and 04:30 at
// -05 both become 09:30. A date without a zone keeps its clock time and gets no Z. Fractions are
// written with three digits, so .5 becomes .500, and with six when there are microseconds. A bare
// day means midnight.
TEST(ModMetadata, DatesKeepWhetherTheyNamedAZone)
{
    const struct {
        const char* input;
        bool isUtc;
        const char* written;
    } cases[] = {
        {"2025-04-01T09:30:00Z", true, "2025-04-01T09:30:00.000Z"},
        {"2025-04-01T18:30:00+09:00", true, "2025-04-01T09:30:00.000Z"},
        {"2025-04-01T04:30:00.5-05", true, "2025-04-01T09:30:00.500Z"},
        {"2025-04-01T09:30:00.000001", false, "2025-04-01T09:30:00.000001"},
        {"2025-04-01", false, "2025-04-01T00:00:00.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Json file = Json::object();
        file["created_date"] = c.input;
        const ModMetadata metadata = ModMetadata::fromJson(file, std::nullopt);
        EXPECT_EQ(metadata.createdDate.isUtc, c.isUtc);
        EXPECT_EQ(json::requireString(metadata.toJson(), "created_date"), c.written);
    }
}

// The string "null" is treated like a JSON null for these two keys, so neither a file of that name
// nor the key itself reaches the output.
TEST(ModMetadata, FileKeysTreatTheTextNullAsNoFile)
{
    for (const char* text : {R"({"character_file": "null", "events_metadata_file": "null"})",
                             R"({"character_file": null, "events_metadata_file": null})"}) {
        SCOPED_TRACE(text);
        const ModMetadata metadata = ModMetadata::fromJson(object(text), std::nullopt);
        EXPECT_EQ(metadata.characterFile, std::nullopt);
        EXPECT_EQ(metadata.eventsMetadataFile, std::nullopt);
        EXPECT_FALSE(metadata.toJson().contains("character_file"));
    }
    EXPECT_EQ(ModMetadata::fromJson(object(R"({"mod_name_en": null})"), std::nullopt).modNameEn,
              std::nullopt);
}

// Values are not converted between kinds: 1 is no flag and 1.0 is no version text. The date
// 2025-02-30 must be refused and not rolled over into March.
TEST(ModMetadata, RejectsValuesOfTheWrongKindAndUnreadableDates)
{
    for (const char* text : {
             R"({"character_file": 3})",
             R"({"events_metadata_file": false})",
             R"({"is_dlc": "true"})",
             R"({"is_player_mod": 1})",
             R"({"mod_id": 1})",
             R"({"min_game_version": 1.0})",
             R"({"created_date": "yesterday"})",
             R"({"updated_date": "2025-02-30"})",
             R"({"updated_date": 20250401})",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ModMetadata::fromJson(object(text), std::nullopt), FormatException);
    }
}

TEST(CharacterMod, CopyWithChangesOnlyTheEnabledFlag)
{
    ValidationResult result;
    result.warnings.append(
        ValidationWarning{"VERSION_TOO_HIGH", "", std::nullopt, std::nullopt, std::nullopt});
    // All three flags start out true, so a copy that cleared the wrong one would show up in the
    // checks below.
    const CharacterMod enabled{ModMetadata::fromJson(object(R"({"mod_id": "m"})"), std::nullopt),
                               "/mods/m",
                               true,
                               true,
                               true,
                               result};

    const CharacterMod disabled = enabled.copyWith(false);
    EXPECT_FALSE(disabled.isEnabled);
    EXPECT_TRUE(enabled.isEnabled);
    EXPECT_EQ(disabled.metadata.modId, "m");
    // The JSON has no date, so this one came from the clock. Equality shows that the copy carries
    // the value over and takes no new reading.
    EXPECT_EQ(disabled.metadata.createdDate, enabled.metadata.createdDate);
    EXPECT_EQ(disabled.modPath, "/mods/m");
    EXPECT_TRUE(disabled.isValid);
    EXPECT_TRUE(disabled.isSystemMod);
    // This must stop the test on failure, because the next line indexes the first warning.
    ASSERT_EQ(disabled.validationResult.warnings.size(), 1);
    EXPECT_EQ(disabled.validationResult.warnings[0].code, "VERSION_TOO_HIGH");
}

// An error alone does not count as a warning, even in a result marked invalid.
TEST(ValidationResult, HasWarningsOnlyWithWarnings)
{
    ValidationResult result{
        false,
        {ValidationError{"MOD_LOAD_FAILED", "failed", std::nullopt, std::nullopt, std::nullopt}},
        {}};
    EXPECT_FALSE(result.hasWarnings());
    result.warnings.append(ValidationWarning{"EMPTY_EVENT_SCRIPT", "", std::nullopt,
                                             QStringLiteral("scenes"), QStringLiteral("e.json")});
    EXPECT_TRUE(result.hasWarnings());
}

} // namespace
} // namespace velmoria
