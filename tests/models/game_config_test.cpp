/*
 * Checks how the game configuration is read from JSON, filled with defaults, written back and
 * queried by time of day and weekday. A full fixture covers a complete file; most other tests
 * start from a generated minimal configuration, change one thing in it and read the result.
 * Because that base is valid, an expected value or error message can be traced to the single
 * change made. Output is compared as text, which makes key order and the form of numbers part of
 * the contract. The later tests cover calendar colours and how lookups behave for missing or
 * duplicate entries.
 */
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "models/game_config.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace velmoria {
namespace {

Json fixture(const char* name)
{
    QFile file(test::sourceDir() + QStringLiteral("/tests/fixtures/models/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + std::string(name));
    return json::parseObject(file.readAll());
}

// Builds an entry with its twelve required keys in the order they are written back. The optional
// "force_location_on_advance" is left out, so tests that need it add it themselves.
Json timeOfDayEntry(TimeOfDay time, TimeOfDay next)
{
    Json entry = Json::object();
    // The enum is stored as the text that the reader accepts, so the entry looks as if it had been
    // parsed from a file.
    entry["time_of_day"] = time;
    entry["name_ja"] = "名前";
    entry["name_en"] = "Name";
    entry["description_ja"] = "説明";
    entry["description_en"] = "Description";
    // All entries get the same hours, 6 to 9. The reader accepts this: it does not demand that the
    // times of day have separate hours.
    entry["start_hour"] = 6;
    entry["end_hour"] = 9;
    entry["is_auto_progress"] = false;
    entry["next_time_of_day"] = next;
    entry["show_calendar"] = true;
    entry["is_school_time"] = false;
    entry["consume_action"] = true;
    return entry;
}

Json dayOfWeekEntry(DayOfWeek day, const char* nameEn, bool isSchoolDay, const char* color)
{
    Json entry = Json::object();
    entry["day_of_week"] = day;
    entry["name_ja"] = "曜日";
    entry["name_en"] = nameEn;
    entry["short_name_ja"] = "曜";
    // Takes the first three bytes, "Monday" giving "Mon", so the name passed in has to be plain
    // ASCII.
    entry["short_name_en"] = std::string(nameEn).substr(0, 3);
    // The same for each entry. Two entries with order 1 are read without complaint in the
    // duplicate test.
    entry["order"] = 1;
    entry["is_school_day"] = isSchoolDay;
    entry["calendar_color"] = color;
    return entry;
}

// Only the required keys: a title, a version, the eight times of day in one cycle, a season.
Json minimalConfig()
{
    // The enum values are linked into a ring. With eight of them, index 7 points to (7 + 1) % 8 =
    // 0, so the last time of day leads back to the first.
    Json times = Json::array();
    const std::vector<TimeOfDay> all = enumValues<TimeOfDay>();
    for (std::size_t i = 0; i < all.size(); ++i)
        times.push_back(timeOfDayEntry(all[i], all[(i + 1) % all.size()]));
    Json config = Json::object();
    // Keys are added in the order in which they are written, since objects keep insertion order
    // and the tests compare text.
    config["game_title"] = "テスト";
    config["game_version"] = "0.1.0";
    config["time_of_day_configs"] = std::move(times);
    config["available_seasons"] = Json::array({"spring"});
    return config;
}

// The order of the list is the order in the object, which the position check on
// "force_location_on_advance" also relies on.
QStringList keysOf(const Json& object)
{
    QStringList keys;
    for (const auto& [key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

TEST(GameConfig, CompleteFileWritesBackInKeyOrderWithoutForeignKeys)
{
    const Json file = fixture("game_config_full.json");
    const GameConfig config = GameConfig::fromJson(file);

    // The values picked here differ from the defaults, for example 28 days instead of 30 and 250
    // instead of 100 for the mod size, so a key that was ignored would not pass unnoticed.
    EXPECT_EQ(config.gameTitleEn, "Velmoria Days");
    EXPECT_EQ(config.maxDays, 28);
    EXPECT_EQ(config.maxModSizeMb, 250);
    EXPECT_EQ(config.statusConfig.standardStats.last(), "courage");
    EXPECT_EQ(config.eventConfig.defaultChoiceTimeLimit, 15);
    EXPECT_FALSE(config.designResolution.resizable);
    EXPECT_EQ(config.availableSeasons, (QList<Season>{Season::spring, Season::autumn}));
    EXPECT_EQ(config.defaultBgm, "title_theme");
    EXPECT_EQ(config.startDayOfWeek, DayOfWeek::wednesday);
    // Stops the test before index 4 is used on a list that may be too short. The weekday list
    // below is guarded in the same way.
    ASSERT_EQ(config.timeOfDayConfigs.size(), 8);
    EXPECT_EQ(config.timeOfDayConfigs[4].forceLocationOnAdvance, "my_room");
    ASSERT_EQ(config.dayOfWeekConfigs.size(), 7);
    // Alpha comes first in this form: FF for opaque, then the colour FF6B9D.
    EXPECT_EQ(config.dayOfWeekConfigs[6].calendarColor.rgba(), 0xFFFF6B9Du);

    const Json written = config.toJson();
    // The key list is compared on its own first, as a wrong or misplaced key is easier to see here
    // than in the full text below.
    EXPECT_EQ(keysOf(written), (QStringList{"game_title",
                                            "game_title_en",
                                            "game_version",
                                            "max_days",
                                            "ending_day",
                                            "actions_per_day",
                                            "location_selections_per_day",
                                            "max_location_selections",
                                            "max_save_slots",
                                            "auto_save_slot",
                                            "max_mod_size_mb",
                                            "status_config",
                                            "relationship_config",
                                            "event_config",
                                            "time_of_day_configs",
                                            "day_of_week_configs",
                                            "available_seasons",
                                            "design_resolution",
                                            "default_window_size",
                                            "default_bgm",
                                            "calendar_start_day",
                                            "start_day_of_week"}));
    // The placeholder backgrounds and the sound gallery belong to other records.
    Json expected = file;
    // Removing the two keys from a copy of the file leaves the others in their order, so what
    // remains must match the output byte for byte.
    expected.erase("background_fallback");
    expected.erase("system_se_gallery");
    EXPECT_EQ(json::write(written), json::write(expected));
}

TEST(GameConfig, MinimalFileTakesEveryDefaultAndWritesItOut)
{
    // Kept for later: its times of day are copied into the expected output.
    const Json file = minimalConfig();
    const GameConfig config = GameConfig::fromJson(file);

    EXPECT_EQ(config.gameTitle, "テスト");
    EXPECT_EQ(config.gameTitleEn, "Velmoria");
    EXPECT_EQ(config.maxDays, 30);
    EXPECT_EQ(config.endingDay, 31);
    EXPECT_EQ(config.actionsPerDay, 5);
    EXPECT_EQ(config.locationSelectionsPerDay, 3);
    EXPECT_EQ(config.maxLocationSelections, 5);
    EXPECT_EQ(config.maxModSizeMb, 100);
    EXPECT_EQ(config.statusConfig.defaultMin, -100);
    EXPECT_EQ(config.statusConfig.defaultMax, 100);
    EXPECT_EQ(config.relationshipConfig.friendThreshold, 30);
    EXPECT_EQ(config.relationshipConfig.bestFriendThreshold, 70);
    // Sizes are held as reals, which is why they are written as 1920.0 and 1280.0 in the text
    // below.
    EXPECT_EQ(config.designResolution.width, 1920.0);
    EXPECT_EQ(config.defaultWindowSize.height, 720.0);
    EXPECT_EQ(config.calendarStartDay, DayOfWeek::sunday);
    EXPECT_EQ(config.startDayOfWeek, DayOfWeek::monday);
    EXPECT_TRUE(config.dayOfWeekConfigs.isEmpty());
    // The default music has no default value. It stays unset and is the one absent key in the
    // expected text, whereas the empty weekday list is written as [].
    EXPECT_EQ(config.defaultBgm, std::nullopt);

    // The null for "time_of_day_configs" holds the key's place. Assigning to an existing key
    // afterwards keeps its position, while adding a new one would put it at the end and break the
    // text comparison.
    Json expected = json::parseObject(
        R"({"game_title":"テスト","game_title_en":"Velmoria","game_version":"0.1.0",)"
        R"("max_days":30,"ending_day":31,"actions_per_day":5,"location_selections_per_day":3,)"
        R"("max_location_selections":5,"max_save_slots":20,"auto_save_slot":0,)"
        R"("max_mod_size_mb":100,)"
        R"("status_config":{"default_min":-100,"default_max":100,"default_affection":0,)"
        R"("default_intimacy":0,"default_trust":0,)"
        R"("standard_stats":["affection","intimacy","trust"]},)"
        R"("relationship_config":{"dislike_threshold":0,"acquaintance_threshold":0,)"
        R"("friend_threshold":30,"best_friend_threshold":70},)"
        R"("event_config":{"default_priority":0,"high_priority":100,"low_priority":-100,)"
        R"("enable_batting_events":true},)"
        R"("time_of_day_configs":null,"day_of_week_configs":[],"available_seasons":["spring"],)"
        R"("design_resolution":{"width":1920.0,"height":1080.0,"resizable":true},)"
        R"("default_window_size":{"width":1280.0,"height":720.0,"resizable":true},)"
        R"("calendar_start_day":"sunday","start_day_of_week":"monday"})");
    // Entries without "force_location_on_advance" are written without it.
    expected["time_of_day_configs"] = file["time_of_day_configs"];
    // A file with four keys is written out with all defaults filled in, so a later change of a
    // default in the code would not affect a file once saved.
    EXPECT_EQ(json::write(config.toJson()), json::write(expected));
}

// A row edits a valid minimal file in place and then inspects what was read from it. Both steps
// are functions because some rows reach into nested entries, which a key and value alone could not
// express.
struct ValidCase {
    const char* name;
    std::function<void(Json&)> change;
    std::function<void(const GameConfig&)> check;
};

TEST(GameConfig, ReadsDefaultsNullsAndPartialSections)
{
    // The rows separate three cases that lead to defaults: a null value, a null or empty section,
    // and a section with some keys missing. Lists differ, since an empty list is taken as it
    // stands and not replaced.
    const ValidCase cases[] = {
        {"null integer takes the default", [](Json& j) { j["max_days"] = nullptr; },
         [](const GameConfig& c) { EXPECT_EQ(c.maxDays, 30); }},
        {"null section", [](Json& j) { j["status_config"] = nullptr; },
         [](const GameConfig& c) {
             // Comparing the written text with that of a default-constructed section covers all
             // the fields it writes, without naming them one by one.
             EXPECT_EQ(json::write(c.statusConfig.toJson()), json::write(StatusConfig().toJson()));
         }},
        {"empty section", [](Json& j) { j["status_config"] = Json::object(); },
         [](const GameConfig& c) {
             EXPECT_EQ(json::write(c.statusConfig.toJson()), json::write(StatusConfig().toJson()));
         }},
        {"partial section keeps the other defaults",
         [](Json& j) {
             // Double braces make an object with one key. The default_max of 100 checked below
             // shows that a section is filled key by key, not taken whole or dropped.
             j["status_config"] = {{"default_min", -50}};
         },
         [](const GameConfig& c) {
             EXPECT_EQ(c.statusConfig.defaultMin, -50);
             EXPECT_EQ(c.statusConfig.defaultMax, 100);
         }},
        {"integer resolution is written as reals",
         [](Json& j) {
             // Whole numbers are accepted for sizes and come out as 800.0 and 600.0. The opposite
             // direction is refused: a real given for an integer key is an error.
             j["design_resolution"] = {{"width", 800}, {"height", 600}};
         },
         [](const GameConfig& c) {
             EXPECT_EQ(json::write(c.toJson()["design_resolution"]),
                       QByteArray(R"({"width":800.0,"height":600.0,"resizable":true})"));
         }},
        {"real resolution",
         [](Json& j) {
             // A real and an integer may be mixed within one section.
             j["default_window_size"] = {{"width", 1366.5}, {"height", 768}};
         },
         [](const GameConfig& c) { EXPECT_EQ(c.defaultWindowSize.width, 1366.5); }},
        {"default music is written when set", [](Json& j) { j["default_bgm"] = "title"; },
         [](const GameConfig& c) { EXPECT_EQ(c.toJson()["default_bgm"], "title"); }},
        {"no default music, no key", [](Json& j) { j["default_bgm"] = nullptr; },
         [](const GameConfig& c) { EXPECT_FALSE(c.toJson().contains("default_bgm")); }},
        {"forced location is kept",
         [](Json& j) { j["time_of_day_configs"][4]["force_location_on_advance"] = "my_room"; },
         [](const GameConfig& c) {
             // Index 4 exists because the minimal file has eight entries.
             EXPECT_EQ(c.timeOfDayConfigs[4].forceLocationOnAdvance, "my_room");
             // The key goes in before the last one: an entry has twelve keys at 0 to 11, so the
             // forced location takes 11 and moves consume_action to 12.
             EXPECT_EQ(keysOf(c.timeOfDayConfigs[4].toJson()).indexOf("force_location_on_advance"),
                       11);
         }},
        {"choice time limit is written when set",
         [](Json& j) {
             // The limit has no default and is left out of the output when unset. When set, it is
             // written between low_priority and enable_batting_events, not at the end.
             j["event_config"] = {{"default_choice_time_limit", 10}};
         },
         [](const GameConfig& c) {
             EXPECT_EQ(json::write(c.eventConfig.toJson()),
                       QByteArray(R"({"default_priority":0,"high_priority":100,)"
                                  R"("low_priority":-100,"default_choice_time_limit":10,)"
                                  R"("enable_batting_events":true})"));
         }},
        {"no seasons", [](Json& j) { j["available_seasons"] = Json::array(); },
         [](const GameConfig& c) { EXPECT_TRUE(c.availableSeasons.isEmpty()); }},
        {"no times of day (the loader rejects this, not the reader)",
         [](Json& j) { j["time_of_day_configs"] = Json::array(); },
         [](const GameConfig& c) {
             // A lookup in an empty list gives no value instead of failing, so callers have to
             // test the result before using it.
             EXPECT_EQ(c.getTimeOfDayConfig(TimeOfDay::morning), std::nullopt);
         }},
        {"null weekday list", [](Json& j) { j["day_of_week_configs"] = nullptr; },
         [](const GameConfig& c) { EXPECT_TRUE(c.dayOfWeekConfigs.isEmpty()); }},
        {"weekdays by name",
         [](Json& j) {
             // Both weekdays end up as monday, but for different reasons: the first overrides its
             // default of sunday, the second falls back to its own default.
             j["calendar_start_day"] = "monday";
             j["start_day_of_week"] = nullptr;
         },
         [](const GameConfig& c) {
             EXPECT_EQ(c.calendarStartDay, DayOfWeek::monday);
             EXPECT_EQ(c.startDayOfWeek, DayOfWeek::monday);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each row, so one row's edit cannot reach the next.
        Json file = minimalConfig();
        c.change(file);
        c.check(GameConfig::fromJson(file));
    }
}

// Like the valid rows, but with a message fragment in place of a check. A row should break one
// thing only, or the message could come from a different defect than the one it names.
struct InvalidCase {
    const char* name;
    std::function<void(Json&)> change;
    const char* expectedMessagePart;
};

TEST(GameConfig, RejectsMalformedFiles)
{
    // Three rules recur: numbers are not converted, so 30.0 and "30" both fail as integers; a
    // required key that is null is reported as missing; and enum texts must match exactly, so
    // "EarlyMorning" and "early_morning" both fail.
    const InvalidCase cases[] = {
        {"real for an integer", [](Json& j) { j["max_days"] = 30.0; },
         "\"max_days\" must be an integer"},
        {"text for an integer", [](Json& j) { j["max_days"] = "30"; },
         "\"max_days\" must be an integer"},
        {"title missing", [](Json& j) { j.erase("game_title"); },
         "Missing required key \"game_title\""},
        {"version null", [](Json& j) { j["game_version"] = nullptr; },
         "Missing required key \"game_version\""},
        {"title for other languages not a text", [](Json& j) { j["game_title_en"] = 1; },
         "\"game_title_en\" must be a text"},
        {"section as a list", [](Json& j) { j["status_config"] = Json::array(); },
         "\"status_config\" must be an object"},
        {"stat name not a text",
         [](Json& j) {
             // The inner braces make a list of two, as its elements are not pairs themselves. The
             // 3 is its second element, hence index 1 in the message.
             j["status_config"] = {{"standard_stats", {"affection", 3}}};
         },
         "\"standard_stats[1]\" must be a text"},
        {"real threshold",
         [](Json& j) {
             j["relationship_config"] = {{"friend_threshold", 30.5}};
         },
         "\"friend_threshold\" must be an integer"},
        {"real choice time limit",
         [](Json& j) {
             // The limit may be left out, but once given it has to be an integer like the other
             // numbers of the section.
             j["event_config"] = {{"default_choice_time_limit", 1.5}};
         },
         "\"default_choice_time_limit\" must be an integer"},
        {"times of day missing", [](Json& j) { j.erase("time_of_day_configs"); },
         "Missing required key \"time_of_day_configs\""},
        {"times of day as an object", [](Json& j) { j["time_of_day_configs"] = Json::object(); },
         "\"time_of_day_configs\" must be a list"},
        {"time-of-day entry not an object", [](Json& j) { j["time_of_day_configs"][2] = "noon"; },
         "\"time_of_day_configs[2]\" must be an object"},
        {"time of day with a capital",
         [](Json& j) { j["time_of_day_configs"][0]["time_of_day"] = "EarlyMorning"; },
         "\"EarlyMorning\" is not a TimeOfDay"},
        {"time of day in snake_case",
         [](Json& j) { j["time_of_day_configs"][0]["time_of_day"] = "early_morning"; },
         "\"early_morning\" is not a TimeOfDay"},
        {"next time of day unknown",
         [](Json& j) { j["time_of_day_configs"][1]["next_time_of_day"] = "noon"; },
         "\"noon\" is not a TimeOfDay"},
        {"entry without consume_action",
         [](Json& j) { j["time_of_day_configs"][3].erase("consume_action"); },
         "Missing required key \"consume_action\""},
        {"entry without description_en",
         [](Json& j) { j["time_of_day_configs"][3].erase("description_en"); },
         "Missing required key \"description_en\""},
        {"real hour", [](Json& j) { j["time_of_day_configs"][3]["start_hour"] = 6.0; },
         "\"start_hour\" must be an integer"},
        {"flag as a number", [](Json& j) { j["time_of_day_configs"][3]["show_calendar"] = 1; },
         "\"show_calendar\" must be a truth value"},
        {"forced location not a text",
         [](Json& j) { j["time_of_day_configs"][3]["force_location_on_advance"] = false; },
         "\"force_location_on_advance\" must be a text"},
        {"weekdays as an object", [](Json& j) { j["day_of_week_configs"] = Json::object(); },
         "\"day_of_week_configs\" must be a list"},
        {"weekday entry without colour",
         [](Json& j) {
             // The minimal file has no weekday list, so the entry is built complete, damaged and
             // then wrapped in a list. Without the wrapping, the failure would be about the list
             // and not the entry.
             Json entry = dayOfWeekEntry(DayOfWeek::monday, "Monday", true, "#333333");
             entry.erase("calendar_color");
             j["day_of_week_configs"] = Json::array({entry});
         },
         "Missing required key \"calendar_color\""},
        {"colour as a number",
         [](Json& j) {
             Json entry = dayOfWeekEntry(DayOfWeek::monday, "Monday", true, "#333333");
             // A number is not taken as a colour; only text is.
             entry["calendar_color"] = 16711680;
             j["day_of_week_configs"] = Json::array({entry});
         },
         "\"calendar_color\" must be a text"},
        {"weekday in another case",
         [](Json& j) {
             // The helper takes an enum value and so cannot produce a misspelt day. The text is
             // overwritten after the entry is in place.
             j["day_of_week_configs"] =
                 Json::array({dayOfWeekEntry(DayOfWeek::monday, "Monday", true, "#333333")});
             j["day_of_week_configs"][0]["day_of_week"] = "Monday";
         },
         "\"Monday\" is not a DayOfWeek"},
        {"seasons missing", [](Json& j) { j.erase("available_seasons"); },
         "Missing required key \"available_seasons\""},
        {"unknown season",
         [](Json& j) {
             // Two plain texts in braces make a list, not a key with its value. The valid "spring"
             // in front shows that one unknown season fails the whole file.
             j["available_seasons"] = {"spring", "fall"};
         },
         "\"fall\" is not a Season"},
        {"season not a text",
         [](Json& j) {
             // A wrong type is reported by its position in the list, a wrong name by its text.
             j["available_seasons"] = {"spring", 2};
         },
         "\"available_seasons[1]\" must be a text"},
        {"resolution without height",
         [](Json& j) {
             // Unlike the partial status section above, a resolution that is given must be
             // complete: the height is not filled in from the default of 1080.
             j["design_resolution"] = {{"width", 800}};
         },
         "Missing required key \"height\""},
        {"resolution as a text", [](Json& j) { j["default_window_size"] = "1280x720"; },
         "\"default_window_size\" must be an object"},
        {"resizable as a text",
         [](Json& j) {
             // Width and height are given so that the reader does not stop at a missing key before
             // it gets to "resizable".
             j["design_resolution"] = {{"width", 1}, {"height", 1}, {"resizable", "yes"}};
         },
         "\"resizable\" must be a truth value"},
        {"default music not a text", [](Json& j) { j["default_bgm"] = 3; },
         "\"default_bgm\" must be a text"},
        {"calendar start day with a capital", [](Json& j) { j["calendar_start_day"] = "Sunday"; },
         "\"Sunday\" is not a DayOfWeek"},
        {"start day not a text", [](Json& j) { j["start_day_of_week"] = 0; },
         "\"start_day_of_week\" must be a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json file = minimalConfig();
        c.change(file);
        // The object read is thrown away. Returning normally is the failure, and only a
        // FormatException counts as the expected outcome.
        try {
            GameConfig::fromJson(file);
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().contains(c.expectedMessagePart)) << e.message().toStdString();
        }
    }
}

TEST(DayOfWeekConfig, ReadsAndWritesCalendarColours)
{
    // The rows follow one rule: drop the first character, put "FF" in front, read the result as
    // hexadecimal and keep the lowest 32 bits. "#ff6b9d" gives FFFF6B9D. "#80FF0000" gives
    // FF80FF0000, cut to 80FF0000. "#FFF" gives only FFFFF, so the alpha is 00. Text that cannot
    // be read as such a number gives opaque black.
    const struct {
        const char* text;
        QRgb argb;
        // Writing keeps the six colour digits in capitals and drops the alpha, so "#80FF0000"
        // returns as "#FF0000" and would be opaque on the next read.
        const char* written;
    } cases[] = {
        {"#ff6b9d", 0xFFFF6B9D, "#FF6B9D"},
        {"#80FF0000", 0x80FF0000, "#FF0000"},
        {"#000000", 0xFF000000, "#000000"},
        {"blue", 0xFF000000, "#000000"},
        {"#GG0000", 0xFF000000, "#000000"},
        {"", 0xFF000000, "#000000"},
        {"#+1", 0xFF000000, "#000000"},
        // The first character is dropped whatever it is.
        {"FF0000", 0x0FFF0000, "#FF0000"},
        {"#FFF", 0x000FFFFF, "#0FFFFF"},
        {"#", 0x000000FF, "#0000FF"},
        // Up to 13 digits fit a 64-bit signed integer behind the leading "FF"; 14 do not.
        {"#123456789ABCD", 0x6789ABCD, "#89ABCD"},
        {"#00000000000000", 0xFF000000, "#000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The colour goes through a full weekday entry, so the reader of the entry is tested and
        // not just a conversion function.
        const DayOfWeekConfig config =
            DayOfWeekConfig::fromJson(dayOfWeekEntry(DayOfWeek::sunday, "Sunday", false, c.text));
        // Printed in hexadecimal on failure, since the decimal values would hide which channel
        // differs.
        EXPECT_EQ(config.calendarColor.rgba(), c.argb)
            << std::hex << config.calendarColor.rgba() << " != " << c.argb;
        EXPECT_EQ(config.toJson()["calendar_color"], c.written);
    }
}

TEST(GameConfig, WeekdayQueriesFallBackWithoutAnEntry)
{
    // The minimal file has no weekday entries at all, so each query below has to answer from its
    // fallback.
    const GameConfig config = GameConfig::fromJson(minimalConfig());
    const struct {
        DayOfWeek day;
        const char* name;
        const char* shortName;
    } cases[] = {
        {DayOfWeek::monday, "monday", "mon"},       {DayOfWeek::tuesday, "tuesday", "tue"},
        {DayOfWeek::wednesday, "wednesday", "wed"}, {DayOfWeek::thursday, "thursday", "thu"},
        {DayOfWeek::friday, "friday", "fri"},       {DayOfWeek::saturday, "saturday", "sat"},
        {DayOfWeek::sunday, "sunday", "sun"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(config.getDayOfWeekConfig(c.day), std::nullopt);
        // The fallback name is the day's lower-case enum name, even when Japanese is asked for.
        // The short name is its first three letters, "monday" giving "mon".
        EXPECT_EQ(config.getDayOfWeekName(c.day, QStringLiteral("ja")), c.name);
        EXPECT_EQ(config.getDayOfWeekShortName(c.day, QStringLiteral("en")), c.shortName);
        // Without an entry no day counts as a school day, not even monday, and the colour is
        // opaque black.
        EXPECT_FALSE(config.isSchoolDay(c.day));
        EXPECT_EQ(config.getDayOfWeekCalendarColor(c.day).rgba(), 0xFF000000u);
    }
}

TEST(GameConfig, OnlyTheCodeJaSelectsJapaneseNames)
{
    // The full file is needed here: without weekday entries both languages would give the same
    // fallback and the choice could not be seen.
    const GameConfig config = GameConfig::fromJson(fixture("game_config_full.json"));
    // The code is compared exactly. "JA", "ja-JP" and the empty text all select the English names,
    // so a caller must pass the bare lower-case code.
    const struct {
        const char* language;
        const char* name;
        const char* shortName;
    } cases[] = {
        {"ja", "月曜日", "月"},     {"en", "Monday", "Mon"}, {"JA", "Monday", "Mon"},
        {"ja-JP", "Monday", "Mon"}, {"", "Monday", "Mon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const QString language = QString::fromUtf8(c.language);
        EXPECT_EQ(config.getDayOfWeekName(DayOfWeek::monday, language), QString::fromUtf8(c.name));
        EXPECT_EQ(config.getDayOfWeekShortName(DayOfWeek::monday, language),
                  QString::fromUtf8(c.shortName));
    }
    EXPECT_TRUE(config.isSchoolDay(DayOfWeek::friday));
    EXPECT_FALSE(config.isSchoolDay(DayOfWeek::saturday));
    EXPECT_EQ(config.getDayOfWeekCalendarColor(DayOfWeek::saturday).rgba(), 0xFF4A90E2u);
}

TEST(GameConfig, QueriesTakeTheFirstOfDuplicateEntries)
{
    Json file = minimalConfig();
    // Differs from the first morning in its name and in what follows it, so the two checks below
    // can tell which entry was returned.
    Json secondMorning = timeOfDayEntry(TimeOfDay::morning, TimeOfDay::night);
    secondMorning["name_en"] = "Second morning";
    // Appended as the ninth entry, behind the complete ring of eight. The reader does not reject
    // the repeated time of day.
    file["time_of_day_configs"].push_back(secondMorning);
    file["day_of_week_configs"] =
        Json::array({dayOfWeekEntry(DayOfWeek::tuesday, "Tuesday", true, "#111111"),
                     dayOfWeekEntry(DayOfWeek::tuesday, "Second Tuesday", false, "#222222")});
    // The two Tuesdays differ in name, school flag and colour, so each weekday query below can
    // show which entry it used.
    const GameConfig config = GameConfig::fromJson(file);

    ASSERT_EQ(config.timeOfDayConfigs.size(), 9);
    const auto morning = config.getTimeOfDayConfig(TimeOfDay::morning);
    // Has to stop the test when there is no value, because the next lines dereference it.
    ASSERT_TRUE(morning);
    EXPECT_EQ(morning->nameEn, "Name");
    // The first morning leads to the next enum value, afternoon; the appended one would give
    // night.
    EXPECT_EQ(morning->nextTimeOfDay, TimeOfDay::afternoon);

    ASSERT_EQ(config.dayOfWeekConfigs.size(), 2);
    EXPECT_EQ(config.getDayOfWeekName(DayOfWeek::tuesday, QStringLiteral("en")), "Tuesday");
    // True comes from the first Tuesday. A lookup that let later entries override earlier ones
    // would give false here and 222222 as the colour.
    EXPECT_TRUE(config.isSchoolDay(DayOfWeek::tuesday));
    EXPECT_EQ(config.getDayOfWeekCalendarColor(DayOfWeek::tuesday).rgba(), 0xFF111111u);
    // Both entries are kept and written back.
    EXPECT_EQ(config.toJson()["day_of_week_configs"].size(), 2u);
}

} // namespace
} // namespace velmoria
