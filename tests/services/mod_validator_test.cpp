/*
 * Runs ModValidator over small MOD folders written to a temporary directory and compares its
 * findings, in order, with expected lists. Most tests start from validMod(), a MOD held in memory
 * as ModFiles, and break one aspect of it. ModFolderWriter then puts it on disk, metadataOf()
 * builds the metadata, check() runs the validator and lines() flattens the findings into text. The
 * validator gets both the folder and the metadata, so a test can make the two disagree by altering
 * the folder after writing it. The fixture points the asset root at the source tree for the length
 * of a test and restores it afterwards.
 */
#include "helpers/await_task.h"
#include "helpers/mod_folder_writer.h"
#include "helpers/named_pipe.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "l10n/validation_messages.h"
#include "models/character.h"
#include "models/event_definition.h"
#include "platform/asset_root.h"
#include "services/mod_validator.h"
#include "services/system_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoria {
namespace {

using test::awaitTask;
using test::ModFiles;
using test::ModFolderWriter;

const QString sourceDir = test::sourceDir();
// These paths are at once the script files named by the event and ending definitions, the names
// looked up by jsonFile(), and the file part of the expected findings, so they have to stay the
// same in all three.
const QString e1 = QStringLiteral("scripts/e1.json");
const QString end1 = QStringLiteral("scripts/end1.json");

// A finding as one line, so that whole lists compare with a readable difference: code, compact
// details, field and file, "-" for none.
QString line(const QString& code, const char* details = nullptr, const char* field = nullptr,
             const QString& file = {})
{
    // For example, line("INVALID_MOD_ID", nullptr, "mod_id") gives "INVALID_MOD_ID - mod_id -".
    // Details are compared as text, so an expected string must have the same key order and spacing
    // as json::write gives. An empty file name and no file name both print as "-".
    return code + u' ' + (details ? QString::fromUtf8(details) : QStringLiteral("-")) + u' ' +
           (field ? QString::fromUtf8(field) : QStringLiteral("-")) + u' ' +
           (file.isEmpty() ? QStringLiteral("-") : file);
}

// The finding reads as a sentence of the catalogue, not as its bare code, and one that carries
// details shows at least one of them (the others say where it was found).
void expectCatalogued(const QString& code, const std::optional<Json>& details)
{
    // A code without a row in the catalogue comes back as the code itself, which is what the two
    // comparisons look for. The Japanese text is checked for that alone; the search for details
    // further down uses the English one.
    const QString english = validationMessageText(code, details, {}, QStringLiteral("en"));
    EXPECT_NE(english, code) << "no catalogue row for " << code.toStdString();
    EXPECT_NE(validationMessageText(code, details, {}, QStringLiteral("ja")), code);
    // Findings without details, or with none to show, have nothing to search for in the sentence.
    if (!details || !details->is_object() || details->empty())
        return;
    bool shown = false;
    for (const auto& [key, value] : details->items()) {
        // Texts are looked for without their JSON quotes, other values in their JSON form: an
        // action given as the number 1 is searched for as "1". A single match is enough.
        const QString text =
            value.is_string() ? json::toString(value, key) : QString::fromUtf8(json::write(value));
        if (english.contains(text))
            shown = true;
    }
    EXPECT_TRUE(shown) << code.toStdString()
                       << " shows none of its details: " << english.toStdString();
}

// A template so that it takes the errors as well as the warnings of a result. Calling it also
// checks the wording of the findings it is given, so a test that compares through it covers the
// catalogue without further code.
template<typename Finding>
QStringList lines(const QList<Finding>& findings)
{
    QStringList result;
    for (const Finding& finding : findings) {
        // The validator words nothing: the screens build the sentence from code and details,
        // from a row of the catalogue that uses every text detail the finding carries.
        EXPECT_EQ(finding.message, QString()) << finding.code.toStdString();
        expectCatalogued(finding.code, finding.details);
        // The constData() pointers belong to temporaries that live until the end of this full
        // expression, long enough for line() to copy the text. Moving one of them into a variable
        // of its own first would leave it dangling.
        result.append(line(finding.code,
                           finding.details ? json::write(*finding.details).constData() : nullptr,
                           finding.field ? finding.field->toUtf8().constData() : nullptr,
                           finding.file.value_or(QString())));
    }
    return result;
}

// Fields in extra replace the defaults of the same name, so dialogue("b", {{"background",
// "beach"}}) is an otherwise ordinary scene with one field under test.
Json dialogue(const char* id, Json extra = Json::object())
{
    Json scene{{"scene_id", id}, {"type", "dialogue"}, {"text_ja", "…"}, {"text_en", "..."}};
    scene.update(extra);
    return scene;
}

// Returns a reference into files, so an assignment through it changes the MOD that is written
// later. The reference must not be kept across a change to the jsonFiles list. An unknown path
// throws, so that a mistyped name fails the test instead of leaving the MOD unbroken.
Json& jsonFile(ModFiles& files, const QString& path)
{
    for (auto& [name, content] : files.jsonFiles)
        if (name == path)
            return content;
    throw std::runtime_error("no such file in the MOD");
}

// A character MOD with one event, one ending and one CG, every file present and every value
// valid, as the loader hands it over: the character merged with its events file.
ModFiles validMod()
{
    // Later tests count on the positions of the scenes below: the background "school" is in scene
    // 0, the CG in scene 2 and the location "park" in scene 3. Moving or inserting a scene changes
    // the expected "scenes[2].cg" and the like.
    Json character = test::sampleCharacterJson(QStringLiteral("tester"));
    // The id cg1 is what scene s3 shows, and its path is listed among the assets at the end, so
    // the definition, the use and the file agree.
    character["cg_gallery"] = {
        {"cg1", {{"path", "cg/one.png"}, {"title_ja", "一"}, {"title_en", "One"}}}};
    const Json eventScript = test::scriptJson(
        QStringLiteral("e1"),
        Json::array({dialogue("s1", {{"character", "tester"},
                                     {"portrait", "casual.normal"},
                                     {"background", "school"},
                                     {"next_scene", "s2"}}),
                     {{"scene_id", "s2"},
                      {"type", "choice"},
                      {"choices",
                       {{{"choice_id", "c1"},
                         {"text", "Yes"},
                         {"relationship", "friend"},
                         {"next_scene", "s3"}}}}},
                     {{"scene_id", "s3"},
                      {"type", "image"},
                      {"cg", "cg1"},
                      {"bgm", "assets/bgm/park.mp3"},
                      {"bgm_action", "play"}},
                     {{"scene_id", "s4"}, {"type", "location_change"}, {"location", "park"}},
                     {{"scene_id", "s5"}, {"type", "end"}}}));
    const Json endingScript = test::scriptJson(QStringLiteral("end1"),
                                               Json::array({{{"scene_id", "t"},
                                                             {"type", "ending_title"},
                                                             {"ending_type", "good"},
                                                             {"title_ja", "終"},
                                                             {"title_en", "End"}},
                                                            {{"scene_id", "x"}, {"type", "end"}}}));
    // The ids in the events file equal the event ids inside the scripts, and the paths there equal
    // the keys of jsonFiles. Breaking either link gives a mismatch or a missing script.
    return ModFiles{
        .modJson = test::sampleModJson(QStringLiteral("test_mod")),
        .character = character,
        .events = test::eventsFileJson({test::sampleEventJson(QStringLiteral("e1"), e1)},
                                       {test::sampleEndingJson(QStringLiteral("end1"), end1)}),
        .jsonFiles = {{e1, eventScript}, {end1, endingScript}},
        .assets = {QStringLiteral("portraits/spring/casual/normal.png"),
                   QStringLiteral("cg/one.png")},
    };
}

// Builds the metadata as the MOD loader does: the character file merged with the events file.
ModMetadata metadataOf(const ModFiles& files)
{
    // Events are merged only into a character that exists. For a MOD without one the optional
    // stays empty, and an events file in the same ModFiles is left out of the metadata.
    std::optional<Character> character;
    if (files.character) {
        character = Character::fromJson(*files.character);
        if (files.events)
            character = EventsMetadata::fromJson(*files.events).mergeInto(*character);
    }
    return ModMetadata::fromJson(files.modJson, character);
}

// Holds what the validator is built from: the configuration and the known location ids. A test may
// change them between two checks, because each check builds a new validator from their current
// values.
class ModValidatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The old root has to be read before it is replaced, as TearDown() puts it back for the
        // tests that run afterwards.
        previousRoot_ = assetRoot();
        // The shipped locations are the ones every check knows.
        setAssetRoot(sourceDir);
        // Must come after setAssetRoot(), or the locations would be loaded from whatever root was
        // set before.
        locationIds = awaitTask(SystemLoader().loadSystemData()).listedLocationIds;
        // The version the MODs are measured against; it appears as "currentVersion" in the
        // expected version findings.
        config.gameVersion = QStringLiteral("1.0.0");
    }
    void TearDown() override { setAssetRoot(previousRoot_); }

    // A folder of its own for every MOD a test writes.
    ModFolderWriter newFolder()
    {
        // The counter is raised before use, so the folders of a test are mod1, mod2 and so on,
        // side by side under the same root. The tests on paths that leave the MOD need this, since
        // "../mod1/..." then leads from one folder to another.
        return ModFolderWriter(root.path() + QStringLiteral("/mod%1").arg(++folders_));
    }

    // Writes the files to a fresh folder and derives the metadata from the same values, so disk
    // and metadata agree.
    ValidationResult check(const ModFiles& files)
    {
        const ModFolderWriter folder = newFolder();
        folder.write(files);
        return check(folder.path(), metadataOf(files));
    }

    // For tests that prepare the folder themselves, such as by overwriting a script or adding
    // links, or that pass a path where nothing exists.
    ValidationResult check(const QString& path, const ModMetadata& metadata)
    {
        const ValidationResult result =
            awaitTask(ModValidator(FileService(), config, locationIds).validate(path, metadata));
        // Checked on every run through here: a result is valid exactly when it has no errors, so
        // warnings alone leave a MOD valid.
        EXPECT_EQ(result.isValid, result.errors.isEmpty());
        return result;
    }

    GameConfig config;
    QStringList locationIds;
    QTemporaryDir root;

