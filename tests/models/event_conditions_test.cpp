/*
 * Tests sets of conditions on the game state: how they are read from JSON, written back in a fixed
 * order and evaluated. Single comparisons on integers and on JSON variables come first, then the
 * whole set. For evaluation, JSON text goes through fromJson, and isSatisfied weighs the result
 * against a fresh sampleState() together with the stats, character and language passed as
 * arguments. The expected results rest on the values in that sample state, so changing one there
 * can flip rows in several tests.
 */
#include "helpers/qt_printing.h"
#include "models/event_conditions.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmoria {
namespace {

Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

// Thursday afternoon of day 4 in summer, at the library, with a male protagonist.
GameState sampleState()
{
    // The values sit where the tables need them: affection 40 separates >= 40 from > 40, and the
    // score is the integer 10, which rows compare with the reals 9.5 and 10.0. The character mio,
    // the flags kissed and quarrel, the MOD winter_pack and the variables gift and date_day must
    // stay absent, since rows count on missing them.
    GameState state;
    state.currentDay = 4;
    state.dayOfWeek = DayOfWeek::thursday;
    state.currentTime = TimeOfDay::afternoon;
    state.season = Season::summer;
    state.currentLocation = QStringLiteral("library");
    state.player.familyName = QStringLiteral("Aoyama");
    state.player.givenName = QStringLiteral("Kei");
    state.player.gender = Gender::male;
    // Filled by position, so the order of the fields matters. hana and ren differ in the last one,
    // and the rows on other characters expect hana to count as unlocked and ren as locked.
    state.characters.insert(QStringLiteral("hana"), {QStringLiteral("hana"),
                                                     {{QStringLiteral("affection"), 40}},
                                                     Relationship::friend_,
                                                     {},
                                                     std::nullopt,
                                                     true});
    state.characters.insert(
        QStringLiteral("ren"),
        {QStringLiteral("ren"), {}, Relationship::acquaintance, {}, std::nullopt, false});
    state.flags = {QStringLiteral("met_hana")};
    state.variables.insert(QStringLiteral("score"), Json(10));
    state.enabledModIds = {QStringLiteral("base"), QStringLiteral("summer_pack")};
    return state;
}

// Equals hana's stats in sampleState(), but isSatisfied receives stats as a separate argument;
// keep the two in step.
const StatMap hanaStats{{QStringLiteral("affection"), 40}};

TEST(IntCondition, ComparesTheNumberOnTheLeft)
{
    // The tested number stands on the left and the condition's value on the right, so the row >,
    // 3, 4 means 4 > 3. An operator outside the six does not hold even for equal numbers: =, eq
    // and a padded == give false.
    const struct {
        const char* op;
        std::int64_t value;
        std::int64_t number;
        bool expected;
    } cases[] = {
        {"==", 3, 3, true},   {"==", 3, 4, false}, {"!=", 3, 4, true},  {"!=", 3, 3, false},
        {">", 3, 4, true},    {">", 3, 3, false},  {"<", 3, 2, true},   {"<", 3, 3, false},
        {">=", 3, 3, true},   {">=", 3, 2, false}, {"<=", 3, 3, true},  {"<=", 3, 4, false},
        {">=", -5, -5, true}, {"=", 3, 3, false},  {"=>", 3, 4, false}, {"eq", 3, 3, false},
        {" ==", 3, 3, false}, {"", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.op + " " + std::to_string(c.value));
        // The extra parentheses keep the comma inside the braces from splitting the macro
        // argument.
        EXPECT_EQ((IntCondition{QString::fromUtf8(c.op), c.value}.evaluate(c.number)), c.expected);
    }
}

// Numbers compare by value across integer and real, so 7 equals 7.0, but a boolean is no number
// and the text "7" does not equal 7. Ordering needs two numbers; "1" and "2" as texts give false.
// Lists and objects do not count as equal even with the same content, which makes != true for two
// like lists. Null and absent mean the same on both sides.
TEST(VariableCondition, ComparesLikeValuesOnly)
{
    // "value" and "variable" are JSON texts; nullptr stands for an absent key or variable.
    const struct {
        const char* op;
        const char* value;
        const char* variable;
        bool expected;
    } cases[] = {
        {"exists", nullptr, "0", true},
        {"exists", nullptr, "false", true},
        {"exists", nullptr, nullptr, false},
        {"exists", nullptr, "null", false},
        {"not_exists", nullptr, nullptr, true},
        {"not_exists", nullptr, "null", true},
        {"not_exists", nullptr, "\"\"", false},
        {"==", "7", "7", true},
        {"==", "7", "7.0", true},
        {"==", "7.0", "7", true},
        {"==", "7", "7.5", false},
        {"==", "7", "\"7\"", false},
        {"==", "\"a\"", "\"a\"", true},
        {"==", "\"a\"", "\"A\"", false},
        {"==", "true", "true", true},
        {"==", "true", "1", false},
        {"==", "false", "0", false},
        {"==", "[1, 2]", "[1, 2]", false},
        {"==", "{\"a\": 1}", "{\"a\": 1}", false},
        {"==", nullptr, nullptr, true},
        {"==", nullptr, "null", true},
        {"==", "null", nullptr, true},
        {"==", nullptr, "0", false},
        {"==", "0", nullptr, false},
        {"!=", "[1, 2]", "[1, 2]", true},
        {"!=", "7", "7.0", false},
        {"!=", "7", nullptr, true},
        {"!=", nullptr, nullptr, false},
        {">", "5", "5.5", true},
        {">", "5", "5", false},
        {">", "5", "\"10\"", false},
        {">", "\"1\"", "\"2\"", false},
        {">", "0", "true", false},
        {">", "5", nullptr, false},
        {"<", "5.5", "5", true},
        {"<", "5", "[1]", false},
        {">=", "5", "5.0", true},
        {">=", "-1", "-2", false},
        {"<=", "2.5", "2", true},
        {"<=", "2", "3", false},
        {"contains", "\"a\"", "\"abc\"", false},
        {"=>", "1", "2", false},
        {"EXISTS", nullptr, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable ? c.variable : "(absent)") + " " + c.op + " " +
                     (c.value ? c.value : "(none)"));
        Json condition = Json::object();
        // The operator is required, but a null pointer for the value leaves that key out entirely,
        // while the text null stores a JSON null, so both ways of having no value are tested.
        condition["operator"] = c.op;
        if (c.value)
            condition["value"] = json::parse(QByteArray(c.value));
        // The empty Json is only a filler for the absent case: evaluate then receives a null
        // pointer, whereas a variable that holds null is passed by address.
        const Json variable = c.variable ? json::parse(QByteArray(c.variable)) : Json();
        EXPECT_EQ(VariableCondition::fromJson(condition).evaluate(c.variable ? &variable : nullptr),
                  c.expected);
    }
}

