/*
 * Checks how a saved game turns into JSON and back, which malformed saves are refused, and how
 * copying, the calendar, relationships and names behave. Two builders feed the storage tests: a
 * fully played state for round trips and copies, and a minimal JSON object into which a test
 * merges a few keys before reading it. Expected keys, defaults and messages are written out
 * literally, so a change to the stored form shows up as a failing comparison. The builders make a
 * fresh value on each call, so no test depends on another or on their order.
 */
#include "helpers/qt_printing.h"
#include "models/errors.h"
#include "models/game_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace velmoria {

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of GameState and outside the unnamed one below. It prints the stored form, which leaves out
// locationSelectionsRemainingToday: a difference in that field alone does not show in the printed
// text.
void PrintTo(const GameState& state, std::ostream* out)
{
    *out << json::write(state.toJson()).toStdString();
}

namespace {

// Throws FormatException for a malformed text or a root that is not an object, so a mistyped
// fixture surfaces as an exception.
Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

// A mid-game state that sets every field, so that a round trip shows any field lost.
GameState playedState()
{
    GameState state;
    state.currentDay = 12;
    state.dayOfWeek = DayOfWeek::friday;
    state.currentTime = TimeOfDay::evening;
    state.season = Season::autumn;
    state.currentLocation = QStringLiteral("my_room");
    // The braces fill the members by position, so swapping two text members of Player would
    // silently swap these values. Age 16 and the first-year grades differ from the defaults (17,
    // second year); a reader that dropped them would be noticed.
    state.player = {QStringLiteral("player"),
                    QStringLiteral("山田"),
                    QStringLiteral("花子"),
                    QStringLiteral("ハナ"),
                    Gender::female,
                    16,
                    QStringLiteral("高校1年生"),
                    QStringLiteral("High School 1st Year"),
                    QStringLiteral("nickname")};
    // Filled by position too: id, stats, relationship, completed events, ending, unlocked. The
    // affection of -3 takes a negative stat through the round trip.
    state.characters.insert(QStringLiteral("ren"),
                            {QStringLiteral("ren"),
                             {{QStringLiteral("intimacy"), 45}, {QStringLiteral("affection"), -3}},
                             Relationship::friend_,
                             {QStringLiteral("old_event")},
                             QStringLiteral("ren_good"),
                             true});
    // An entry without stats, events or ending sends the empty forms through the round trip beside
    // the full entry above.
    state.characters.insert(
        QStringLiteral("player"),
        {QStringLiteral("player"), {}, Relationship::acquaintance, {}, std::nullopt, false});
    state.flags = {QStringLiteral("met_ren"), QStringLiteral("festival_done")};
    // The five values cover an integer, a real, a text, a null and a nested tree. The real is a
    // whole number on purpose: if its type were lost, 2.0 would be written as 2.
    state.variables.insert(QStringLiteral("count"), Json(3));
    state.variables.insert(QStringLiteral("ratio"), Json(2.0));
    state.variables.insert(QStringLiteral("name"), Json("湊"));
    state.variables.insert(QStringLiteral("cleared"), Json(nullptr));
    state.variables.insert(QStringLiteral("gift"),
                           json::parse(QByteArray(R"({"kind": ["flower", 1]})")));
    state.completedEvents = {QStringLiteral("ren_first_meeting"), QStringLiteral("ren_walk")};
    // Six fractional digits show whether microseconds survive; cutting to milliseconds would leave
    // .123. The dereference needs a text that parses as a date.
    state.lastPlayed = *parseIsoDateTime(QStringLiteral("2025-04-01T09:30:00.123456"));
    state.actionsRemainingToday = 2;
    // Both counts have to be equal here. The remaining count is never written and is read back
    // from the day-start count, so 3 and 4 would return as 4 and 4, no longer the state that was
    // written.
    state.locationSelectionsRemainingToday = 4;
    state.locationSelectionsAtDayStart = 4;
    state.eventLastExecutedDay.insert(QStringLiteral("ren_walk"), 11);
    state.enabledModIds = {QStringLiteral("ren_mod"), QStringLiteral("base")};
    state.currentBgmSource = BgmSource::character;
    state.currentBgm = QStringLiteral("bgm/ren_theme.mp3");
    return state;
}

// The required keys of a stored state and nothing more.
Json minimalState()
{
    // Keys that have a default stay out of this text; adding one would hide its default from the
    // tests that read this state unchanged.
    return object(R"({"current_day": 1, "day_of_week": "monday", "current_time": "morning",)"
                  R"( "season": "spring", "current_location": "school",)"
                  R"( "player": {"family_name": "A", "given_name": "B", "gender": "male"},)"
                  R"( "characters": {}, "flags": [], "variables": {}, "completed_events": [],)"
                  R"( "last_played": "2025-04-01T09:30:00.000"})");
}

// Merges at the top level only: a key in extra replaces the whole value, so a "player" given here
// must bring all of its own required keys. A null is stored as null rather than removing the key,
// which the reader treats as missing.
Json minimalStateWith(const char* extra)
{
    Json state = minimalState();
    // The object needs a name because items() only refers to it; looping over the items of a
    // temporary would read a destroyed object.
    const Json changes = object(extra);
    for (const auto& [key, value] : changes.items())
        state[key] = value;
    return state;
}

// The tree goes from toJson to fromJson directly, without being written and parsed as text in
// between. The text serves only for the second comparison.
TEST(GameState, ReadsBackWhatItWrites)
{
    const GameState state = playedState();
    const Json written = state.toJson();
    const GameState read = GameState::fromJson(written);
    EXPECT_EQ(read, state);
    // Equality compares 3 and 3.0 alike; the text does not.
    EXPECT_EQ(json::write(read.toJson()), json::write(written));
}

TEST(GameState, WritesItsKeysInOrderAndNeverTheSelectionsLeft)
{
    GameState state = playedState();
    // Sets the remaining count apart from the day-start count of 4, so that the checks below can
    // tell which of the two was stored.
    state.locationSelectionsRemainingToday = 1;
    const Json written = state.toJson();
    QStringList keys;
    for (const auto& [key, value] : written.items())
        keys.append(QString::fromStdString(key));
    // The list comparison covers order as well as content, so a key added to toJson has to be
    // added here in its place. The key "current_bgm" is present only because the played state has
    // music.
    EXPECT_EQ(keys, (QStringList{"current_day", "day_of_week", "current_time", "season",
                                 "current_location", "player", "characters", "flags", "variables",
                                 "completed_events", "last_played", "actions_remaining_today",
                                 "location_selections_at_day_start", "event_last_executed_day",
                                 "enabled_mod_ids", "current_bgm_source", "current_bgm"}));
    EXPECT_EQ(written["location_selections_at_day_start"], 4);
    EXPECT_EQ(written["last_played"], "2025-04-01T09:30:00.123456");

    // A mid-day save comes back with the selections its day began with.
    const GameState read = GameState::fromJson(written);
    EXPECT_EQ(read.locationSelectionsRemainingToday, 4);
    EXPECT_EQ(read.locationSelectionsAtDayStart, 4);
}

// The day-start key wins, the legacy key comes next and 3 is the last resort. In the third case
// the day-start key is null, which counts as absent, so the legacy 2 is taken. Whichever source is
// used fills both counts.
TEST(GameState, TakesSelectionsFromTheDayStartThenTheLegacyKey)
{
    const struct {
        const char* extra;
        std::int64_t expected;
    } cases[] = {
        {R"({"location_selections_at_day_start": 4, "location_selections_remaining_today": 1})", 4},
        {R"({"location_selections_remaining_today": 2})", 2},
        {R"({"location_selections_at_day_start": null, "location_selections_remaining_today": 2})",
         2},
        {"{}", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        const GameState state = GameState::fromJson(minimalStateWith(c.extra));
        EXPECT_EQ(state.locationSelectionsAtDayStart, c.expected);
        EXPECT_EQ(state.locationSelectionsRemainingToday, c.expected);
        // The legacy key is only read: saving a state loaded from it moves the value to the
        // day-start key.
        EXPECT_FALSE(state.toJson().contains("location_selections_remaining_today"));
    }
}

TEST(GameState, GivesDefaultsForOptionalKeys)
{
    const GameState state = GameState::fromJson(minimalState());
    EXPECT_EQ(state.actionsRemainingToday, 5);
    EXPECT_TRUE(state.eventLastExecutedDay.isEmpty());
    EXPECT_TRUE(state.enabledModIds.isEmpty());
    EXPECT_EQ(state.currentBgmSource, BgmSource::none);
    EXPECT_EQ(state.currentBgm, std::nullopt);
    // Without music the key is left out altogether, unlike the ending of a character, which is
    // written as null.
    EXPECT_FALSE(state.toJson().contains("current_bgm"));
}

TEST(GameState, HoldsARepeatedFlagOrModOnce)
{
    const GameState state = GameState::fromJson(
        minimalStateWith(R"({"flags": ["a", "a", "b"], "enabled_mod_ids": ["m", "n", "m"]})"));
    // The first occurrence sets the place and later ones are dropped: "m", "n", "m" becomes "m",
    // "n". The written lists below must show the same, so repeats do not come back on saving.
    EXPECT_EQ(state.flags.values(), (QStringList{"a", "b"}));
    const Json written = state.toJson();
    EXPECT_EQ(json::write(written["flags"]), QByteArray(R"(["a","b"])"));
    EXPECT_EQ(json::write(written["enabled_mod_ids"]), QByteArray(R"(["m","n"])"));
}

TEST(GameState, RejectsMalformedStates)
{
    // Each row spoils one top-level key of an otherwise valid state, so the failure can be put
    // down to that key. Whole numbers stored as reals, such as 1.0, are refused like any other
    // real, and names must match in case: "Monday" is not "monday".
    const struct {
        const char* name;
        // Has to be valid JSON with an object at its root. The merge runs inside EXPECT_THROW, and
        // a FormatException from parsing this text would satisfy the check without reaching
        // GameState.
        const char* extra;
    } cases[] = {
        {"day missing", R"({"current_day": null})"},
        {"day real", R"({"current_day": 1.0})"},
        {"weekday unknown", R"({"day_of_week": "Monday"})"},
        {"time unknown", R"({"current_time": "noon"})"},
        {"player missing", R"({"player": null})"},
        {"player without gender", R"({"player": {"family_name": "A", "given_name": "B"}})"},
        {"character not an object", R"({"characters": {"ren": []}})"},
        {"character stat real",
         R"({"characters": {"ren": {"character_id": "ren", "stats": {"a": 1.5},)"
         R"( "relationship": "friend", "completed_events": []}}})"},
        {"character relationship unknown",
         R"({"characters": {"ren": {"character_id": "ren", "stats": {},)"
         R"( "relationship": "best_friend", "completed_events": []}}})"},
        {"flags an object", R"({"flags": {"a": true}})"},
        {"flag not a text", R"({"flags": ["a", 1]})"},
        {"variables a list", R"({"variables": []})"},
        {"date unreadable", R"({"last_played": "yesterday"})"},
        {"date impossible", R"({"last_played": "2025-02-30T10:00:00.000"})"},
        {"actions real", R"({"actions_remaining_today": 5.0})"},
        {"selections text", R"({"location_selections_at_day_start": "3"})"},
        {"legacy selections real", R"({"location_selections_remaining_today": 2.0})"},
        {"cooldown day real", R"({"event_last_executed_day": {"ren_walk": 3.0}})"},
        {"music source unknown", R"({"current_bgm_source": "radio"})"},
        {"music not a text", R"({"current_bgm": 1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(GameState::fromJson(minimalStateWith(c.extra)), FormatException);
    }
}

TEST(GameState, StartsANewGameWithTheFixedFirstDayBudgets)
{
    Player player;
    player.familyName = QStringLiteral("A");
    player.givenName = QStringLiteral("B");
    // The new state takes its time from the clock, so the test brackets the call with two readings
    // instead of expecting a fixed value.
    const auto before = std::chrono::system_clock::now();
    const GameState state = GameState::initial({QStringLiteral("base")}, QStringLiteral("my_room"),
                                               player, Season::winter, DayOfWeek::wednesday);
    const auto after = std::chrono::system_clock::now();

    EXPECT_EQ(state.currentDay, 1);
    EXPECT_EQ(state.dayOfWeek, DayOfWeek::wednesday);
    // A new game opens in the phase after a day change, not in the morning.
    EXPECT_EQ(state.currentTime, TimeOfDay::afterDayChange);
    EXPECT_EQ(state.season, Season::winter);
    EXPECT_EQ(state.currentLocation, "my_room");
    EXPECT_EQ(state.player, player);
    EXPECT_EQ(state.enabledModIds, OrderedSet<QString>{QStringLiteral("base")});
    EXPECT_TRUE(state.characters.isEmpty() && state.flags.isEmpty() && state.variables.isEmpty() &&
                state.completedEvents.isEmpty() && state.eventLastExecutedDay.isEmpty());
    EXPECT_EQ(state.actionsRemainingToday, 5);
    EXPECT_EQ(state.locationSelectionsRemainingToday, 3);
    EXPECT_EQ(state.locationSelectionsAtDayStart, 3);
    EXPECT_EQ(state.currentBgmSource, BgmSource::none);
    EXPECT_EQ(state.currentBgm, std::nullopt);
    // The state holds microseconds while the system clock may be finer. A start at .123456789 s
    // could be stored as .123456, which is earlier than the raw reading; rounding the lower bound
    // down and the upper one up prevents a false failure.
    EXPECT_GE(state.lastPlayed, std::chrono::floor<std::chrono::microseconds>(before));
    EXPECT_LE(state.lastPlayed, std::chrono::ceil<std::chrono::microseconds>(after));
}

TEST(GameState, CopyWithReplacesOnlyWhatIsGiven)
{
    const GameState state = playedState();
    OrderedSet<QString> flags = state.flags;
    flags.insert(QStringLiteral("confessed"));

    // Designated initializers must follow the declaration order of the members, so a new change
    // has to be put in its proper place in the list.
    const GameState changed = state.copyWith({.currentDay = 13,
                                              .currentTime = TimeOfDay::morning,
                                              .flags = flags,
                                              .currentBgmSource = BgmSource::event,
                                              .currentBgm = QStringLiteral("bgm/rain.mp3")});
    EXPECT_EQ(changed.currentDay, 13);
    EXPECT_EQ(changed.currentTime, TimeOfDay::morning);
    EXPECT_EQ(changed.flags, flags);
    EXPECT_EQ(changed.currentBgm, "bgm/rain.mp3");
    EXPECT_EQ(state.flags.size(), 2) << "the earlier state keeps its own flags";

    // Putting back the changed fields gives the original: nothing else moved.
    EXPECT_EQ(changed.copyWith({.currentDay = 12,
                                .currentTime = TimeOfDay::evening,
                                .flags = state.flags,
                                .currentBgmSource = BgmSource::character,
                                .currentBgm = state.currentBgm}),
              state);
    // None keeps the music: it cannot be cleared.
    EXPECT_EQ(changed.copyWith({.currentBgm = std::nullopt}).currentBgm, "bgm/rain.mp3");
    // An empty set of changes gives an equal state.
    EXPECT_EQ(state.copyWith({}), state);
}

TEST(GameState, IsSchoolTimeOnlyAtAConfiguredSchoolTimeOfASchoolDay)
{
    DayOfWeekConfig monday;
    monday.dayOfWeek = DayOfWeek::monday;
    monday.isSchoolDay = true;
    // The school-day mark keeps its default, which the cases below expect to be false; the evening
    // entry does the same for school time.
    DayOfWeekConfig saturday;
    saturday.dayOfWeek = DayOfWeek::saturday;
    TimeOfDayConfig morning;
    morning.timeOfDay = TimeOfDay::morning;
    morning.isSchoolTime = true;
    TimeOfDayConfig evening;
    evening.timeOfDay = TimeOfDay::evening;
    GameConfig config;
    config.dayOfWeekConfigs = {monday, saturday};
    config.timeOfDayConfigs = {morning, evening};
    // Night and Sunday have no configuration entry and simply count as no school, without an
    // exception. Saturday morning shows that both conditions are needed: the time is a school
    // time, but the day is not a school day.
    const struct {
        DayOfWeek day;
        TimeOfDay time;
        bool schoolDay;
        bool schoolTime;
    } cases[] = {
        {DayOfWeek::monday, TimeOfDay::morning, true, true},
        {DayOfWeek::monday, TimeOfDay::evening, true, false},
        {DayOfWeek::monday, TimeOfDay::night, true, false},
        {DayOfWeek::saturday, TimeOfDay::morning, false, false},
        {DayOfWeek::sunday, TimeOfDay::morning, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(enumText(c.day).toStdString() + " " + enumText(c.time).toStdString());
        const GameState state = GameState().copyWith({.dayOfWeek = c.day, .currentTime = c.time});
        EXPECT_EQ(state.isSchoolDay(config), c.schoolDay);
        EXPECT_EQ(state.isSchoolTime(config), c.schoolTime);
    }
}

TEST(Calendar, FollowsTheConfiguredTimesAndTheWeek)
{
    const auto entry = [](TimeOfDay time, TimeOfDay next) {
        TimeOfDayConfig config;
        config.timeOfDay = time;
        config.nextTimeOfDay = next;
        return config;
    };
    GameConfig config;
    // The next time is the one each entry names. Night leads to beforeDayChange because this
    // configuration says so.
    config.timeOfDayConfigs = {entry(TimeOfDay::night, TimeOfDay::beforeDayChange),
                               entry(TimeOfDay::morning, TimeOfDay::evening)};
    EXPECT_EQ(getNextTimeOfDay(TimeOfDay::night, config), TimeOfDay::beforeDayChange);
    EXPECT_EQ(getNextTimeOfDay(TimeOfDay::morning, config), TimeOfDay::evening);
    // A time without an entry is an error here, not a fallback. The catch block is there to
    // compare the message, which EXPECT_THROW alone cannot do.
    try {
        getNextTimeOfDay(TimeOfDay::dayEnd, config);
        ADD_FAILURE() << "no failure for a time without configuration";
    } catch (const VelmoriaException& e) {
        EXPECT_EQ(e.message(), "TimeOfDay config not found: TimeOfDay.dayEnd");
    }

    EXPECT_EQ(getNextDayOfWeek(DayOfWeek::monday), DayOfWeek::tuesday);
    EXPECT_EQ(getNextDayOfWeek(DayOfWeek::saturday), DayOfWeek::sunday);
    // The week wraps around from its last day to its first, and needs no configuration for it.
    EXPECT_EQ(getNextDayOfWeek(DayOfWeek::sunday), DayOfWeek::monday);
}

TEST(CharacterState, ReadsWithoutUnlockAsLockedAndWritesEveryKey)
{
    const CharacterState state = CharacterState::fromJson(
        object(R"({"character_id": "ren", "stats": {"trust": 2, "affection": 5},)"
               R"( "relationship": "acquaintance", "completed_events": []})"));
    EXPECT_FALSE(state.isUnlocked);
    // The stats keep the order of the text, "trust" before "affection", where sorting would swap
    // them. The absent ending is written as null.
    EXPECT_EQ(json::write(state.toJson()),
              QByteArray(R"({"character_id":"ren","stats":{"trust":2,"affection":5},)"
                         R"("relationship":"acquaintance","completed_events":[],)"
                         R"("current_ending":null,"is_unlocked":false})"));
}

TEST(CharacterState, CopyWithKeepsIdentityAndHistory)
{
    const CharacterState state = playedState().characters.value(QStringLiteral("ren"));
    // The given map replaces the old one as a whole: the affection of -3 is gone afterwards, not
    // merged in.
    const StatMap stats{{QStringLiteral("intimacy"), 80}};
    const CharacterState changed = state.copyWith(
        {.stats = stats, .relationship = Relationship::bestFriend, .isUnlocked = false});
    // Going from unlocked to locked proves that a given false counts as a change and is not
    // mistaken for a field left out.
    EXPECT_EQ(changed, (CharacterState{state.characterId, stats, Relationship::bestFriend,
                                       state.completedEvents, state.currentEnding, false}));
    EXPECT_EQ(changed.copyWith({}), changed);
}

TEST(CharacterState, RelationshipFollowsIntimacyAndTheSignOfAffection)
{
    using enum Relationship;
    // With the default configuration a missing intimacy, counted as 0, already gives an
    // acquaintance. Raising the threshold to 10 opens a range above zero, where 9 still means
    // dislike and 10 is enough.
    RelationshipConfig raised;
    raised.acquaintanceThreshold = 10;
    // Negative affection decides first: -1 gives dislike even at intimacy 90. Otherwise intimacy
    // picks the level, with friend from 30 and best friend from 70, and the level may fall as well
    // as rise. The current relationship matters only for dating, which stays even at affection
    // -100.
    const struct {
        const char* name;
        StatMap stats;
        Relationship current;
        Relationship expected;
        // The default lets rows leave out the configuration; only the two threshold rows name one.
        RelationshipConfig config = RelationshipConfig();
    } cases[] = {
        {"no stats", {}, friend_, acquaintance},
        {"negative affection", {{"affection", -1}, {"intimacy", 90}}, friend_, dislike},
        {"negative intimacy", {{"intimacy", -1}}, bestFriend, dislike},
        {"below acquaintance threshold", {{"intimacy", 9}}, friend_, dislike, raised},
        {"at acquaintance threshold", {{"intimacy", 10}}, dislike, acquaintance, raised},
        {"just below friend", {{"intimacy", 29}}, dislike, acquaintance},
        {"at friend", {{"intimacy", 30}}, acquaintance, friend_},
        {"just below best friend", {{"intimacy", 69}}, bestFriend, friend_},
        {"at best friend", {{"intimacy", 70}}, friend_, bestFriend},
        {"other stats play no part", {{"trust", -50}, {"intimacy", 30}}, dislike, friend_},
        {"dating stays", {{"affection", -100}}, dating, dating},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CharacterState::calculateRelationship(c.stats, c.config, c.current), c.expected);
    }
}

TEST(Player, ReadsDefaultsAndWritesEveryKey)
{
    const Player player = Player::fromJson(
        object(R"({"family_name": "山田", "given_name": "太郎", "gender": "male"})"));
    EXPECT_EQ(json::write(player.toJson()),
              QByteArray(R"({"id":"player","family_name":"山田","given_name":"太郎",)"
                         R"("nickname":null,"gender":"male","age":17,"grade_ja":"高校2年生",)"
                         R"("grade_en":"High School 2nd Year","display_name_format":"given"})"));
    // The null nickname written above must be accepted on reading too.
    EXPECT_EQ(Player::fromJson(player.toJson()), player);
}

TEST(Player, OrdersTheFullNameByLanguage)
{
    // The members left out keep their defaults. The nickname is set to show that it does not enter
    // the full name.
    const Player player{QStringLiteral("player"), QStringLiteral("Yamada"), QStringLiteral("Taro"),
                        QStringLiteral("Taro-kun")};
    EXPECT_EQ(player.getFullName(QStringLiteral("ja")), "Yamada Taro");
    EXPECT_EQ(player.getFullName(QStringLiteral("en")), "Taro Yamada");
    // A language without a rule of its own falls back to given name first, as in English.
    EXPECT_EQ(player.getFullName(QStringLiteral("fr")), "Taro Yamada");
}

} // namespace
} // namespace velmoria