private:
    QString previousRoot_;
    int folders_ = 0;
};

TEST_F(ModValidatorTest, ValidModsHaveNoFindings)
{
    const ModFiles character = validMod();
    const ValidationResult result = check(character);
    EXPECT_TRUE(result.isValid);
    EXPECT_EQ(lines(result.errors), QStringList());
    EXPECT_EQ(lines(result.warnings), QStringList());

    // A protagonist MOD has no character: only mod.json and the total size are checked, so a
    // script that would not pass goes unseen.
    ModFiles player;
    // The events file is added as a plain JSON file and not through the events member. Its script
    // has the number 3 where a list of scenes belongs, which would be an error if it were
    // examined.
    player.modJson = test::samplePlayerModJson(QStringLiteral("player_test"));
    player.jsonFiles = {{QStringLiteral("events.json"),
                         test::eventsFileJson({test::sampleEventJson("p1", "scripts/p1.json")})},
                        {QStringLiteral("scripts/p1.json"), Json{{"scenes", 3}}}};
    const ValidationResult playerResult = check(player);
    EXPECT_EQ(lines(playerResult.errors), QStringList());
    EXPECT_EQ(lines(playerResult.warnings), QStringList());
}

TEST_F(ModValidatorTest, EachBrokenModYieldsExactlyItsFindings)
{
    // breakIt changes a fresh copy of validMod(), so the lists hold the whole effect of that one
    // change. They are compared as sequences: errors and warnings each have to come in the order
    // in which the validator reports them.
    const struct {
        const char* name;
        std::function<void(ModFiles&)> breakIt;
        QStringList errors;
        QStringList warnings;
    } cases[] = {
        {"empty names",
         [](ModFiles& m) {
             // An absent id and an empty name or author are treated alike: each gives its own
             // error, with the field but no details.
             m.modJson.erase("mod_id");
             m.modJson["mod_name"] = "";
             m.modJson["author"] = "";
         },
         {line("INVALID_MOD_ID", nullptr, "mod_id"), line("INVALID_MOD_NAME", nullptr, "mod_name"),
          line("INVALID_AUTHOR", nullptr, "author")},
         {}},
        {"unreadable versions drop the comparisons",
         [](ModFiles& m) {
             // "1.0" lacks the third part and "one" is no number. Neither can be compared, so no
             // VERSION_TOO_LOW, VERSION_RANGE_INVERTED or VERSION_UNTESTED follows.
             m.modJson["min_game_version"] = "1.0";
             m.modJson["max_game_version"] = "one";
         },
         {line("INVALID_MIN_VERSION", R"({"version":"1.0"})", "min_game_version"),
          line("INVALID_MAX_VERSION", R"({"version":"one"})", "max_game_version")},
         {}},
        {"empty maximum version",
         [](ModFiles& m) { m.modJson["max_game_version"] = ""; },
         {line("MISSING_MAX_VERSION", nullptr, "max_game_version")},
         {}},
        {"game too old",
         [](ModFiles& m) {
             // The game's 1.0.0 is below the minimum 1.2.0. The maximum of 2.0.0 lies above both,
             // which keeps the inverted range and the untested warning out of this case.
             m.modJson["min_game_version"] = "1.2.0";
             m.modJson["max_game_version"] = "2.0.0";
         },
         {line("VERSION_TOO_LOW", R"({"currentVersion":"1.0.0","minVersion":"1.2.0"})",
               "min_game_version")},
         {}},
        {"absent maximum reads as 0.1.0, compared even after a bad minimum",
         [](ModFiles& m) {
             // The minimum cannot be compared, but the maximum can: the game's 1.0.0 is above
             // 0.1.0, hence the warning. It quotes the minimum as written, "1.0", although that
             // did not parse.
             m.modJson.erase("max_game_version");
             m.modJson["min_game_version"] = "1.0";
         },
         {line("INVALID_MIN_VERSION", R"({"version":"1.0"})", "min_game_version")},
         {line("VERSION_UNTESTED",
               R"({"currentVersion":"1.0.0","minVersion":"1.0","maxVersion":"0.1.0"})",
               "max_game_version")}},
        {"character without id, affection, normal portrait or endings",
         [](ModFiles& m) {
             // Affection is asked for per gender that is present, so only "female" is reported.
             // The portrait file exists, which keeps MISSING_PORTRAIT out and leaves the missing
             // normal portrait as the only finding about portraits. With the endings list empty,
             // end1.json still lies in the folder but nothing names it.
             Json& character = *m.character;
             character["id"] = "";
             character["initial_stats"] = {{"female", {{"intimacy", 5}}}};
             // Present on disk, but not the one every character needs.
             character["portraits"] = {
                 {"summer", {{"casual", {{"normal", "portraits/spring/casual/normal.png"}}}}}};
             (*m.events)["endings"] = Json::array();
         },
         {line("INVALID_CHARACTER_ID", nullptr, "character.id"),
          line("MISSING_NORMAL_PORTRAIT", nullptr, "character.portraits")},
         {line("MISSING_AFFECTION_STAT", R"({"gender":"female"})",
               "character.initial_stats.female"),
          line("NO_ENDINGS_DEFINED", nullptr, "endings")}},
        {"missing portraits and scripts, each path as often as named",
         [](ModFiles& m) {
             (*m.character)["portraits"]["spring"]["casual"]["smile"] = "portraits/smile.png";
             (*m.character)["portraits"]["spring"]["casual"]["grin"] = "portraits/smile.png";
             // The scripts disappear from disk while the events file goes on naming them. Each
             // gives one error for the absent file and none about its content. The two portraits
             // share one path, so the same error is expected twice.
             m.jsonFiles.clear();
         },
         {line("MISSING_PORTRAIT", R"({"path":"portraits/smile.png"})", "character.portraits",
               "portraits/smile.png"),
          line("MISSING_PORTRAIT", R"({"path":"portraits/smile.png"})", "character.portraits",
               "portraits/smile.png"),
          line("MISSING_EVENT_SCRIPT", R"({"file":"scripts/e1.json"})", "events.e1", e1),
          line("MISSING_ENDING_SCRIPT", R"({"file":"scripts/end1.json"})", "endings.end1", end1)},
         {}},
        {"script without scenes",
         [](ModFiles& m) {
             // An absent scenes list gives two errors, one because the key is not there and one
             // because there is no array. The event id is kept so that nothing is said about it.
             jsonFile(m, e1) = Json{{"event_id", "e1"}};
         },
         {line("SCENES_NOT_DEFINED", nullptr, nullptr, e1),
          line("SCENES_NOT_ARRAY", nullptr, nullptr, e1)},
         {}},
        {"script with scenes as null and no event id",
         [](ModFiles& m) {
             // Here the key exists with the value null, so SCENES_NOT_DEFINED is absent and only
             // the array check fails. A script without an event id gets EVENT_ID_NOT_DEFINED but
             // no EVENT_ID_MISMATCH, as there is nothing to compare.
             jsonFile(m, e1) = Json{{"scenes", nullptr}};
         },
         {line("EVENT_ID_NOT_DEFINED", nullptr, nullptr, e1),
          line("SCENES_NOT_ARRAY", nullptr, nullptr, e1)},
         {}},
        {"script with no scenes",
         [](ModFiles& m) { jsonFile(m, e1)["scenes"] = Json::array(); },
         {},
         {line("EMPTY_EVENT_SCRIPT", nullptr, nullptr, e1)}},
        {"enumeration values",
         [](ModFiles& m) {
             // Scene types are accepted in snake case and in camel case, but "Dialogue" with a
             // capital and "character show" with a space are not. Relationships are not converted:
             // "best_friend" fails in scene 0 while "bestFriend" passes in scene 6. The number 3
             // as a relationship gives no finding, whereas the number 1 as an se_action does and
             // is quoted without quotes. The time of day is reported for the type written
             // "time_advance" in scene 3, not for "timeAdvance" in scene 4.
             jsonFile(m, e1)["scenes"] = Json::array({
                 {{"scene_id", "a"}, {"type", "Dialogue"}, {"relationship", "best_friend"}},
                 {{"scene_id", "b"}, {"type", "character show"}, {"relationship", 3}},
                 {{"scene_id", "c"},
                  {"type", "characterShow"},
                  {"bgm_action", "Play"},
                  {"se_action", 1},
                  {"voice_action", "stop"}},
                 {{"scene_id", "d"},
                  {"type", "time_advance"},
                  {"advance_to_time", "early_morning"}},
                 {{"scene_id", "e"}, {"type", "timeAdvance"}, {"advance_to_time", "early_morning"}},
                 {{"scene_id", "f"}, {"type", "ending_title"}, {"ending_type", "true_end"}},
                 {{"scene_id", "g"},
                  {"type", "choice"},
                  {"choices", {{{"relationship", "bestFriend"}}, {{"relationship", "lover"}}}}},
             });
             // An ending script is asked only for its scene types and relationships.
             jsonFile(m, end1)["scenes"] = Json::array({
                 {{"scene_id", "t"},
                  {"type", "_dialogue"},
                  {"bgm_action", "loud"},
                  {"relationship", "foe"}},
             });
         },
         {line("INVALID_SCENE_TYPE", R"({"type":"Dialogue","scene":"0"})", "scenes[0].type", e1),
          line("INVALID_RELATIONSHIP", R"({"relationship":"best_friend","scene":"0"})",
               "scenes[0].relationship", e1),
          line("INVALID_SCENE_TYPE", R"({"type":"character show","scene":"1"})", "scenes[1].type",
               e1),
          line("INVALID_BGM_ACTION", R"({"action":"Play","scene":"2"})", "scenes[2].bgm_action",
               e1),
          line("INVALID_SE_ACTION", R"({"action":1,"scene":"2"})", "scenes[2].se_action", e1),
          line("INVALID_TIME_OF_DAY", R"({"time":"early_morning","scene":"3"})",
               "scenes[3].advance_to_time", e1),
          line("INVALID_ENDING_TYPE", R"({"type":"true_end","scene":"5"})", "scenes[5].ending_type",
               e1),
          line("INVALID_RELATIONSHIP", R"({"relationship":"lover","scene":"6","choice":"1"})",
               "scenes[6].choices[1].relationship", e1),
          line("INVALID_SCENE_TYPE", R"({"type":"_dialogue","scene":"0"})", "scenes[0].type", end1),
          line("INVALID_RELATIONSHIP", R"({"relationship":"foe","scene":"0"})",
               "scenes[0].relationship", end1)},
         {}},
        {"a type that is no text ends the script's enumeration checks only",
         [](ModFiles& m) {
             // Scene 0 has no type, which is no finding, and its relationship is still checked.
             // The number 7 in scene 1 then stops this step, so neither its own "foe" nor the type
             // "nonsense" in scene 2 is reported. The later check of jumps starts afresh and still
             // finds the dangling "z" in scene 2.
             jsonFile(m, e1)["scenes"] = Json::array({
                 {{"scene_id", "a"}, {"relationship", "foe"}},
                 {{"scene_id", "b"}, {"type", 7}, {"relationship", "foe"}},
                 {{"scene_id", "c"}, {"type", "nonsense"}, {"next_scene", "z"}},
             });
         },
         {line("INVALID_RELATIONSHIP", R"({"relationship":"foe","scene":"0"})",
               "scenes[0].relationship", e1),
          line("MISSING_SCENE_REFERENCE", R"({"id":"z","scene":"2"})", "scenes[2].next_scene", e1)},
         {}},
        {"event ids that differ from their definitions",
         [](ModFiles& m) {
             // The id in the definition is the expected one and the id in the script the actual
             // one. The field names the definition, the file names the script.
             jsonFile(m, e1)["event_id"] = "e2";
             jsonFile(m, end1)["event_id"] = "end2";
         },
         {line("EVENT_ID_MISMATCH", R"({"expected":"e1","actual":"e2"})", "events.e1", e1),
          line("ENDING_ID_MISMATCH", R"({"expected":"end1","actual":"end2"})", "endings.end1",
               end1)},
         {}},
        {"portrait texts with more than one dot",
         [](ModFiles& m) {
             // The number of dots decides: "normal" has none and "portraits/a.png" has one, so
             // both pass, while "a.b.c" and "portraits/a.b.png" have two and are warned about. The
             // last scene holds the same bad text inside an object, and portraits that are not
             // plain text are not examined.
             jsonFile(m, e1)["scenes"] = Json::array({
                 dialogue("a", {{"portrait", "normal"}}),
                 dialogue("b", {{"portrait", "casual.happy"}}),
                 dialogue("c", {{"portrait", "portraits/a.png"}}),
                 dialogue("d", {{"portrait", "a.b.c"}}),
                 dialogue("e", {{"portrait", "portraits/a.b.png"}}),
                 dialogue("f", {{"portrait", {{"summer", "a.b.c"}}}}),
             });
         },
         {},
         {line("INVALID_PORTRAIT_PATH", R"({"path":"a.b.c","scene":"3"})", "scenes[3].portrait",
               e1),
          line("INVALID_PORTRAIT_PATH", R"({"path":"portraits/a.b.png","scene":"4"})",
               "scenes[4].portrait", e1)}},
        {"unknown locations, backgrounds and CGs",
         [](ModFiles& m) {
             (*m.character)["cg_gallery"]["cg2"] = {
                 {"path", "cg/two.png"}, {"title_ja", "二"}, {"title_en", "Two"}};
             (*m.character)["cg_gallery"]["cg3"] = {
                 {"path", {{"summer", "cg/none.png"}}}, {"title_ja", "三"}, {"title_en", "Three"}};
             // A bad location is an error and a bad background a warning; "custom_beach" and
             // "cg:first_kiss" pass where plain "beach" does not. An undefined CG such as cg9 is a
             // warning, but cg2, defined with no file on disk, is an error. The path of cg3 is an
             // object and not a text, so its absent file is not reported. In the last scene,
             // values of the wrong kind are passed over.
             jsonFile(m, e1)["scenes"] = Json::array({
                 {{"scene_id", "a"}, {"type", "location_change"}, {"location", "moon"}},
                 dialogue("b", {{"background", "beach"}}),
                 dialogue("c", {{"background", "my_room"}}),
                 dialogue("d", {{"background", "custom_beach"}}),
                 dialogue("e", {{"background", "cg:first_kiss"}}),
                 dialogue("f", {{"background", "park"}}),
                 dialogue("g", {{"cg", "cg9"}}),
                 dialogue("h", {{"cg", "cg2"}}),
                 dialogue("i", {{"cg", "cg3"}}),
                 dialogue("j", {{"cg", false}, {"location", 4}}),
             });
         },
         {line("INVALID_LOCATION_ID", R"({"id":"moon","scene":"0"})", "scenes[0].location", e1),
          line("MISSING_CG_FILE", R"({"path":"cg/two.png","scene":"7"})", "scenes[7].cg", e1)},
         {line("INVALID_BACKGROUND_ID", R"({"id":"beach","scene":"1"})", "scenes[1].background",
               e1),
          line("MISSING_CG_DEFINITION", R"({"id":"cg9","scene":"6"})", "scenes[6].cg", e1)}},
        {"scene ids and the jumps between them",
         [](ModFiles& m) {
             // Scene 0 jumps forward to s3, defined four scenes later, without a finding. The
             // duplicate in scene 2 is also listed before the bad jump in scene 1. Both follow
             // from the ids being gathered over the whole script before the jumps are checked.
             // "end" is no special target: without a scene of that id it counts as missing. The
             // choice scene has no id of its own, which is not reported.
             jsonFile(m, e1)["scenes"] = Json::array({
                 dialogue("s1", {{"next_scene", "s3"}}),
                 dialogue("s2", {{"next_scene", "end"}}),
                 dialogue("s1"),
                 {{"type", "choice"},
                  {"choices", {{{"next_scene", "s2"}}, {{"next_scene", "gone"}}}}},
                 {{"scene_id", "s3"},
                  {"type", "conditional"},
                  {"branches", {{{"next_scene", "s1"}}, {{"next_scene", "lost"}}}},
                  {"default_next_scene", "nowhere"}},
                 {{"scene_id", "s4"},
                  {"type", "random"},
                  {"next_scenes", {"s2", "nope", 3, "never"}}},
             });
             // The number that cuts short the event script's checks must not stop those of the
             // next script, so the duplicate "x" here is still found.
             jsonFile(m, end1)["scenes"] = Json::array({dialogue("x"), dialogue("x")});
         },
         {line("DUPLICATE_SCENE_ID", R"({"id":"s1","scene":"2"})", "scenes[2].scene_id", e1),
          line("MISSING_SCENE_REFERENCE", R"({"id":"end","scene":"1"})", "scenes[1].next_scene",
               e1),
          line("MISSING_SCENE_REFERENCE", R"({"id":"gone","scene":"3","choice":"1"})",
               "scenes[3].choices[1].next_scene", e1),
          line("MISSING_SCENE_REFERENCE", R"({"id":"lost","scene":"4","branch":"1"})",
               "scenes[4].branches[1].next_scene", e1),
          line("MISSING_SCENE_REFERENCE", R"({"id":"nowhere","scene":"4"})",
               "scenes[4].default_next_scene", e1),
          // The number in the list ends this script's checks: "never" is not reached.
          line("MISSING_SCENE_REFERENCE", R"({"id":"nope","scene":"5","index":"1"})",
               "scenes[5].next_scenes[1]", e1),
          line("DUPLICATE_SCENE_ID", R"({"id":"x","scene":"1"})", "scenes[1].scene_id", end1)},
         {}},
    };
    // The change is applied before check(), so it reaches both the folder and the metadata.
    // SCOPED_TRACE adds the name of the case to each failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModFiles mod = validMod();
        c.breakIt(mod);
        const ValidationResult result = check(mod);
        EXPECT_EQ(lines(result.errors), c.errors);
        EXPECT_EQ(lines(result.warnings), c.warnings);
    }
}