TEST(EventConditions, ReadsOnlyNonEmptyKeysOfTheRightShape)
{
    // A key whose container has the wrong shape is treated as not set rather than refused, and so
    // is an empty list or map, so both write back as {}. Two keys differ: a relationship given as
    // one text becomes a list of one, and day_equals_variable stays even when its text is empty. A
    // variable condition with a null value is written without that key.
    const struct {
        const char* name;
        const char* input;
        const char* written;
    } cases[] = {
        {"nothing", "{}", "{}"},
        {"every list empty",
         R"({"day": [], "time": [], "locations": [], "seasons": [], "stats": {},)"
         R"( "required_flags": [], "forbidden_flags": [], "other_characters_enabled": [],)"
         R"( "player_gender": [], "language": [], "day_of_week": [], "required_mods": [],)"
         R"( "required_relationship": [], "variables": {}})",
         "{}"},
        {"nulls", R"({"time": null, "stats": null, "day_equals_variable": null})", "{}"},
        {"a text where a list belongs", R"({"time": "morning", "required_flags": "a"})", "{}"},
        {"numbers and objects where lists belong",
         R"({"seasons": 1, "locations": {"a": 1}, "day": {"operator": ">", "value": 1}})", "{}"},
        {"a list where a map belongs", R"({"stats": [{"operator": ">", "value": 1}]})", "{}"},
        {"relationship as one text", R"({"required_relationship": "friend"})",
         R"({"required_relationship":["friend"]})"},
        {"relationship as a number", R"({"required_relationship": 3})", "{}"},
        {"day variable kept even empty", R"({"day_equals_variable": ""})",
         R"({"day_equals_variable":""})"},
        {"day variable not a text", R"({"day_equals_variable": 7})", "{}"},
        {"variable condition without value",
         R"({"variables": {"met": {"operator": "==", "value": null}}})",
         R"({"variables":{"met":{"operator":"=="}}})"},
        {"map entries keep file order",
         R"({"stats": {"trust": {"operator": ">", "value": 1}, "affection": {"operator": "<", "value": 2}}})",
         R"({"stats":{"trust":{"operator":">","value":1},"affection":{"operator":"<","value":2}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(json::write(EventConditions::fromJson(object(c.input)).toJson()),
                  QByteArray(c.written));
    }
}

