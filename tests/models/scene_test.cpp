/*
 * Tests the rules that the scene kinds share: how the "type" text selects a kind, how a text is
 * picked for a language and a portrait for a season, and how effects, audio and state changes are
 * read and written. Failures are checked through one helper that turns a FormatException into its
 * message, so tables can hold readable and refused input side by side. Shared groups are tested
 * through ImageScene or by calling a kind's reader directly, which needs no "type" key.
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

Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale japanese(QLocale::Japanese, QLocale::Japan);

// The message of the FormatException that `read` throws, or none when it reads.
std::optional<std::string> failureOf(const std::function<void()>& read)
{
    // Only FormatException becomes a message. Any other exception passes through and ends the
    // test, so a failure of the wrong type cannot look like a proper refusal.
    try {
        read();
    } catch (const FormatException& e) {
        return e.message().toStdString();
    }
    return std::nullopt;
}

// The accepted spellings follow from joining the parts between underscores, with the first letter
// of each later part raised. "character__show" has an empty middle part and still gives
// characterShow, and "character_Show" gives the same because its S is already raised. "_image" has
// an empty first part, so it becomes "Image" and matches no name. "endingtitle" has no underscore,
// so nothing is raised and it differs from endingTitle.
TEST(Scene, ReadsTheTypeInSnakeCaseOrAsTheName)
{
    // Each body is the smallest valid scene of its kind, so only the spelling decides.
    const struct {
        const char* type;
        const char* body;
        // No value means that the spelling must be refused.
        std::optional<SceneType> expected;
    } cases[] = {
        {"image", R"("scene_id": "s")", SceneType::image},
        {"dialogue", R"("scene_id": "s", "text": "t")", SceneType::dialogue},
        {"choice", R"("scene_id": "s", "text": "t", "choices": [])", SceneType::choice},
        {"conditional", R"("scene_id": "s", "branches": [])", SceneType::conditional},
        {"random", R"("scene_id": "s", "next_scenes": [])", SceneType::random},
        {"character_show", R"("scene_id": "s", "character": "c")", SceneType::characterShow},
        {"characterShow", R"("scene_id": "s", "character": "c")", SceneType::characterShow},
        {"character__show", R"("scene_id": "s", "character": "c")", SceneType::characterShow},
        {"characterShow_", R"("scene_id": "s", "character": "c")", SceneType::characterShow},
        {"character_hide", R"("scene_id": "s")", SceneType::characterHide},
        {"ending_title",
         R"("scene_id": "s", "title_ja": "j", "title_en": "e", "ending_type": "good")",
         SceneType::endingTitle},
        {"time_advance", R"("scene_id": "s", "advance_to_time": "night")", SceneType::timeAdvance},
        {"timeAdvance", R"("scene_id": "s", "advance_to_time": "night")", SceneType::timeAdvance},
        {"location_change", R"("scene_id": "s", "location": "park")", SceneType::locationChange},
        {"unlock_character", R"("scene_id": "s", "characters": [])", SceneType::unlockCharacter},
        {"end", R"("scene_id": "s")", SceneType::end},
        {"image_", R"("scene_id": "s")", SceneType::image},
        // Refused: only the first letter of a later part is raised, and names match exactly.
        {"_image", R"("scene_id": "s")", std::nullopt},
        {"Image", R"("scene_id": "s")", std::nullopt},
        {"CharacterShow", R"("scene_id": "s", "character": "c")", std::nullopt},
        {"CHARACTER_SHOW", R"("scene_id": "s", "character": "c")", std::nullopt},
        {"character-show", R"("scene_id": "s", "character": "c")", std::nullopt},
        {"character_Show", R"("scene_id": "s", "character": "c")", SceneType::characterShow},
        {"endingtitle",
         R"("scene_id": "s", "title_ja": "j", "title_en": "e", "ending_type": "good")",
         std::nullopt},
        {"", R"("scene_id": "s")", std::nullopt},
        {"narration", R"("scene_id": "s", "text": "t")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Json scene = json::parseObject(QByteArray("{") + c.body + "}");
        // Set on the parsed object, so the spelling reaches the reader exactly as listed,
        // including the empty one.
        scene["type"] = c.type;
        if (c.expected) {
            const auto read = Scene::fromJson(scene, english);
            EXPECT_EQ(read->type(), *c.expected);
            EXPECT_EQ(read->sceneId, "s");
        } else {
            // The message must quote the type as the input spelled it, not the joined form, so
            // that a scene's author can find it in the file.
            EXPECT_THAT(
                failureOf([&] { Scene::fromJson(scene, english); }),
                testing::Optional(HasSubstr("Unknown scene type \"" + std::string(c.type) + "\"")));
        }
    }
}

// A null type counts as missing, but a number is a type error with its own message. The message
// for a missing type names the scene as well as it can: an absent or null id gives "unknown", and
// the number 7 is printed as 7 instead of being refused. The type is therefore looked at before
// the id is checked.
TEST(Scene, FailsWithoutAUsableType)
{
    const struct {
        const char* input;
        const char* expectedMessage;
    } cases[] = {
        {R"({"scene_id": "intro"})", "Required field \"type\" is missing in scene: intro"},
        {R"({"scene_id": "intro", "type": null})",
         "Required field \"type\" is missing in scene: intro"},
        {R"({"text": "t"})", "Required field \"type\" is missing in scene: unknown"},
        {R"({"scene_id": null})", "Required field \"type\" is missing in scene: unknown"},
        {R"({"scene_id": 7})", "Required field \"type\" is missing in scene: 7"},
        {R"({"scene_id": "s", "type": 3})", "\"type\" must be a text, not an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failureOf([&] { Scene::fromJson(object(c.input), english); }),
                  std::string(c.expectedMessage));
    }
}

// Whole messages are compared, so Scene::fromJson may not add a prefix or replace what the reader
// of the kind throws.
TEST(Scene, KindFailuresReachTheCallerUnchanged)
{
    EXPECT_EQ(failureOf([] { Scene::fromJson(object(R"({"type": "character_hide"})"), english); }),
              "Required field \"scene_id\" is missing in character_hide scene");
    EXPECT_EQ(failureOf([] {
                  Scene::fromJson(object(R"({"scene_id": "s", "type": "dialogue"})"), english);
              }),
              "No text field found in scene JSON");
}

// The first key in the language's order that is present and not null decides, even if its value is
// unusable. English looks at "text_en", then "text_ja", then "text". For Japanese the cases fix
// that "text_ja" comes first and that a lone "text_en" is still used. Only the language of the
// locale counts, not its country, and French follows the Japanese order.
TEST(ImageScene, ResolvesTextsByTheLocalesLanguage)
{
    const struct {
        const char* name;
        QLocale locale;
        const char* input;
        // Exactly one of the two expectations is set in each case. The loop tests the pointer and
        // not the contents, so the empty string is a real expected text and takes the success
        // branch.
        const char* expectedText;
        const char* expectedFailure;
    } cases[] = {
        {"English takes text_en first", english,
         R"({"text_ja": "ja", "text": "plain", "text_en": "en"})", "en", nullptr},
        {"Japanese takes text_ja first", japanese,
         R"({"text_en": "en", "text": "plain", "text_ja": "ja"})", "ja", nullptr},
        {"any other language counts as Japanese", QLocale(QLocale::French),
         R"({"text_en": "en", "text_ja": "ja"})", "ja", nullptr},
        {"British English is English", QLocale(QLocale::English, QLocale::UnitedKingdom),
         R"({"text_en": "en", "text_ja": "ja"})", "en", nullptr},
        {"English falls back to text_ja", english, R"({"text": "plain", "text_ja": "ja"})", "ja",
         nullptr},
        {"English with only text", english, R"({"text": "plain"})", "plain", nullptr},
        {"Japanese with only text_en", japanese, R"({"text_en": "en"})", "en", nullptr},
        {"null counts as absent", english, R"({"text_en": null, "text": "plain"})", "plain",
         nullptr},
        {"empty text is a text", english, R"({"text_en": "", "text": "plain"})", "", nullptr},
        {"a wrong deciding value is not passed over", english, R"({"text_en": 5, "text_ja": "ja"})",
         nullptr, "text_en must be a String, but got number: 5"},
        {"Japanese wrong value", japanese, R"({"text_ja": ["a"], "text_en": "en"})", nullptr,
         R"(text_ja must be a String, but got array: ["a"])"},
        {"plain text wrong value", english, R"({"text": false})", nullptr,
         "text must be a String, but got boolean: false"},
        {"no text at all", english, R"({"text_fr": "fr"})", nullptr,
         "No text field found in scene JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json input = object(c.input);
        if (c.expectedText) {
            EXPECT_EQ(ImageScene::getLocalizedText(input, c.locale),
                      QString::fromUtf8(c.expectedText));
        } else {
            // The whole message is compared, including the offending value as JSON, such as array:
            // ["a"].
            EXPECT_EQ(failureOf([&] { ImageScene::getLocalizedText(input, c.locale); }),
                      std::string(c.expectedFailure));
        }
    }
}

// The presence of a key decides, not its value. With winter set to null the search ends with no
// portrait, although a default exists; the default is used only when the season key is not there.
// A portrait that is itself a number, list or truth value gives no portrait and does not fail.
TEST(Scene, PicksThePortraitForTheSeason)
{
    const struct {
        const char* name;
        const char* portrait; // nullptr: absent
        Season season;
        std::optional<QString> expected;
    } cases[] = {
        {"text whatever the season", R"("casual.smile")", Season::winter, "casual.smile"},
        {"season key", R"({"summer": "casual.smile", "default": "normal"})", Season::summer,
         "casual.smile"},
        {"default without the season", R"({"summer": "casual.smile", "default": "normal"})",
         Season::winter, "normal"},
        {"null season key stops the search", R"({"winter": null, "default": "normal"})",
         Season::winter, std::nullopt},
        {"null default", R"({"default": null})", Season::spring, std::nullopt},
        {"neither season nor default", R"({"summer": "smile"})", Season::autumn, std::nullopt},
        {"season names match exactly", R"({"Summer": "smile"})", Season::summer, std::nullopt},
        {"absent", nullptr, Season::spring, std::nullopt},
        {"number", "5", Season::spring, std::nullopt},
        {"list", R"(["smile"])", Season::spring, std::nullopt},
        {"truth value", "true", Season::spring, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Uses json::parse because a portrait may be a bare text, number or list and not just an
        // object. An absent portrait stays an empty optional, which is not the same as a JSON
        // null.
        const std::optional<Json> portrait =
            c.portrait ? std::optional<Json>(json::parse(c.portrait)) : std::nullopt;
        EXPECT_EQ(portraitForSeason(portrait, c.season), c.expected);
    }

    // A decided value that is neither a text nor null fails.
    EXPECT_THAT(
        failureOf([] { portraitForSeason(json::parse(R"({"summer": 1})"), Season::summer); }),
        testing::Optional(HasSubstr("must be a text")));
    // The default is held to the same rule as a season key: an object found there is refused, not
    // searched again.
    EXPECT_THAT(failureOf([] {
                    portraitForSeason(json::parse(R"({"default": {"a": "b"}})"), Season::summer);
                }),
                testing::Optional(HasSubstr("must be a text")));

    // Both kinds that carry a portrait use the rule.
    const Json portrait = object(R"({"summer": "yukata.smile", "default": "normal"})");
    Json show = object(R"({"scene_id": "s", "character": "hana"})");
    show["portrait"] = portrait;
    Json line = object(R"({"scene_id": "s", "text": "t"})");
    line["portrait"] = portrait;
    // The portrait has a summer key but no autumn one, so the show scene gets "yukata.smile" while
    // the dialogue below falls back to "normal".
    EXPECT_EQ(CharacterShowScene::fromJson(show).getPortraitForSeason(Season::summer),
              "yukata.smile");
    EXPECT_EQ(DialogueScene::fromJson(line, english).getPortraitForSeason(Season::autumn),
              "normal");
}

TEST(PortraitEffects, WritesOnlyThePresentKeysInOrder)
{
    // Written just as the writer does it, since the same text is both input and expected output.
    // Reals keep a decimal even when whole, as in 0.0 and -40.0, and a zero opacity is a present
    // value that must not be dropped.
    const QByteArray full =
        R"({"scale":1.2,"opacity":0.0,"brightness":2.0,"offset_x":-40.0,"offset_y":12.5,)"
        R"("color":"#FF8800","color_intensity":0.3,"color_brightness":1.05})";
    EXPECT_EQ(json::write(PortraitEffects::fromJson(json::parseObject(full)).toJson()), full);

    // The null scale counts as absent and the unknown "mood" is ignored, so neither is written
    // back. The integers 1 and 3 return as 1.0 and 3.0, and "offset_y" moves ahead of
    // "color_intensity" whatever the input order.
    const PortraitEffects sparse = PortraitEffects::fromJson(
        object(R"({"color_intensity": 1, "scale": null, "offset_y": 3, "mood": "calm"})"));
    EXPECT_EQ(sparse.scale, std::nullopt);
    EXPECT_EQ(sparse.colorIntensity, 1.0);
    EXPECT_EQ(json::write(sparse.toJson()),
              QByteArray(R"({"offset_y":3.0,"color_intensity":1.0})"));
    EXPECT_EQ(json::write(PortraitEffects().toJson()), QByteArray("{}"));

    // Values are not converted between types: the text "1" is no number, and a color given as a
    // number is no text.
    EXPECT_THAT(failureOf([] { PortraitEffects::fromJson(object(R"({"opacity": "1"})")); }),
                testing::Optional(HasSubstr("\"opacity\" must be a number")));
    EXPECT_THAT(failureOf([] { PortraitEffects::fromJson(object(R"({"color": 16711680})")); }),
                testing::Optional(HasSubstr("\"color\" must be a text")));
}

TEST(Scene, ReadsTheSharedGroupsStrictly)
{
    // Numbers become reals and maps keep file order, so they write back as reals in that order.
    const ImageScene scene = ImageScene::fromJson(
        object(R"({"scene_id": "s", "bgm_volume": 1, "se_fade_in": 0, "voice_volume": 0.5,)"
               R"( "stat_changes": {"trust": 1, "affection": -2},)"
               R"( "stat_changes_for": {"ren": {"intimacy": 3}, "aoi": {}},)"
               R"( "variables": {"z": null, "a": {"nested": [1]}}})"));
    EXPECT_EQ(scene.bgm.volume, 1.0);
    // The keys of a group are independent, so a volume is kept even when no track is named.
    EXPECT_EQ(scene.bgm.bgm, std::nullopt);
    // The optional is dereferenced next, so the test has to stop here if it is empty.
    ASSERT_TRUE(scene.stateChanges.statChanges);
    // A sorted map would put "affection" first; the expected order is that of the input.
    EXPECT_EQ(scene.stateChanges.statChanges->keys(), (QList<QString>{"trust", "affection"}));
    ASSERT_TRUE(scene.stateChanges.statChangesFor);
    EXPECT_EQ(scene.stateChanges.statChangesFor->value("ren").value("intimacy"), 3);
    // Keys inside a map keep their order, but the groups follow the writer: "variables" comes out
    // before "stat_changes" although the input has them the other way round. The empty map of
    // "aoi" and the null variable "z" survive, because inside these maps an empty or null value is
    // data and not absence.
    EXPECT_EQ(json::write(scene.toJson()),
              QByteArray(R"({"scene_id":"s","type":"image","bgm_volume":1.0,"se_fade_in":0.0,)"
                         R"("voice_volume":0.5,"variables":{"z":null,"a":{"nested":[1]}},)"
                         R"("stat_changes":{"trust":1,"affection":-2},)"
                         R"("stat_changes_for":{"ren":{"intimacy":3},"aoi":{}}})"));

    // Stat changes must be integers in the JSON itself, so even 2.0 is refused although it is a
    // whole number, while volumes and fades accept integers and turn them into reals. The message
    // gives the full path down to the wrong value, as in "stat_changes_for.ren.trust".
    const struct {
        const char* extra;
        const char* expectedMessagePart;
    } invalid[] = {
        {R"("stat_changes": {"affection": 1.5})", "\"stat_changes.affection\" must be an integer"},
        {R"("stat_changes": {"affection": "1"})", "\"stat_changes.affection\" must be an integer"},
        {R"("stat_changes": [1])", "\"stat_changes\" must be an object"},
        {R"("stat_changes_for": {"ren": 1})", "\"stat_changes_for.ren\" must be an object"},
        {R"("stat_changes_for": {"ren": {"trust": 2.0}})",
         "\"stat_changes_for.ren.trust\" must be an integer"},
        {R"("flags_set": "met")", "\"flags_set\" must be a list"},
        {R"("flags_unset": ["a", 1])", "\"flags_unset[1]\" must be a text"},
        {R"("variables": [])", "\"variables\" must be an object"},
        {R"("relationship": 2)", "\"relationship\" must be a text"},
        {R"("bgm": 5)", "\"bgm\" must be a text"},
        {R"("bgm_volume": "0.5")", "\"bgm_volume\" must be a number"},
        {R"("se_action": true)", "\"se_action\" must be a text"},
        {R"("voice_fade_out": [])", "\"voice_fade_out\" must be a number"},
        {R"("voice_en": 1)", "\"voice_en\" must be a text"},
    };
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.extra);
        // The extra text is pasted in after the id and its comma, so it must be a complete key and
        // value without a comma of its own.
        const Json input = json::parseObject(QByteArray(R"({"scene_id": "s", )") + c.extra + "}");
        EXPECT_THAT(failureOf([&] { ImageScene::fromJson(input); }),
                    testing::Optional(HasSubstr(c.expectedMessagePart)));
    }
}

} // namespace
} // namespace velmoria