TEST_F(ModValidatorTest, AMinimumVersionAboveTheMaximumIsAnError)
{
    // The game is at 1.0.0, so a maximum below that also brings the VERSION_UNTESTED warning,
    // while a maximum of exactly 1.0.0 does not. Equal minimum and maximum form a valid range. As
    // text "0.10.0" would sort before "0.9.0" and the inverted range would go unnoticed.
    const struct {
        const char* min;
        const char* max;
        QStringList errors;
        QStringList warnings;
    } cases[] = {
        {"1.0.0",
         "0.9.0",
         {line("VERSION_RANGE_INVERTED", R"({"minVersion":"1.0.0","maxVersion":"0.9.0"})",
               "min_game_version")},
         {line("VERSION_UNTESTED",
               R"({"currentVersion":"1.0.0","minVersion":"1.0.0","maxVersion":"0.9.0"})",
               "max_game_version")}},
        // Compared as numbers, part by part, not as texts.
        {"0.10.0",
         "0.9.0",
         {line("VERSION_RANGE_INVERTED", R"({"minVersion":"0.10.0","maxVersion":"0.9.0"})",
               "min_game_version")},
         {line("VERSION_UNTESTED",
               R"({"currentVersion":"1.0.0","minVersion":"0.10.0","maxVersion":"0.9.0"})",
               "max_game_version")}},
        {"0.9.0", "1.0.0", {}, {}},
        {"1.0.0", "1.0.0", {}, {}},
        // An absent maximum reads as 0.1.0: the range is untested, not wrong, and the MOD loads.
        {"1.0.0",
         nullptr,
         {},
         {line("VERSION_UNTESTED",
               R"({"currentVersion":"1.0.0","minVersion":"1.0.0","maxVersion":"0.1.0"})",
               "max_game_version")}},
        // A version that does not parse is reported as such, and not compared.
        {"1.0",
         "0.9.0",
         {line("INVALID_MIN_VERSION", R"({"version":"1.0"})", "min_game_version")},
         {line("VERSION_UNTESTED",
               R"({"currentVersion":"1.0.0","minVersion":"1.0","maxVersion":"0.9.0"})",
               "max_game_version")}},
    };
    for (const auto& c : cases) {
        // The first operand has to be a std::string, as two plain character pointers cannot be
        // added, and a null maximum must be replaced before it is appended.
        SCOPED_TRACE(std::string(c.min) + " - " + (c.max ? c.max : "(none)"));
        ModFiles mod = validMod();
        mod.modJson["min_game_version"] = c.min;
        // A null maximum removes the key instead of setting it to an empty text, which is a
        // different case with an error of its own, MISSING_MAX_VERSION.
        if (c.max)
            mod.modJson["max_game_version"] = c.max;
        else
            mod.modJson.erase("max_game_version");
        const ValidationResult result = check(mod);
        EXPECT_EQ(lines(result.errors), c.errors);
        EXPECT_EQ(lines(result.warnings), c.warnings);
    }
}

