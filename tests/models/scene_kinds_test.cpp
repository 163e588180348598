/*
 * Pins down how the scene kinds read their JSON keys and what they write back. Most checks pass a
 * JSON text through Scene::fromJson, which picks the kind from "type", and compare the rewritten
 * text or the failure message. The last two tests go around that entry: one builds Choice values
 * in code, and the other calls the reader of ConditionalScene directly. Key order, omitted keys
 * and the spelling of "type" are all part of the expected output, so a change in a writer shows up
 * here even if no value is lost.
 */
#include "helpers/qt_printing.h"
#include "models/scene_kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace velmoria {
namespace {

using ::testing::HasSubstr;

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale japanese(QLocale::Japanese, QLocale::Japan);

// Reads and writes in one go, so a case covers what the reader drops as well as the order the
// writer uses. An exception from reading leaves this helper and ends the test, so it suits only
// input that is meant to be readable.
QByteArray rewritten(const char* input, const QLocale& locale = english)
{
    return json::write(Scene::fromJson(json::parseObject(input), locale)->toJson());
}

// The spelling of "type" on output depends on the kind, not on the input. character_show,
// character_hide, ending_title and time_advance come out in camel case, while locationChange and
// unlockCharacter come out as location_change and unlock_character. Anything that compares written
// scenes has to expect this mix.
TEST(SceneKinds, WriteAbsentKeysAsTheirKindSays)
{
    const struct {
        const char* name;
        // Some inputs carry keys that their kind does not take. A choice scene drops "flags_set",
        // and unlock character drops its voice keys without checking them: "voice_ja" is the
        // number 5 there and still causes no failure, though a kind that reads voice would refuse
        // it.
        const char* input;
        // Compared as exact bytes, so it fixes order and omission too. A null "cg" disappears but
        // a false one stays, whereas "batting_cancel" is written only when true. The portrait of a
        // character show is written as null even when the input has none. The order of the shared
        // groups differs by kind: a dialogue writes voice, music and then state changes, with
        // "position" last, while an end scene writes state changes before audio.
        const char* written;
    } cases[] = {
        {"image without keys", R"({"scene_id": "s", "type": "image", "cg": null})",
         R"({"scene_id":"s","type":"image"})"},
        {"image cg false is kept", R"({"cg": false, "type": "image", "scene_id": "s"})",
         R"({"scene_id":"s","type":"image","cg":false})"},
        {"dialogue cg false and season",
         R"({"scene_id": "s", "type": "dialogue", "text": "t",)"
         R"( "cg": false, "portrait_season": "summer"})",
         R"({"scene_id":"s","type":"dialogue","portrait_season":"summer","cg":false,"text":"t"})"},
        {"dialogue position kept as written",
         R"({"scene_id": "s", "type": "dialogue", "text": "t", "position": "LEFT", "effects": {}})",
         R"({"scene_id":"s","type":"dialogue","text":"t","position":"LEFT","effects":{}})"},
        {"choice without options",
         R"({"scene_id": "s", "type": "choice", "text": "t", "choices": [], "time_limit": null})",
         R"({"scene_id":"s","type":"choice","text":"t","choices":[]})"},
        {"choice scene has no state changes of its own",
         R"({"scene_id": "s", "type": "choice", "text": "t", "choices": [],)"
         R"( "flags_set": ["x"], "time_limit": 10})",
         R"({"scene_id":"s","type":"choice","text":"t","choices":[],"time_limit":10})"},
        {"conditional without branches",
         R"({"scene_id": "s", "type": "conditional", "branches": []})",
         R"({"scene_id":"s","type":"conditional","branches":[]})"},
        {"random without targets", R"({"scene_id": "s", "type": "random", "next_scenes": []})",
         R"({"scene_id":"s","type":"random","next_scenes":[]})"},
        {"character show without portrait",
         R"({"scene_id": "s", "type": "character_show", "character": "hana"})",
         R"({"scene_id":"s","type":"characterShow","character":"hana","portrait":null})"},
        {"character show with a null portrait",
         R"({"scene_id": "s", "type": "characterShow", "character": "hana", "portrait": null})",
         R"({"scene_id":"s","type":"characterShow","character":"hana","portrait":null})"},
        {"character hide without character", R"({"scene_id": "s", "type": "character_hide"})",
         R"({"scene_id":"s","type":"characterHide"})"},
        {"ending title",
         R"({"scene_id": "s", "type": "ending_title", "ending_type": "bad",)"
         R"( "title_en": "E", "title_ja": "J"})",
         R"({"scene_id":"s","type":"endingTitle","title_ja":"J","title_en":"E",)"
         R"("ending_type":"bad"})"},
        {"time advance",
         R"({"scene_id": "s", "type": "time_advance", "advance_to_time": "dayEnd"})",
         R"({"scene_id":"s","type":"timeAdvance","advance_to_time":"dayEnd"})"},
        {"location change keeps snake_case",
         R"({"scene_id": "s", "type": "locationChange", "location": "park"})",
         R"({"scene_id":"s","type":"location_change","location":"park"})"},
        {"unlock character keeps snake_case and has no voice",
         R"({"scene_id": "s", "type": "unlockCharacter", "characters": ["ren"],)"
         R"( "voice_ja": 5, "voice_action": "stop", "se": "chime"})",
         R"({"scene_id":"s","type":"unlock_character","characters":["ren"],"se":"chime"})"},
        {"end without batting cancel", R"({"scene_id": "s", "type": "end"})",
         R"({"scene_id":"s","type":"end"})"},
        {"end with batting cancel false",
         R"({"scene_id": "s", "type": "end", "batting_cancel": false})",
         R"({"scene_id":"s","type":"end"})"},
        {"end with batting cancel null",
         R"({"scene_id": "s", "type": "end", "batting_cancel": null})",
         R"({"scene_id":"s","type":"end"})"},
        {"end writes state changes before audio",
         R"({"scene_id": "s", "type": "end", "se": "door", "batting_cancel": true,)"
         R"( "unlock_characters": [], "relationship": "dating", "flags_set": ["done"]})",
         R"({"scene_id":"s","type":"end","flags_set":["done"],"relationship":"dating",)"
         R"("unlock_characters":[],"batting_cancel":true,"se":"door"})"},
        {"dialogue writes voice before music",
         R"({"scene_id": "s", "type": "dialogue", "text": "t", "bgm": "b", "se": "e",)"
         R"( "voice_ja": "v", "flags_set": ["f"], "stat_changes": {"trust": 1},)"
         R"( "position": "left"})",
         R"({"scene_id":"s","type":"dialogue","text":"t","voice_ja":"v","bgm":"b","se":"e",)"
         R"("stat_changes":{"trust":1},"flags_set":["f"],"position":"left"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewritten(c.input), QByteArray(c.written));
    }
}

// Reading keeps only the chosen text, so a scene written back no longer holds the other language.
// To change language, the scene has to be read again from its source.
TEST(SceneKinds, ResolveEachTextForTheLanguageTheyAreReadFor)
{
    // The prompt, the line and every option pick their own text form; all are written as "text".
    const char* input =
        R"({"scene_id": "s", "type": "choice", "text_ja": "どこへ？", "text_en": "Where to?",)"
        R"( "choices": [{"choice_id": "a", "text": "Stalls"},)"
        R"( {"choice_id": "b", "text_en": "Home", "text_ja": "帰る"},)"
        R"( {"choice_id": "c", "text_en": "Shrine"}]})";
    // Option a has only "text" and option c only "text_en", so they read the same in both
    // languages. The prompt and option b carry both forms and are the ones that change between the
    // two runs.
    EXPECT_EQ(rewritten(input, english),
              QByteArray(R"({"scene_id":"s","type":"choice","text":"Where to?","choices":[)"
                         R"({"choice_id":"a","text":"Stalls"},{"choice_id":"b","text":"Home"},)"
                         R"({"choice_id":"c","text":"Shrine"}]})"));
    EXPECT_EQ(rewritten(input, japanese),
              QByteArray(R"({"scene_id":"s","type":"choice","text":"どこへ？","choices":[)"
                         R"({"choice_id":"a","text":"Stalls"},{"choice_id":"b","text":"帰る"},)"
                         R"({"choice_id":"c","text":"Shrine"}]})"));

    // Without "text_en", English takes "text_ja" before "text".
    const char* line = R"({"scene_id": "s", "type": "dialogue", "text": "Hi", "text_ja": "やあ"})";
    EXPECT_EQ(rewritten(line, english),
              QByteArray(R"({"scene_id":"s","type":"dialogue","text":"やあ"})"));
}

// Every input is broken in a single place and otherwise valid, so the message can only come from
// the key under test. A case that misses a second key could fail on that one first and stop
// testing what its name says. A hide scene reports a missing or null "scene_id" in its own words,
// naming the scene type, where the image case gets the general message about a missing key.
TEST(SceneKinds, FailOnMalformedKeys)
{
    const struct {
        const char* name;
        const char* input;
        // A part is enough, but the quotes belong to the match and fix where the path starts. A
        // bad stat in an option must be reported as "stat_changes.trust", with no "choices[0]" in
        // front, while a list entry carries its index, as in "unlock_characters[0]".
        const char* expectedMessagePart;
    } cases[] = {
        {"scene id missing", R"({"type": "image"})", "Missing required key \"scene_id\""},
        {"scene id not a text", R"({"type": "end", "scene_id": 1})", "\"scene_id\" must be a text"},
        {"hide without scene id", R"({"type": "character_hide", "character": "all"})",
         "Required field \"scene_id\" is missing in character_hide scene"},
        {"hide with a null scene id", R"({"type": "character_hide", "scene_id": null})",
         "Required field \"scene_id\" is missing in character_hide scene"},
        {"dialogue without text", R"({"scene_id": "s", "type": "dialogue"})",
         "No text field found in scene JSON"},
        {"season in another case",
         R"({"scene_id": "s", "type": "dialogue", "text": "t", "portrait_season": "Summer"})",
         "\"Summer\" is not a Season"},
        {"effects not an object",
         R"({"scene_id": "s", "type": "dialogue", "text": "t", "effects": "glow"})",
         "\"effects\" must be an object"},
        {"unlock list with a number",
         R"({"scene_id": "s", "type": "dialogue", "text": "t", "unlock_characters": [1]})",
         "\"unlock_characters[0]\" must be a text"},
        {"choice without options", R"({"scene_id": "s", "type": "choice", "text": "t"})",
         "Missing required key \"choices\""},
        {"second option without id",
         R"({"scene_id": "s", "type": "choice", "text": "t",)"
         R"( "choices": [{"choice_id": "a", "text": "A"}, {"text": "B"}]})",
         "Missing required key \"choice_id\""},
        {"option not an object",
         R"({"scene_id": "s", "type": "choice", "text": "t", "choices": ["A"]})",
         "\"choices[0]\" must be an object"},
        {"option without text",
         R"({"scene_id": "s", "type": "choice", "text": "t", "choices": [{"choice_id": "a"}]})",
         "No text field found in scene JSON"},
        {"option stat change not an integer",
         R"({"scene_id": "s", "type": "choice", "text": "t",)"
         R"( "choices": [{"choice_id": "a", "text": "A", "stat_changes": {"trust": 0.5}}]})",
         "\"stat_changes.trust\" must be an integer"},
        {"real time limit",
         R"({"scene_id": "s", "type": "choice", "text": "t", "choices": [], "time_limit": 10.5})",
         "\"time_limit\" must be an integer"},
        {"conditional without branches", R"({"scene_id": "s", "type": "conditional"})",
         "Missing required key \"branches\""},
        {"branch without target",
         R"({"scene_id": "s", "type": "conditional", "branches": [{"conditions": {}}]})",
         "Missing required key \"next_scene\""},
        {"branch without conditions",
         R"({"scene_id": "s", "type": "conditional", "branches": [{"next_scene": "a"}]})",
         "Missing required key \"conditions\""},
        {"branch conditions not an object",
         R"({"scene_id": "s", "type": "conditional",)"
         R"( "branches": [{"conditions": [], "next_scene": "a"}]})",
         "\"conditions\" must be an object"},
        {"random without targets", R"({"scene_id": "s", "type": "random"})",
         "Missing required key \"next_scenes\""},
        {"random target not a text", R"({"scene_id": "s", "type": "random", "next_scenes": [2]})",
         "\"next_scenes[0]\" must be a text"},
        {"show without character", R"({"scene_id": "s", "type": "character_show"})",
         "Missing required key \"character\""},
        {"hide character not a text",
         R"({"scene_id": "s", "type": "character_hide", "character": ["a"]})",
         "\"character\" must be a text"},
        {"unknown ending type",
         R"({"scene_id": "s", "type": "ending_title", "title_ja": "j", "title_en": "e",)"
         R"( "ending_type": "true_end"})",
         "\"true_end\" is not a EndingType"},
        {"ending without English title",
         R"({"scene_id": "s", "type": "ending_title", "title_ja": "j", "ending_type": "good"})",
         "Missing required key \"title_en\""},
        {"time in another case",
         R"({"scene_id": "s", "type": "time_advance", "advance_to_time": "Night"})",
         "\"Night\" is not a TimeOfDay"},
        {"time missing", R"({"scene_id": "s", "type": "time_advance"})",
         "Missing required key \"advance_to_time\""},
        {"location missing", R"({"scene_id": "s", "type": "location_change"})",
         "Missing required key \"location\""},
        {"characters missing", R"({"scene_id": "s", "type": "unlock_character"})",
         "Missing required key \"characters\""},
        {"batting cancel as a text",
         R"({"scene_id": "s", "type": "end", "batting_cancel": "true"})",
         "\"batting_cancel\" must be a truth value"},
        {"end relationship not a text", R"({"scene_id": "s", "type": "end", "relationship": 1})",
         "\"relationship\" must be a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed outside the try block, so that a mistake in the test's own JSON cannot pass for
        // the refusal being tested.
        const Json input = json::parseObject(c.input);
        try {
            Scene::fromJson(input, english);
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught below and ends the whole test.
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr(c.expectedMessagePart));
        }
    }
}

TEST(Choice, BuiltFromItsFieldsWritesThePresentOnes)
{
    // Fields left out of the initializer keep their defaults, and the absent ones write no key at
    // all, not even a null.
    const Choice plain{.choiceId = "home", .text = "Go home"};
    EXPECT_EQ(json::write(plain.toJson()), QByteArray(R"({"choice_id":"home","text":"Go home"})"));

    // The relationship is set before the stat changes but is written after them: the order comes
    // from the writer, not from the assignments.
    SceneStateChanges changes;
    changes.relationship = "friend";
    changes.statChanges = StatChanges{{"affection", 2}};
    // Designated initializers must follow the order in which Choice declares its members, so
    // moving a member there breaks this code at compile time. The empty list counts as present and
    // is written as [], whereas plain leaves the member unset and gets no "unlock_characters" key.
    const Choice full{.choiceId = "stay",
                      .text = "Stay, Alex",
                      .stateChanges = changes,
                      .nextScene = "night",
                      .unlockCharacters = QStringList{}};
    EXPECT_EQ(
        json::write(full.toJson()),
        QByteArray(R"({"choice_id":"stay","text":"Stay, Alex","stat_changes":{"affection":2},)"
                   R"("relationship":"friend","next_scene":"night","unlock_characters":[]})"));
}

TEST(ConditionalBranch, ReadsItsConditions)
{
    // Calling the kind's own reader needs no "type" key and returns the concrete type, so its
    // fields can be checked without a cast.
    const auto scene = ConditionalScene::fromJson(
        json::parseObject(R"({"scene_id": "s", "branches": [)"
                          R"({"conditions": {"required_flags": ["met"]}, "next_scene": "a"},)"
                          R"({"conditions": {}, "next_scene": "b"}], "default_next_scene": "c"})"));
    // Stops the test on a wrong size, because the lines below index both branches.
    ASSERT_EQ(scene.branches.size(), 2);
    EXPECT_EQ(scene.branches[0].conditions.requiredFlags, QStringList{"met"});
    // The first branch has a required flag and the second has empty conditions, which are valid as
    // long as the object itself is there.
    EXPECT_EQ(scene.branches[1].nextScene, "b");
    EXPECT_EQ(scene.defaultNextScene, "c");
}

} // namespace
} // namespace velmoria