// The input starts with stats and ends with a key that is not a condition; the output must start
// with day and leave that key out. The value of the gift condition is an object, which must
// survive unchanged although == does not hold for objects.
TEST(EventConditions, WritesEveryConditionInItsFixedOrder)
{
    // Keys given in reading order; they come back in writing order.
    const EventConditions conditions = EventConditions::fromJson(object(
        R"({"stats": {"affection": {"operator": ">=", "value": 10}},)"
        R"( "required_flags": ["met"], "forbidden_flags": ["quarrel"], "time": ["morning", "night"],)"
        R"( "locations": ["my_room", "park"], "seasons": ["spring"], "other_characters_enabled": ["ren"],)"
        R"( "player_gender": ["female"], "language": ["en"], "day_of_week": ["sunday"],)"
        R"( "day": [{"operator": ">", "value": 2}], "required_mods": ["base"],)"
        R"( "required_relationship": ["friend", "bestFriend"], "day_equals_variable": "date_day",)"
        R"( "variables": {"gift": {"operator": "==", "value": {"kind": "flower"}}}, "unknown": 1})"));
    EXPECT_EQ(conditions.time, (QList<TimeOfDay>{TimeOfDay::morning, TimeOfDay::night}));
    EXPECT_EQ(conditions.requiredRelationship,
              (QList<Relationship>{Relationship::friend_, Relationship::bestFriend}));
    EXPECT_EQ(json::write(conditions.toJson()),
              QByteArray(R"({"day":[{"operator":">","value":2}],"time":["morning","night"],)"
                         R"("locations":["my_room","park"],"seasons":["spring"],)"
                         R"("stats":{"affection":{"operator":">=","value":10}},)"
                         R"("required_flags":["met"],"forbidden_flags":["quarrel"],)"
                         R"("other_characters_enabled":["ren"],"player_gender":["female"],)"
                         R"("language":["en"],"day_of_week":["sunday"],"required_mods":["base"],)"
                         R"("required_relationship":["friend","bestFriend"],)"
                         R"("day_equals_variable":"date_day",)"
                         R"("variables":{"gift":{"operator":"==","value":{"kind":"flower"}}}})"));
    // Reading the written form back must give equal conditions, so no key may be lost or changed
    // between toJson and fromJson.
    EXPECT_EQ(EventConditions::fromJson(conditions.toJson()), conditions);
}

TEST(EventConditions, WritesNoEmptyRelationshipList)
{
    EventConditions conditions;
    // Sets the empty list directly, so that the result depends on toJson alone and not on what
    // fromJson does with an empty list.
    conditions.requiredRelationship = QList<Relationship>();
    EXPECT_EQ(json::write(conditions.toJson()), QByteArray("{}"));
}