TEST_F(ModValidatorTest, AnUnreadableScriptIsReportedOnceAndSkippedByTheLaterSteps)
{
    // Both contents hold a scene of type "Bad", so a later step that got at the scenes would add
    // INVALID_SCENE_TYPE. The first is cut off and does not parse; the second is well-formed JSON,
    // but a list where an object is needed.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"not JSON", "{\"event_id\": \"e1\", \"scenes\": [{\"type\": \"Bad\"},"},
        {"a list", "[{\"event_id\": \"e1\", \"scenes\": [{\"type\": \"Bad\"}]}]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ModFiles mod = validMod();
        const ModFolderWriter folder = newFolder();
        folder.write(mod);
        // Overwrites the good script after the MOD was written. The metadata comes from the
        // unbroken values and therefore still names the file.
        folder.writeBytes(e1, c.content);
        // Endings get no reading report: a broken ending script is passed over silently.
        folder.writeBytes(end1, c.content);

        const ValidationResult result = check(folder.path(), metadataOf(mod));
        // A fatal assertion, since the next line reads the first element and would go out of range
        // on an empty list.
        ASSERT_EQ(result.errors.size(), 1);
        const ValidationError& error = result.errors[0];
        EXPECT_EQ(error.code, "INVALID_JSON");
        EXPECT_EQ(error.file, e1);
        EXPECT_FALSE(error.field.has_value());
        const QString text = json::toString(json::require(*error.details, "error"), "error");
        // Only the start of the text is fixed. It contains the path of the temporary folder, and
        // what follows "Error: " depends on how the reading failed, so the finding is not compared
        // as a whole line.
        EXPECT_TRUE(text.startsWith("Exception: Failed to read JSON file: " + folder.filePath(e1) +
                                    ", Error: "))
            << text.toStdString();
        EXPECT_EQ(lines(result.warnings), QStringList());
    }
}

