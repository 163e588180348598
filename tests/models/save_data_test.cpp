/*
 * Checks that a save record goes from JSON text to SaveData and back without a byte changing, and
 * that a damaged record is refused with FormatException. Both tests start from the same game state
 * text wrapped by the same helper. The first compares whole texts, and the second spoils one value
 * of a valid record at a time.
 */
#include "helpers/qt_printing.h"
#include "models/save_data.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

// Compact and in the writer's key order, because the round trip compares it byte for byte as part
// of the record. An added space or a moved key would fail that test.
const QByteArray gameStateText =
    R"({"current_day":3,"day_of_week":"wednesday","current_time":"morning","season":"spring",)"
    R"("current_location":"school","player":{"id":"player","family_name":"A","given_name":"B",)"
    R"("nickname":null,"gender":"other","age":17,"grade_ja":"高校2年生",)"
    R"("grade_en":"High School 2nd Year","display_name_format":"given"},"characters":{},)"
    R"("flags":["met"],"variables":{},"completed_events":[],)"
    R"("last_played":"2025-04-01T09:30:00.000","actions_remaining_today":5,)"
    R"("location_selections_at_day_start":3,"event_last_executed_day":{},)"
    R"("enabled_mod_ids":["base"],"current_bgm_source":"none"})";

// The argument is pasted in raw after the game state, so it must be empty or start with its own
// comma.
QByteArray saveText(const QByteArray& thumbnail)
{
    return R"({"slot_number":4,"save_name":"Before the festival",)"
           R"("saved_at":"2025-04-02T21:05:07.250",)"
           R"("game_state":)" +
           gameStateText + thumbnail + R"(,"play_time_seconds":0,"game_version":"1.2.0"})";
}

TEST(SaveData, WritesBackWhatItReadsWithAndWithoutThumbnail)
{
    const QByteArray withThumbnail = saveText(R"(,"thumbnail":"thumbs/4.png")");
    const SaveData save = SaveData::fromJson(json::parseObject(withThumbnail));
    EXPECT_EQ(save.slotNumber, 4);
    EXPECT_EQ(save.saveName, "Before the festival");
    EXPECT_EQ(formatIsoDateTime(save.savedAt), "2025-04-02T21:05:07.250");
    EXPECT_EQ(save.gameState.currentDay, 3);
    EXPECT_EQ(save.thumbnail, "thumbs/4.png");
    EXPECT_EQ(save.gameVersion, "1.2.0");
    EXPECT_EQ(json::write(save.toJson()), withThumbnail);
    EXPECT_EQ(SaveData::fromJson(save.toJson()), save);

    const QByteArray withoutThumbnail = saveText("");
    const SaveData bare = SaveData::fromJson(json::parseObject(withoutThumbnail));
    EXPECT_EQ(bare.thumbnail, std::nullopt);
    EXPECT_EQ(json::write(bare.toJson()), withoutThumbnail);

    // Null reads as absent, and writing then drops the key instead of writing null.
    Json nullThumbnail = json::parseObject(withoutThumbnail);
    nullThumbnail["thumbnail"] = nullptr;
    EXPECT_EQ(json::write(SaveData::fromJson(nullThumbnail).toJson()), withoutThumbnail);
}

TEST(SaveData, RejectsARecordWithAnyRequiredPartMissingOrWrong)
{
    const struct {
        const char* name;
        const char* key;
        // nullptr becomes a JSON null, so the "missing" cases store null under a key that is still
        // there.
        Json value;
    } cases[] = {
        {"play time missing", "play_time_seconds", nullptr},
        {"play time real", "play_time_seconds", 1.5},
        {"slot as text", "slot_number", "4"},
        {"name missing", "save_name", nullptr},
        {"date unreadable", "saved_at", "tomorrow"},
        {"version missing", "game_version", nullptr},
        {"thumbnail not a text", "thumbnail", 1},
        {"game state not an object", "game_state", Json::array()},
        {"game state unreadable", "game_state", Json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json save = json::parseObject(saveText(""));
        save[c.key] = c.value;
        EXPECT_THROW(SaveData::fromJson(save), FormatException);
    }

    // The game state keeps all its keys here, so the refusal has to come from a value inside it.
    Json save = json::parseObject(saveText(""));
    save["game_state"]["season"] = "monsoon";
    EXPECT_THROW(SaveData::fromJson(save), FormatException);
}

} // namespace
} // namespace velmoria
