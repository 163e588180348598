/*
 * Checks how event scripts are read from JSON into a list of scene objects of twelve kinds,
 * written back and handed to visitors. A fixture with one scene of each kind feeds the round-trip
 * and visitor tests, while the others build small inputs inline. Two levels of strictness run
 * through the tests: a scene that cannot be read is dropped and the rest are kept, but a wrongly
 * shaped key of the script itself throws FormatException. Written output is compared as text, so
 * the order of keys is part of what is checked.
 */
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "models/event_script.h"
#include "models/scene_kinds.h"

#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

namespace velmoria {
namespace {

using ::testing::HasSubstr;

// Passed to each read in these tests, so the results do not hang on the locale set on the machine.
const QLocale english(QLocale::English, QLocale::UnitedStates);

// A fixture that cannot be opened throws with its name, which is clearer than a parse error on
// empty data.
Json fixture(const char* name)
{
    QFile file(test::sourceDir() + QStringLiteral("/tests/fixtures/models/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + std::string(name));
    return json::parseObject(file.readAll());
}

// Keys come out in the order the object holds them, so comparing two lists also catches a key
// written in the wrong place.
QStringList keysOf(const Json& object)
{
    QStringList keys;
    for (const auto& [key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

QStringList sceneIds(const EventScript& script)
{
    QStringList ids;
    for (const auto& scene : script.scenes)
        ids.append(scene->sceneId);
    return ids;
}

TEST(EventScript, AllTwelveKindsRoundTripKeyForKey)
{
    // The fixture is written as toJson writes: every kind with its own keys and a part of each
    // group, in the kind's order.
    const Json file = fixture("event_script_all_kinds.json");
    const EventScript script = EventScript::fromJson(file, english);

    // This has to stop the test on failure, because the loop below indexes twelve scenes without
    // checking again.
    ASSERT_EQ(script.scenes.size(), 12);
    // The fixture lists its scenes in the order of the enum values: scene 0 has the first kind,
    // scene 11 the twelfth. Reordering either one breaks the pairing.
    const std::vector<SceneType> types = enumValues<SceneType>();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(script.scenes[i]->type(), types[std::size_t(i)]) << "scene " << i;

    const Json written = script.toJson();
    const Json& writtenScenes = written["scenes"];
    // Comparing keys scene by scene first names the scene at fault. The full text comparison after
    // the loop covers the values but shows a difference only in one long line.
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(file["scenes"][i]["scene_id"].dump());
        EXPECT_EQ(keysOf(writtenScenes[i]), keysOf(file["scenes"][i]));
    }
    EXPECT_EQ(json::write(written), json::write(file));

    // Written text reads back to the same script.
    EXPECT_EQ(json::write(EventScript::fromJson(written, english).toJson()), json::write(written));
}

TEST(EventScript, WritesTwoKindsInSnakeCaseAndTheOthersByName)
{
    // Snake case is read for all six kinds here, but written for two of them. "character_show"
    // comes back as "characterShow", whereas "location_change" and "locationChange" both come back
    // as "location_change".
    const struct {
        const char* typeRead;
        const char* body;
        const char* typeWritten;
        SceneType kind;
    } cases[] = {
        {"character_show", R"("character": "hana")", "characterShow", SceneType::characterShow},
        {"character_hide", "", "characterHide", SceneType::characterHide},
        {"ending_title", R"("title_ja": "j", "title_en": "e", "ending_type": "good")",
         "endingTitle", SceneType::endingTitle},
        {"time_advance", R"("advance_to_time": "night")", "timeAdvance", SceneType::timeAdvance},
        {"location_change", R"("location": "park")", "location_change", SceneType::locationChange},
        {"locationChange", R"("location": "park")", "location_change", SceneType::locationChange},
        {"unlock_character", R"("characters": [])", "unlock_character", SceneType::unlockCharacter},
        {"unlockCharacter", R"("characters": [])", "unlock_character", SceneType::unlockCharacter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeRead);
        // The comma is added only when there is a body. For "character_hide" the body is empty and
        // the text must be {"scene_id": "s"}, since a trailing comma would not parse.
        Json scene = json::parseObject(QByteArray(R"({"scene_id": "s")") + (*c.body ? ", " : "") +
                                       c.body + "}");
        scene["type"] = c.typeRead;
        const auto read = Scene::fromJson(scene, english);
        EXPECT_EQ(read->type(), c.kind);
        // The written spelling can differ from the one read, so it is read once more to show that
        // it still leads to the same kind.
        const Json written = read->toJson();
        EXPECT_EQ(written["type"], c.typeWritten);
        EXPECT_EQ(Scene::fromJson(written, english)->type(), c.kind);
    }
}

TEST(EventScript, SkipsBrokenScenesAndKeepsTheOthersInOrder)
{
    // Three of the eleven entries survive. The others have an unknown type, are no objects, or
    // lack a required key such as the text or the scene_id. In "bad_option" one option without a
    // choice_id costs the whole scene, not just that option.
    const EventScript script = EventScript::fromJson(
        json::parseObject(R"({"scenes": [)"
                          R"({"scene_id": "first", "type": "image"},)"
                          R"({"scene_id": "unknown", "type": "flashback"},)"
                          R"("a text", 42, null, [],)"
                          R"({"scene_id": "no_text", "type": "dialogue"},)"
                          R"({"scene_id": "bad_option", "type": "choice", "text": "t",)"
                          R"( "choices": [{"choice_id": "a", "text": "A"}, {"text": "B"}]},)"
                          R"({"type": "end"},)"
                          R"({"scene_id": "second", "type": "dialogue", "text": "Hi"},)"
                          R"({"scene_id": "third", "type": "end"}],)"
                          R"( "event_id": "hana_01"})"),
        english);
    // Indexes are positions among the scenes that were read.
    EXPECT_EQ(sceneIds(script), (QStringList{"first", "second", "third"}));
    // "second" stood at index 9 in the file and is now at 1, as dropped scenes leave no gap.
    EXPECT_EQ(script.scenes[1]->type(), SceneType::dialogue);
    EXPECT_EQ(script.eventId, "hana_01");
}

TEST(EventScript, ReadsTheScriptKeys)
{
    // Missing and null mean the same for both keys, and a null event_id is written out rather than
    // left off. Scenes that all fail still give a valid, empty script; a "scenes" value that is no
    // list does not.
    const struct {
        const char* input;
        const char* written; // nullptr: the script fails
    } cases[] = {
        {R"({})", R"({"event_id":null,"scenes":[]})"},
        {R"({"scenes": null, "event_id": null})", R"({"event_id":null,"scenes":[]})"},
        {R"({"scenes": [], "event_id": "e"})", R"({"event_id":"e","scenes":[]})"},
        {R"({"scenes": [{"type": "end"}, 1]})", R"({"event_id":null,"scenes":[]})"},
        {R"({"scenes": [{"scene_id": "x", "type": "end"}], "title": "ignored"})",
         R"({"event_id":null,"scenes":[{"scene_id":"x","type":"end"}]})"},
        {R"({"scenes": {}})", nullptr},
        {R"({"scenes": "none"})", nullptr},
        {R"({"scenes": [], "event_id": 5})", nullptr},
        {R"({"scenes": [], "event_id": ["e"]})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Json input = json::parseObject(c.input);
        if (c.written)
            EXPECT_EQ(json::write(EventScript::fromJson(input, english).toJson()),
                      QByteArray(c.written));
        else
            EXPECT_THROW(EventScript::fromJson(input, english), FormatException);
    }
}

TEST(EventScript, VisitorReceivesEachSceneAsItsOwnKind)
{
    const EventScript script =
        EventScript::fromJson(fixture("event_script_all_kinds.json"), english);
    for (const auto& scene : script.scenes) {
        SCOPED_TRACE(scene->sceneId.toStdString());
        const Scene& base = *scene;
        // The generic lambda is compiled once for each kind, so it can use only members that all
        // kinds have, such as sceneId, and must return the same type for each.
        const bool sameKind = visitScene(*scene, [&](const auto& kind) {
            return typeid(kind) == typeid(base) && kind.sceneId == scene->sceneId;
        });
        EXPECT_TRUE(sameKind);
    }

    // A visitor reads the kind's own fields.
    const QString location = visitScene(*script.scenes[9], [](const auto& kind) {
        // The branch has to be chosen at compile time: a kind without a location field would not
        // compile with a plain if.
        if constexpr (std::is_same_v<std::decay_t<decltype(kind)>, LocationChangeScene>)
            return kind.location;
        else
            return QString();
    });
    // Scene 9 of the fixture is the location change. Had the visitor received another kind, the
    // result would be an empty string.
    EXPECT_EQ(location, "street");
}

} // namespace
} // namespace velmoria