TEST_F(ModValidatorTest, AScriptSharedByTwoEventsIsCheckedForEach)
{
    ModFiles mod = validMod();
    (*mod.events)["events"].push_back(test::sampleEventJson(QStringLiteral("e2"), e1));
    // Spoils the first scene of the shared script. The script's own event id stays "e1", which is
    // right for the first event and wrong for the added e2.
    jsonFile(mod, e1)["scenes"][0]["type"] = "monologue";

    const ValidationResult result = check(mod);
    const QString badType =
        line("INVALID_SCENE_TYPE", R"({"type":"monologue","scene":"0"})", "scenes[0].type", e1);
    // Both type errors come before the id mismatch: one step goes through the scripts of all
    // events before the next step compares the ids. The file is examined once per event that names
    // it, not once per file.
    EXPECT_EQ(lines(result.errors),
              QStringList({badType, badType,
                           line("EVENT_ID_MISMATCH", R"({"expected":"e2","actual":"e1"})",
                                "events.e2", e1)}));
}

TEST_F(ModValidatorTest, SizeLimitCountsEveryFileOnceAndFollowsNoLink)
{
    // 100 MiB, that is 104,857,600 bytes, which matches the limit the default configuration
    // reports as "100".
    constexpr qint64 limit = 100 * 1024 * 1024;
    ModFiles player;
    player.modJson = test::samplePlayerModJson(QStringLiteral("big"));
    // A protagonist MOD, so that the scripts and pictures of a character play no part and the size
    // is what these checks turn on. The folder is filled by hand below and holds no mod.json,
    // which keeps the byte count exact.
    const ModMetadata metadata = metadataOf(player);
    // Big files outside the MOD that links inside it point to.
    const ModFolderWriter outside = newFolder();
    outside.writeFile(QStringLiteral("huge.bin"), limit);
    outside.writeFile(QStringLiteral("folder/huge.bin"), limit);

    const ModFolderWriter mod = newFolder();
    // limit - 10 bytes here and 10 in the deeper folder make exactly the limit, so both levels
    // have to be counted for the extra byte added later to matter.
    mod.writeFile(QStringLiteral("data/a.bin"), limit - 10);
    mod.writeFile(QStringLiteral("data/deeper/b.bin"), 10);
    ASSERT_TRUE(QFile::link(outside.filePath("huge.bin"), mod.filePath("linked.bin")));
    ASSERT_TRUE(QFile::link(outside.filePath("folder"), mod.filePath("linked_folder")));
    // A link back to the MOD's own folder. Following it would count the files again or never come
    // to an end.
    ASSERT_TRUE(QFile::link(mod.path(), mod.filePath("data/loop")));

    // A total equal to the limit is still allowed. Following either outside link would add at
    // least another 100 MiB and fail here.
    const ValidationResult atLimit = check(mod.path(), metadata);
    EXPECT_EQ(lines(atLimit.errors), QStringList());
    EXPECT_EQ(lines(atLimit.warnings), QStringList());

    // The total is now 104,857,601 bytes. The comparison is made on the bytes, while the reported
    // size is rounded to two decimals and so still reads "100.00".
    mod.writeFile(QStringLiteral("one.bin"), 1);
    EXPECT_EQ(lines(check(mod.path(), metadata).errors),
              QStringList{line("MOD_SIZE_EXCEEDED", R"({"size":"100.00","max_size":"100"})")});

    // The folder is unchanged; the raised limit takes effect because check() builds its validator
    // from the current config.
    config.maxModSizeMb = 150;
    EXPECT_EQ(lines(check(mod.path(), metadata).errors), QStringList());
}

