/*
 * Checks how event and ending definitions are read from JSON text, written back, turned into one
 * another and merged into a character. Most reading tests pass inline text through a small parsing
 * helper to a fromJson reader, then compare either single fields or the exact bytes of the written
 * object, so key order counts as much as values. Malformed input runs through tables whose rows
 * hold a fragment of the expected FormatException message. The merge tests start from a character
 * that already owns one event, which is how kept and replaced events are told apart. The tests
 * share no state and can run in any order.
 */
#include "helpers/qt_printing.h"
#include "models/character.h"
#include "models/event_definition.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmoria {
namespace {

// The text is taken as raw UTF-8 bytes up to the terminating zero, so Japanese literals reach the
// parser unchanged.
Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

TEST(EventDefinition, MinimalObjectTakesTheDefaults)
{
    // "title" and "description" are given on purpose: an event does not fall back on them, so all
    // four language fields below stay empty. An ending does use them.
    const EventDefinition event = EventDefinition::fromJson(
        object(R"({"id": "e1", "type": "date", "script_file": "events/e1.json",
                   "title": "ignored", "description": "ignored"})"));
    EXPECT_EQ(event.id, "e1");
    EXPECT_EQ(event.type, EventType::date);
    EXPECT_EQ(event.scriptFile, "events/e1.json");
    EXPECT_EQ(event.titleJa, "");
    EXPECT_EQ(event.titleEn, "");
    EXPECT_EQ(event.descriptionJa, "");
    EXPECT_EQ(event.descriptionEn, "");
    // A missing "required_conditions" equals default-constructed conditions, and these are written
    // as an empty object below.
    EXPECT_EQ(event.requiredConditions, EventConditions());
    EXPECT_FALSE(event.onceOnly);
    EXPECT_EQ(event.priority, 0);
    EXPECT_EQ(event.cooldownDays, 0);
    EXPECT_EQ(event.defaultBgm, std::nullopt);
    EXPECT_FALSE(event.isEndingEvent);

    // The literals join into one line without spaces, because the comparison is byte for byte.
    // Defaults are written out, except that an unset default_bgm leaves no key at all rather than
    // a null.
    EXPECT_EQ(json::write(event.toJson()),
              QByteArray(R"({"id":"e1","title_ja":"","title_en":"","description_ja":"",)"
                         R"("description_en":"","type":"date","required_conditions":{},)"
                         R"("script_file":"events/e1.json","once_only":false,"priority":0,)"
                         R"("cooldown_days":0,"is_ending_event":false})"));
}

TEST(EventDefinition, WritesEveryKeyBackInOrder)
{
    // Each optional key holds a value other than its default, so a key that is not read or not
    // written would change the text. The required_conditions object also has to come back with
    // just the one key it was given.
    const QByteArray text =
        R"({"id":"e2","title_ja":"祭り","title_en":"Festival","description_ja":"夏祭り",)"
        R"("description_en":"Summer festival","type":"special",)"
        R"("required_conditions":{"required_flags":["met"]},"script_file":"events/e2.json",)"
        R"("once_only":true,"priority":5,"cooldown_days":3,"default_bgm":"bgm/festival.ogg",)"
        R"("is_ending_event":true})";
    EXPECT_EQ(json::write(EventDefinition::fromJson(json::parseObject(text)).toJson()), text);
}

TEST(EndingDefinition, SharedTitleAndDescriptionFillBothLanguagesAndTypeDefaultsToNormal)
{
    // The language key wins over the shared one: "title_en" gives "Promise" while titleJa takes
    // "title". With no language key for the description, both languages take the shared text.
    const EndingDefinition ending = EndingDefinition::fromJson(object(
        R"({"id": "end1", "title": "約束", "description": "二人の約束", "title_en": "Promise",
            "script_file": "endings/end1.json"})"));
    EXPECT_EQ(ending.titleJa, "約束");
    EXPECT_EQ(ending.titleEn, "Promise");
    EXPECT_EQ(ending.descriptionJa, "二人の約束");
    EXPECT_EQ(ending.descriptionEn, "二人の約束");
    EXPECT_EQ(ending.type, EndingType::normal);

    // The shared "title" and "description" are not written back; the four language keys take their
    // place, so a second read no longer depends on the fallback. The unset music and thumbnail
    // leave no keys.
    EXPECT_EQ(json::write(ending.toJson()),
              QByteArray(R"({"id":"end1","title_ja":"約束","title_en":"Promise",)"
                         R"("description_ja":"二人の約束","description_en":"二人の約束",)"
                         R"("type":"normal","required_conditions":{},)"
                         R"("script_file":"endings/end1.json","priority":0})"));
}

TEST(EndingDefinition, PlaysAsAStoryEventOnceWithoutItsTypeOrThumbnail)
{
    // Type "best", a thumbnail and a priority of 9 are set so that what the conversion drops or
    // carries over can be seen.
    const EndingDefinition ending = EndingDefinition::fromJson(object(
        R"({"id": "true_end", "title_ja": "真", "title_en": "True", "description_ja": "説明",
            "description_en": "About", "type": "best",
            "required_conditions": {"required_flags": ["x"]},
            "script_file": "endings/true.json", "priority": 9, "thumbnail_image": "thumb.png",
            "default_bgm": "bgm/end.ogg"})"));
    const EventDefinition event = ending.toEventDefinition();
    EXPECT_EQ(event.id, "true_end");
    EXPECT_EQ(event.titleEn, "True");
    EXPECT_EQ(event.descriptionJa, "説明");
    // The ending's own type "best" is lost here: an ending becomes a story event whatever its type
    // was in this input.
    EXPECT_EQ(event.type, EventType::story);
    EXPECT_EQ(event.requiredConditions, ending.requiredConditions);
    EXPECT_EQ(event.scriptFile, "endings/true.json");
    // This value, the cooldown of 0 and the ending flag have no key in the ending's JSON; the
    // conversion sets them itself.
    EXPECT_TRUE(event.onceOnly);
    EXPECT_EQ(event.priority, 9);
    EXPECT_EQ(event.cooldownDays, 0);
    EXPECT_EQ(event.defaultBgm, "bgm/end.ogg");
    EXPECT_TRUE(event.isEndingEvent);

    // Writing the event confirms that neither the ending type nor the thumbnail slips through into
    // the event's JSON.
    const Json written = event.toJson();
    EXPECT_EQ(json::requireString(written, "type"), "story");
    EXPECT_FALSE(written.contains("thumbnail_image"));
}

TEST(EventDefinition, RejectsMalformedDefinitions)
{
    using Reader = std::function<void(const Json&)>;
    // The two classes have separate static readers. Wrapping both in one function type lets a
    // single table hold rows for either, and the object read is discarded because only the
    // exception matters.
    const Reader event = [](const Json& o) { EventDefinition::fromJson(o); };
    const Reader ending = [](const Json& o) { EndingDefinition::fromJson(o); };
    // Apart from the defect it names, a row is a valid definition, so the message can be tied to
    // that defect. Points to keep: a null required key counts as missing, type names are matched
    // with their case ("Story" fails, "story" reads), and 1.0 is refused as an integer although it
    // is whole.
    const struct {
        const char* name;
        Reader read;
        const char* input;
        // A fragment is compared rather than the full message, so the wording around it may change
        // without breaking the row.
        const char* expectedMessagePart;
    } cases[] = {
        {"event without type", event, R"({"id": "e", "script_file": "s"})",
         "Missing required key \"type\""},
        {"event type unknown", event, R"({"id": "e", "type": "Story", "script_file": "s"})",
         "\"Story\" is not a EventType"},
        {"event without script", event, R"({"id": "e", "type": "story"})",
         "Missing required key \"script_file\""},
        {"event id null", event, R"({"id": null, "type": "story", "script_file": "s"})",
         "Missing required key \"id\""},
        {"real priority", event,
         R"({"id": "e", "type": "story", "script_file": "s", "priority": 1.0})",
         "\"priority\" must be an integer"},
        {"once_only as a text", event,
         R"({"id": "e", "type": "story", "script_file": "s", "once_only": "true"})",
         "\"once_only\" must be a truth value"},
        {"conditions as a list", event,
         R"({"id": "e", "type": "story", "script_file": "s", "required_conditions": []})",
         "\"required_conditions\" must be an object"},
        {"ending type unknown", ending, R"({"id": "e", "type": "great", "script_file": "s"})",
         "\"great\" is not a EndingType"},
        {"ending without script", ending, R"({"id": "e"})", "Missing required key \"script_file\""},
        {"ending title not a text", ending, R"({"id": "e", "script_file": "s", "title": 1})",
         "\"title\" must be a text"},
        {"ending thumbnail not a text", ending,
         R"({"id": "e", "script_file": "s", "thumbnail_image": false})",
         "\"thumbnail_image\" must be a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reaching ADD_FAILURE means that the reader accepted the input. An exception of another
        // type is not caught here; it would end the whole test and leave the later rows unchecked.
        try {
            c.read(object(c.input));
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().contains(c.expectedMessagePart)) << e.message().toStdString();
        }
    }
}

// The smallest character these tests need: one event called "own", no endings, and initial stats
// for "female" alone. The last point matters for the relationship checks made after a merge.
Character characterWithEvents()
{
    return Character::fromJson(object(R"({"id": "c", "age": 16, "portraits": {}, "gender": "male",
        "relationship_type": {"male": "romance", "female": "romance"},
        "initial_stats": {"female": {"relationship": "friend"}}, "stat_ranges": {},
        "events": [{"id": "own", "type": "story", "script_file": "own.json"}]})"));
}

// The ids keep the order of the character's list, so comparing two lists checks order and count as
// well as content.
QStringList eventIds(const Character& character)
{
    QStringList ids;
    for (const EventDefinition& event : character.events)
        ids.append(event.id);
    return ids;
}

QStringList endingIds(const Character& character)
{
    QStringList ids;
    for (const EndingDefinition& ending : character.endings)
        ids.append(ending.id);
    return ids;
}

TEST(EventsMetadata, ReplacesEventsOnlyWhenGivenAndAlwaysSetsTheEndings)
{
    // Events and endings follow different rules. A missing or null "events" keeps "own", while an
    // empty list counts as given and clears it. Endings are replaced in each case, so a file
    // without them yields an empty list.
    const struct {
        const char* file;
        QStringList events;
        QStringList endings;
    } cases[] = {
        {"{}", {"own"}, {}},
        {R"({"events": null, "endings": null})", {"own"}, {}},
        {R"({"events": []})", {}, {}},
        {R"({"events": [{"id": "a", "type": "date", "script_file": "a.json"},
                        {"id": "b", "type": "random", "script_file": "b.json"}]})",
         {"a", "b"},
         {}},
        {R"({"endings": [{"id": "good", "script_file": "g.json"},
                         {"id": "bad", "script_file": "b.json"}]})",
         {"own"},
         {"good", "bad"}},
        // Endings in any other shape than a list are no endings, not a failure.
        {R"({"endings": {"id": "good", "script_file": "g.json"}})", {"own"}, {}},
        {R"({"endings": "good"})", {"own"}, {}},
    };
    // One character serves all the rows. A merge that changed it would leak events into the next
    // row, where "own" is expected again.
    const Character character = characterWithEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Character merged = EventsMetadata::fromJson(object(c.file)).mergeInto(character);
        EXPECT_EQ(eventIds(merged), c.events);
        EXPECT_EQ(endingIds(merged), c.endings);
        // The merge has to carry over what the file does not mention. A query for a male player
        // gives friend_ as well, although only "female" has initial stats.
        EXPECT_EQ(merged.initialRelationship, Relationship::friend_);
        EXPECT_EQ(merged.getInitialRelationshipForPlayer(Gender::male), Relationship::friend_);
    }
    // The character merged into is left as it was.
    EXPECT_EQ(eventIds(character), QStringList{"own"});
}

TEST(EventsMetadata, RejectsMalformedEventsAndEndings)
{
    // Being lenient about the outer shape of "endings" does not extend to its elements: inside a
    // list, one bad entry fails the whole read. The index in the message counts from zero, so the
    // 3 after a valid ending is reported as "endings[1]".
    const struct {
        const char* file;
        const char* expectedMessagePart;
    } cases[] = {
        {R"({"events": {"id": "a"}})", "\"events\" must be a list"},
        {R"({"events": ["a"]})", "\"events[0]\" must be an object"},
        {R"({"events": [{"id": "a", "script_file": "a.json"}]})", "Missing required key \"type\""},
        {R"({"endings": [{"id": "e", "script_file": "e.json"}, 3]})",
         "\"endings[1]\" must be an object"},
        {R"({"endings": [{"id": "e"}]})", "Missing required key \"script_file\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            // The failure must come from reading alone, before any character is involved.
            EventsMetadata::fromJson(object(c.file));
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().contains(c.expectedMessagePart)) << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace velmoria
