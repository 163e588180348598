/*
 * Checks that enum values and their names convert both ways and that JSON carries the exact name.
 * A template helper walks the value table of an enum against a literal list of names, so the lists
 * here act as the record of what files hold. The later tests cover JSON reading with its error
 * messages, JSON writing, and a lenient lookup for character positions that falls back to a
 * default.
 */
#include "helpers/qt_printing.h"
#include "models/enums.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velmoria {
namespace {

// The names are what files hold, so each is checked against its value and the table order
// against the declaration order (the order name lookup walks).
template<NamedEnum E>
void expectNamesInOrder(const char* typeName, const std::vector<const char*>& names)
{
    SCOPED_TRACE(typeName);
    const std::vector<E> values = enumValues<E>();
    // Ends this helper before names[i] could run past a shorter list; the other enums are still
    // checked, because the assertion returns from the helper alone.
    ASSERT_EQ(values.size(), names.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The enumerators must count up from 0 without gaps, so that casting index 2 of Season
        // gives autumn. Inserting one in the middle shifts the values after it and needs the same
        // insertion in the list of names.
        EXPECT_EQ(values[i], E(i)) << "out of declaration order at " << names[i];
        EXPECT_EQ(enumName(values[i]), QLatin1String(names[i]));
        // The text form carries the type, as in Season.autumn, and is not accepted back as a name
        // from JSON.
        EXPECT_EQ(enumText(values[i]), QLatin1String(typeName) + u'.' + QLatin1String(names[i]));
        EXPECT_EQ(enumFromName<E>(QString::fromLatin1(names[i])), values[i]);
    }
}

TEST(Enums, NamesTextFormsAndDeclarationOrder)
{
    expectNamesInOrder<Gender>("Gender", {"male", "female", "other", "unspecified"});
    expectNamesInOrder<Season>("Season", {"spring", "summer", "autumn", "winter"});
    expectNamesInOrder<DayOfWeek>("DayOfWeek", {"monday", "tuesday", "wednesday", "thursday",
                                                "friday", "saturday", "sunday"});
    expectNamesInOrder<TimeOfDay>("TimeOfDay",
                                  {"earlyMorning", "morning", "afternoon", "evening", "night",
                                   "dayEnd", "beforeDayChange", "afterDayChange"});
    // friend is a C++ keyword, so the enumerator is friend_ while the name in files has no
    // underscore.
    expectNamesInOrder<Relationship>("Relationship",
                                     {"dislike", "acquaintance", "friend", "bestFriend", "dating"});
    expectNamesInOrder<RelationshipType>("RelationshipType", {"romance", "friendship"});
    expectNamesInOrder<EventType>("EventType", {"story", "date", "random", "batting", "special"});
    expectNamesInOrder<SceneType>("SceneType",
                                  {"image", "dialogue", "choice", "conditional", "random",
                                   "characterShow", "characterHide", "endingTitle", "timeAdvance",
                                   "locationChange", "unlockCharacter", "end"});
    expectNamesInOrder<EndingType>("EndingType",
                                   {"bad", "normal", "good", "best", "trueEnd", "friendship"});
    expectNamesInOrder<LocationType>("LocationType", {"outdoor", "home", "school", "indoor"});
    expectNamesInOrder<NicknameType>("NicknameType", {"suffix", "casual", "intimate", "romantic"});
    expectNamesInOrder<CharacterPosition>("CharacterPosition", {"left", "center", "right"});
    expectNamesInOrder<BgmSource>("BgmSource", {"none", "location", "character", "event"});
    expectNamesInOrder<EventExecutionState>(
        "EventExecutionState", {"idle", "loading", "executing", "waiting", "completed", "error"});
    expectNamesInOrder<LogoPositionUnit>("LogoPositionUnit", {"ratio", "pixels"});
    expectNamesInOrder<LogoAlignment>(
        "LogoAlignment", {"center", "topLeft", "topRight", "bottomLeft", "bottomRight"});
}

TEST(Enums, ReadsOnlyTheExactNameFromJson)
{
    const Json object = json::parseObject(R"({"a": "earlyMorning", "b": "bestFriend"})");
    EXPECT_EQ(json::requireEnum<TimeOfDay>(object, "a"), TimeOfDay::earlyMorning);
    EXPECT_EQ(json::requireEnum<Relationship>(object, "b"), Relationship::bestFriend);

    // Near misses must fail: another case, snake_case, a leading space and the text form with its
    // type. The number is refused for its JSON type, so its message names the key v and not the
    // enum.
    const struct {
        const char* input;
        // Wraps the call so that rows can ask for different enum types, which are template
        // arguments and cannot be table data.
        std::function<void(const Json&)> read;
        const char* expectedMessagePart;
    } cases[] = {
        {R"({"v": "EarlyMorning"})", [](const Json& o) { json::requireEnum<TimeOfDay>(o, "v"); },
         "\"EarlyMorning\" is not a TimeOfDay"},
        {R"({"v": "early_morning"})", [](const Json& o) { json::requireEnum<TimeOfDay>(o, "v"); },
         "\"early_morning\" is not a TimeOfDay"},
        {R"({"v": " earlyMorning"})", [](const Json& o) { json::requireEnum<TimeOfDay>(o, "v"); },
         "\" earlyMorning\" is not a TimeOfDay"},
        {R"({"v": "best_friend"})", [](const Json& o) { json::requireEnum<Relationship>(o, "v"); },
         "\"best_friend\" is not a Relationship"},
        {R"({"v": "Relationship.friend"})",
         [](const Json& o) { json::requireEnum<Relationship>(o, "v"); },
         "\"Relationship.friend\" is not a Relationship"},
        {R"({"v": 1})", [](const Json& o) { json::requireEnum<Season>(o, "v"); },
         "\"v\" must be a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        try {
            c.read(json::parseObject(c.input));
            // Reached only when nothing was thrown; without it a row that reads successfully would
            // pass unnoticed.
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().contains(c.expectedMessagePart)) << e.message().toStdString();
        }
    }
}

TEST(Enums, WritesTheNameIntoJson)
{
    // The expected text keeps the order of insertion; sorted keys would put relationship before
    // time.
    Json object = Json::object();
    object["time"] = TimeOfDay::night;
    object["relationship"] = Relationship::friend_;
    EXPECT_EQ(json::write(object), QByteArray(R"({"time":"night","relationship":"friend"})"));
}

TEST(Enums, CharacterPositionFromTextIgnoresCaseAndFallsBackToCenter)
{
    // Unlike requireEnum this lookup ignores case and reports no error. Spaces still count, so "
    // left" is unknown and gives center, as do a null text and no text at all.
    const struct {
        std::optional<QString> text;
        CharacterPosition expected;
    } cases[] = {
        {QStringLiteral("left"), CharacterPosition::left},
        {QStringLiteral("LEFT"), CharacterPosition::left},
        {QStringLiteral("Right"), CharacterPosition::right},
        {QStringLiteral("center"), CharacterPosition::center},
        {QStringLiteral("middle"), CharacterPosition::center},
        {QStringLiteral(" left"), CharacterPosition::center},
        {QString(), CharacterPosition::center},
        {std::nullopt, CharacterPosition::center},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(characterPositionFromText(c.text), c.expected);
    }
}

} // namespace
} // namespace velmoria