TEST_F(ModValidatorTest, SizeLimitCountsFilesWhoseNamesAreNotUtf8)
{
    constexpr qint64 limit = 100 * 1024 * 1024;
    ModFiles player;
    player.modJson = test::samplePlayerModJson(QStringLiteral("hidden_bulk"));
    const ModFolderWriter mod = newFolder();
    mod.write(player);
    // Half the limit here and a quarter in each of the two files below make exactly the limit, and
    // what write(player) put in the folder takes the total just above it. Leaving out any one of
    // the three big files would bring it back under.
    mod.writeFile(QStringLiteral("data/a.bin"), limit / 2);
    // No path of ours can name these, yet they take up the user's disk all the same: a file, and
    // a file inside a folder, each with a byte that is not UTF-8 in its name.
    const QByteArray raw = QFile::encodeName(mod.path());
    // The names are built as bytes and passed to the system calls directly, because a QString
    // cannot carry a byte that is not valid UTF-8. A hex escape takes in all hex digits that
    // follow it, so the character after \xff or \xfe has to be something else, here "/" and ".".
    ASSERT_EQ(::mkdir(raw + "/bulk\xff", 0700), 0);
    for (const QByteArray& name : {raw + "/bulk\xff/b.bin", raw + "/c\xfe.bin"}) {
        const int file = ::open(name.constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(file, 0);
        // Sets the length without writing any data. It is this length that has to be counted.
        ASSERT_EQ(::ftruncate(file, limit / 4), 0);
        ::close(file);
    }

    EXPECT_EQ(lines(check(mod.path(), metadataOf(player)).errors),
              QStringList{line("MOD_SIZE_EXCEEDED", R"({"size":"100.00","max_size":"100"})")});
}

TEST_F(ModValidatorTest, AMissingFolderMissesEveryNamedFileAndNothingElse)
{
    const ModFiles mod = validMod();
    // newFolder() hands out names that start with "mod", so this path does not exist.
    const ValidationResult result = check(root.path() + "/absent", metadataOf(mod));
    // The CG is not in the list, although its file is absent too: CGs are looked up from the
    // scenes that show them, and no script could be read. The absent folder itself gives no error
    // and no size finding.
    EXPECT_EQ(
        lines(result.errors),
        QStringList({line("MISSING_PORTRAIT", R"({"path":"portraits/spring/casual/normal.png"})",
                          "character.portraits", "portraits/spring/casual/normal.png"),
                     line("MISSING_EVENT_SCRIPT", R"({"file":"scripts/e1.json"})", "events.e1", e1),
                     line("MISSING_ENDING_SCRIPT", R"({"file":"scripts/end1.json"})",
                          "endings.end1", end1)}));
    EXPECT_EQ(lines(result.warnings), QStringList());
}

TEST_F(ModValidatorTest, PathsOutsideTheModFolderCountAsMissingAndAreNeverRead)
{
    // Beside the MOD: files that would give findings of their own if the validator read them.
    const ModFolderWriter outside = newFolder();
    // Content that does not parse, so reading it would give INVALID_JSON in place of the expected
    // missing script. The two pictures do exist, so following their paths would make the expected
    // errors vanish.
    outside.writeBytes(QStringLiteral("broken.json"), "not json");
    outside.writeFile(QStringLiteral("portrait.png"));
    outside.writeFile(QStringLiteral("cg.png"));
    const QString outsideName = QDir(outside.path()).dirName();
    const ModFolderWriter folder = newFolder();

    // The order matters twice: the expected errors follow it, and the link is created below from
    // the entry with index 4.
    const QString escapingScripts[] = {
        "../" + outsideName + "/broken.json",
        outside.filePath(QStringLiteral("broken.json")),
        // Out and back in, or absolute yet inside: still not a path of the MOD.
        "../" + QDir(folder.path()).dirName() + "/" + e1,
        folder.filePath(e1),
        // A link inside the MOD that leads out of it.
        QStringLiteral("scripts/linked.json"),
    };
    // Steps down into portraits, back up, and then once more up and out into the neighbouring
    // folder, so looking at the start of the path alone would not reveal it.
    const QString portrait = "portraits/../../" + outsideName + "/portrait.png";
    const QString cg = outside.filePath(QStringLiteral("cg.png"));
    const QString downAndUp = QStringLiteral("scripts/../scripts/e1.json");

    ModFiles mod = validMod();
    (*mod.character)["portraits"]["spring"]["casual"]["sad"] = portrait;
    (*mod.character)["cg_gallery"]["cg1"]["path"] = cg;
    // The escaping scripts share the id "x", which is never compared because they count as
    // missing. The path that goes down and up gets the id "e1" to match the script it leads to, or
    // an id mismatch would be added.
    for (const QString& script : escapingScripts)
        (*mod.events)["events"].push_back(test::sampleEventJson(QStringLiteral("x"), script));
    (*mod.events)["events"].push_back(test::sampleEventJson(QStringLiteral("e1"), downAndUp));
    // The MOD is written first so that its scripts folder exists when the link is placed in it.
    folder.write(mod);
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("broken.json")),
                            folder.filePath(escapingScripts[4])));

    QStringList expected{line("MISSING_PORTRAIT", json::write(Json{{"path", portrait}}).constData(),
                              "character.portraits", portrait)};
    // Built in the order of the validator's steps: portraits, then scripts, then the CGs shown by
    // the scripts that could be read. The paths vary from run to run, so json::write produces the
    // details with the same escaping as the findings.
    for (const QString& script : escapingScripts)
        expected.append(line("MISSING_EVENT_SCRIPT",
                             json::write(Json{{"file", script}}).constData(), "events.x", script));
    // A path that goes down and back up stays inside: its script is read like the first one.
    for (const QString& script : {e1, downAndUp})
        expected.append(line("MISSING_CG_FILE",
                             json::write(Json{{"path", cg}, {"scene", "2"}}).constData(),
                             "scenes[2].cg", script));
    // cg1 is shown in scene 2 of e1.json, and that script is read for two events, so the absent CG
    // is reported twice, each time under the path as the event spells it.
    const ValidationResult result = check(folder.path(), metadataOf(mod));
    EXPECT_EQ(lines(result.errors), expected);
    EXPECT_EQ(lines(result.warnings), QStringList());
}