TEST(EventConditions, RejectsAWrongElementOfACountedKey)
{
    // Here a key has a shape that is read, but its content is wrong, which must fail the whole
    // read: ["morning", "Morning"] does not become a list of one. Dropping a bad entry silently
    // would change when the conditions hold. Day values must be integers, so 3.0 is refused
    // although a variable condition accepts 9.5.
    const struct {
        const char* name;
        const char* input;
    } cases[] = {
        {"time in another case", R"({"time": ["morning", "Morning"]})"},
        {"time in snake_case", R"({"time": ["early_morning"]})"},
        {"season as a number", R"({"seasons": [1]})"},
        {"location as a number", R"({"locations": ["park", 1]})"},
        {"flag as null", R"({"required_flags": [null]})"},
        {"gender unknown", R"({"player_gender": ["Male"]})"},
        {"weekday unknown", R"({"day_of_week": ["mon"]})"},
        {"relationship text unknown", R"({"required_relationship": "best_friend"})"},
        {"relationship list element unknown", R"({"required_relationship": ["friend", "lover"]})"},
        {"day element a text", R"({"day": [">= 3"]})"},
        {"day value real", R"({"day": [{"operator": ">=", "value": 3.0}]})"},
        {"day value text", R"({"day": [{"operator": ">=", "value": "3"}]})"},
        {"day without operator", R"({"day": [{"value": 3}]})"},
        {"stat entry not an object", R"({"stats": {"affection": 10}})"},
        {"stat without value", R"({"stats": {"affection": {"operator": ">"}}})"},
        {"variable entry not an object", R"({"variables": {"met": true}})"},
        {"variable operator not a text", R"({"variables": {"met": {"operator": 1}}})"},
        {"variable without operator", R"({"variables": {"met": {"value": 1}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(EventConditions::fromJson(object(c.input)), FormatException);
    }
}

TEST(EventConditions, HoldsOnlyWhenEverySetConditionHolds)
{
    // With nothing set the result is true. Lists of times, seasons, weekdays, locations, genders
    // and relationships need one match, while required_flags, other_characters_enabled and
    // required_mods need every entry and forbidden_flags allows none. Different keys must all hold
    // together: day == 1 fails on day 4 although time and season match.
    const struct {
        const char* name;
        const char* conditions;
        bool expected;
        // Left out by rows that use the sample state as it is; an empty function tests as false
        // below.
        std::function<void(GameState&)> adjust = {};
    } cases[] = {
        {"nothing set", "{}", true},
        {"a text where the time list belongs", R"({"time": "morning"})", true},
        {"time listed", R"({"time": ["morning", "afternoon"]})", true},
        {"time not listed", R"({"time": ["morning"]})", false},
        {"season listed", R"({"seasons": ["summer"]})", true},
        {"season not listed", R"({"seasons": ["winter", "spring"]})", false},
        {"weekday listed", R"({"day_of_week": ["thursday"]})", true},
        {"weekday not listed", R"({"day_of_week": ["saturday", "sunday"]})", false},
        {"location listed", R"({"locations": ["park", "library"]})", true},
        {"location not listed", R"({"locations": ["park"]})", false},
        {"stat holds", R"({"stats": {"affection": {"operator": ">=", "value": 40}}})", true},
        {"stat fails", R"({"stats": {"affection": {"operator": ">", "value": 40}}})", false},
        {"every required flag set", R"({"required_flags": ["met_hana"]})", true},
        {"a required flag missing", R"({"required_flags": ["met_hana", "kissed"]})", false},
        {"no forbidden flag set", R"({"forbidden_flags": ["quarrel"]})", true},
        {"a forbidden flag set", R"({"forbidden_flags": ["quarrel", "met_hana"]})", false},
        {"other character unlocked", R"({"other_characters_enabled": ["hana"]})", true},
        {"other character locked", R"({"other_characters_enabled": ["hana", "ren"]})", false},
        {"other character absent", R"({"other_characters_enabled": ["mio"]})", false},
        {"protagonist gender listed", R"({"player_gender": ["male"]})", true},
        {"protagonist gender not listed", R"({"player_gender": ["female", "other"]})", false},
        {"every MOD enabled", R"({"required_mods": ["summer_pack", "base"]})", true},
        {"a MOD not enabled", R"({"required_mods": ["base", "winter_pack"]})", false},
        {"relationship listed", R"({"required_relationship": "friend"})", true},
        {"relationship not listed", R"({"required_relationship": ["dating"]})", false},
        {"variable holds", R"({"variables": {"score": {"operator": ">", "value": 9.5}}})", true},
        {"variable fails", R"({"variables": {"score": {"operator": "<", "value": 10}}})", false},
        {"absent variable with == and no value", R"({"variables": {"gift": {"operator": "=="}}})",
         true},
        {"absent variable does not exist", R"({"variables": {"gift": {"operator": "exists"}}})",
         false},
        {"null variable does not exist", R"({"variables": {"gift": {"operator": "exists"}}})",
         false, [](GameState& s) { s.variables.insert(QStringLiteral("gift"), Json()); }},
        {"one failing condition among holding ones",
         R"({"day": [{"operator": "==", "value": 1}], "time": ["afternoon"], "seasons": ["summer"]})",
         false},
        {"all of many conditions hold",
         R"({"day": [{"operator": "==", "value": 4}], "time": ["afternoon"], "seasons": ["summer"],)"
         R"( "required_flags": ["met_hana"], "required_relationship": ["friend"],)"
         R"( "variables": {"score": {"operator": "==", "value": 10.0}}})",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so that a change made by adjust cannot reach the next one.
        GameState state = sampleState();
        if (c.adjust)
            c.adjust(state);
        // hana is the character whose relationship is tested. No language code is passed, since
        // the language has its own table below.
        EXPECT_EQ(EventConditions::fromJson(object(c.conditions))
                      .isSatisfied(state, hanaStats, QStringLiteral("hana"), std::nullopt),
                  c.expected);
    }
}

TEST(EventConditions, CountsAMissingStatAsZero)
{
    // The empty map is passed although hana has affection 40 in the sample state, so the argument
    // alone decides: a fallback to the state would make > 0 hold.
    const auto holds = [](const char* conditions) {
        return EventConditions::fromJson(object(conditions))
            .isSatisfied(sampleState(), StatMap(), QStringLiteral("hana"), std::nullopt);
    };
    // Together the two checks leave exactly zero: >= 0 rules out a smaller value and > 0 a larger
    // one.
    EXPECT_TRUE(holds(R"({"stats": {"affection": {"operator": ">=", "value": 0}}})"));
    EXPECT_FALSE(holds(R"({"stats": {"affection": {"operator": ">", "value": 0}}})"));
}

TEST(EventConditions, TestsTheLanguageOnlyWhenACodeIsGiven)
{
    // Without a code the condition counts as met, even though a language is listed. With one the
    // match is exact, so en_US does not fall back to en.
    const struct {
        std::optional<QString> code;
        bool expected;
    } cases[] = {
        {std::nullopt, true},
        {QStringLiteral("en"), true},
        {QStringLiteral("ja"), false},
        {QStringLiteral("en_US"), false},
    };
    const EventConditions conditions = EventConditions::fromJson(object(R"({"language": ["en"]})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(conditions.isSatisfied(sampleState(), hanaStats, QStringLiteral("hana"), c.code),
                  c.expected);
    }
}

TEST(EventConditions, TestsTheRelationshipOfTheGivenCharacterOnly)
{
    // hana is a friend and ren an acquaintance, while mio is not in the state. Having no character
    // makes the condition fail, unlike a missing language code, which lets it pass.
    const struct {
        std::optional<QString> characterId;
        bool expected;
    } cases[] = {
        {QStringLiteral("hana"), true},
        {QStringLiteral("ren"), false},
        {QStringLiteral("mio"), false},
        {std::nullopt, false},
    };
    const EventConditions conditions =
        EventConditions::fromJson(object(R"({"required_relationship": ["friend", "dating"]})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characterId.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(conditions.isSatisfied(sampleState(), hanaStats, c.characterId, std::nullopt),
                  c.expected);
    }
}

TEST(EventConditions, DayRangeHoldsOnItsDaysOnly)
{
    // The entries of day must hold together: day 2 meets <= 5 but not >= 3. If either one were
    // enough, all seven days would pass.
    const EventConditions conditions = EventConditions::fromJson(
        object(R"({"day": [{"operator": ">=", "value": 3}, {"operator": "<=", "value": 5}]})"));
    for (std::int64_t day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        GameState state = sampleState();
        state.currentDay = day;
        EXPECT_EQ(conditions.isSatisfied(state, hanaStats, std::nullopt, std::nullopt),
                  day >= 3 && day <= 5);
    }
}

TEST(EventConditions, ResolvesMyRoomOnBothSidesByGender)
{
    // my_room stands for a room chosen by gender: my_room_male for male, my_room_female for
    // female, other and unspecified. Both the listed and the current location are resolved before
    // comparing. Listed my_room_male with a current my_room and a female protagonist compares
    // my_room_male with my_room_female and fails; for a male protagonist both sides are
    // my_room_male and it holds.
    const struct {
        const char* listed;
        const char* current;
        Gender gender;
        bool expected;
    } cases[] = {
        {"my_room", "my_room", Gender::male, true},
        {"my_room", "my_room", Gender::female, true},
        {"my_room", "my_room", Gender::other, true},
        {"my_room", "my_room", Gender::unspecified, true},
        {"my_room", "my_room_male", Gender::male, true},
        {"my_room", "my_room_male", Gender::female, false},
        {"my_room", "my_room_female", Gender::female, true},
        {"my_room", "my_room_female", Gender::other, true},
        {"my_room", "my_room_female", Gender::unspecified, true},
        {"my_room", "my_room_female", Gender::male, false},
        {"my_room_male", "my_room", Gender::male, true},
        {"my_room_male", "my_room", Gender::female, false},
        {"my_room_female", "my_room", Gender::female, true},
        {"my_room_female", "my_room", Gender::unspecified, true},
        {"my_room_female", "my_room", Gender::male, false},
        {"my_room", "park", Gender::male, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.listed) + " at " + c.current + " for " +
                     enumText(c.gender).toStdString());
        // fromJson sees only the name as written; resolving has to wait for isSatisfied, where the
        // state supplies the gender.
        Json list = Json::object();
        list["locations"] = Json::array({c.listed});
        GameState state = sampleState();
        state.currentLocation = QString::fromUtf8(c.current);
        state.player.gender = c.gender;
        EXPECT_EQ(EventConditions::fromJson(list).isSatisfied(state, hanaStats, std::nullopt,
                                                              std::nullopt),
                  c.expected);
    }
}

TEST(EventConditions, DayFromVariableNeedsAWholeNumberEqualToTheDay)
{
    // The variable must be a number without a fraction. 7.0 counts as 7, but 7.5 on day 7 fails,
    // which it would not if the fraction were cut before comparing. A text is not converted, and a
    // null or absent variable makes the condition fail instead of being ignored.
    const struct {
        const char* name;
        const char* variable;
        std::int64_t day;
        bool expected;
    } cases[] = {
        {"integer on its day", "7", 7, true},
        {"integer on another day", "7", 8, false},
        {"real of the same value", "7.0", 7, true},
        {"real of another value", "7.0", 8, false},
        {"fractional real", "7.5", 7, false},
        {"text of the same digits", "\"7\"", 7, false},
        {"null", "null", 7, false},
        {"absent", nullptr, 7, false},
    };
    const EventConditions conditions =
        EventConditions::fromJson(object(R"({"day_equals_variable": "date_day"})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state = sampleState();
        state.currentDay = c.day;
        // sampleState() has no date_day, so skipping the insert gives the absent case, distinct
        // from the row that stores null.
        if (c.variable)
            state.variables.insert(QStringLiteral("date_day"), json::parse(QByteArray(c.variable)));
        EXPECT_EQ(conditions.isSatisfied(state, hanaStats, std::nullopt, std::nullopt), c.expected);
    }
}

} // namespace
} // namespace velmoria