TEST_F(ModValidatorTest, NamedFilesThatLinkOutOrAreNoRegularFilesCountAsMissing)
{
    // The files the checks look for: the portrait, the CG, and the two scripts, which are read.
    const QStringList named{QStringLiteral("portraits/spring/casual/normal.png"),
                            QStringLiteral("cg/one.png"), e1, end1};
    ModFiles mod = validMod();
    const ModFolderWriter outside = newFolder();
    // The outside copies hold valid scripts, so following a link to one would produce no finding
    // at all and differ clearly from a missing file. The pictures are given a script's JSON too,
    // since for them only their presence counts.
    for (const QString& file : named)
        outside.writeJson(file, jsonFile(mod, file == end1 ? end1 : e1));
    // A link to the root of the file system. Any absolute path appended to it reaches the same
    // file, but by way of a linked folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), root.path() + "/slash"));

    const ModFolderWriter missing = newFolder();
    missing.write(mod);
    for (const QString& file : named)
        QFile::remove(missing.filePath(file));
    // The reference result: the same MOD with the named files simply absent. The assertion after
    // it makes sure there are errors to compare with, or the cases below would prove nothing.
    const ValidationResult whenMissing = check(missing.path(), metadataOf(mod));
    ASSERT_FALSE(whenMissing.isValid);

    // How each named file is put in the MOD's place, from its path inside the MOD and the path
    // of a well-formed file of the same name outside it.
    const struct {
        const char* name;
        std::function<bool(const QString& inside, const QString& outside)> make;
        bool missing;
    } kinds[] = {
        {"a named pipe",
         [](const QString& inside, const QString&) { return test::makeNamedPipe(inside); }, true},
        {"a link out",
         [](const QString& inside, const QString& out) { return QFile::link(out, inside); }, true},
        {"a link through a linked folder",
         [this](const QString& inside, const QString& out) {
             // outside paths are absolute and start with "/", so joining them to "/slash" gives a
             // valid path without a separator in between.
             return QFile::link(root.path() + "/slash" + out, inside);
         },
         true},
        {"a link that ends inside",
         [](const QString& inside, const QString&) {
             // The real file has to be moved aside first, as a link cannot be created under a name
             // that is taken. Both names stay inside the MOD, so the file still counts as present.
             return QFile::rename(inside, inside + ".real") &&
                    QFile::link(inside + ".real", inside);
         },
         false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const ModFolderWriter folder = newFolder();
        folder.write(mod);
        QStringList pipes;
        for (const QString& file : named) {
            // Frees the name for the pipe or link. The kind that ends inside needs its file left
            // in place, because it renames it.
            if (kind.missing)
                QFile::remove(folder.filePath(file));
            ASSERT_TRUE(kind.make(folder.filePath(file), outside.filePath(file)));
            // Links need no watching. The list is filled only for the named pipes and stays empty
            // for the other kinds.
            if (QFileInfo(folder.filePath(file)).isSymLink())
                continue;
            pipes.append(folder.filePath(file));
        }
        // Set up before the validator runs, because opening a pipe for reading blocks while nobody
        // writes to it. If the validator opened one, the test could hang; fired() then tells that
        // this happened.
        const test::PipeWatchdog watchdog(pipes);
        const ValidationResult result = check(folder.path(), metadataOf(mod));
        EXPECT_FALSE(watchdog.fired());
        // A file that cannot be used must give the same findings as one that is absent, in the
        // same order. The link that stays inside must give none.
        EXPECT_EQ(lines(result.errors), kind.missing ? lines(whenMissing.errors) : QStringList());
        EXPECT_EQ(lines(result.warnings),
                  kind.missing ? lines(whenMissing.warnings) : QStringList());
    }
}

TEST_F(ModValidatorTest, OnlyTheLocationsItWasGivenAreKnown)
{
    const ModFiles mod = validMod();
    const ModFolderWriter folder = newFolder();
    folder.write(mod);
    // Builds the validator itself rather than through check(), which would pass the fixture's full
    // list of locations. Errors come first in the joined list, then warnings.
    const auto findings = [&](const QStringList& known) {
        const ValidationResult result = awaitTask(
            ModValidator(FileService(), config, known).validate(folder.path(), metadataOf(mod)));
        return lines(result.errors) + lines(result.warnings);
    };

    // With none known the scene's location is an error and its background a warning.
    const QStringList unknownLocations{
        line("INVALID_LOCATION_ID", R"({"id":"park","scene":"3"})", "scenes[3].location", e1),
        line("INVALID_BACKGROUND_ID", R"({"id":"school","scene":"0"})", "scenes[0].background",
             e1)};
    EXPECT_EQ(findings({}), unknownLocations);
    EXPECT_EQ(findings(locationIds), QStringList());
    // With "park" known the location error goes, and the warning about the background "school"
    // remains, so backgrounds are matched against the same list of locations.
    EXPECT_EQ(findings({"park"}), QStringList{unknownLocations[1]});
}

// Needs no fixture, as the function is static and reads neither files nor configuration.
TEST(ModValidatorNames, SnakeCaseBecomesCamelCase)
{
    // Underscores are dropped and the letter after them is raised: in "a__b" the pair acts as one
    // and gives "aB", and a trailing one simply disappears. A leading one raises the first letter,
    // so "_dialogue" becomes "Dialogue", which is no valid scene type; this is why the ending
    // script in the enumeration case is rejected.
    const std::pair<const char*, const char*> cases[] = {
        {"character_show", "characterShow"},
        {"characterShow", "characterShow"},
        {"dialogue_", "dialogue"},
        {"_dialogue", "Dialogue"},
        {"a__b", "aB"},
        {"", ""},
    };
    for (const auto& [snake, camel] : cases)
        EXPECT_EQ(ModValidator::snakeCaseToCamelCase(snake), camel) << snake;
}

} // namespace
} // namespace velmoria
