/*
 * Writes small MOD folders into temporary system, DLC and user roots, loads them with ModLoader
 * and checks the records, the progress reports and the event scripts. A scan or a single load
 * validates a MOD and keeps the scripts its events name; loadEventScript() then serves them
 * without touching the disk, or reads the file on demand. The tests prove this by deleting scripts
 * after the load or by counting file opens. The asset root is state shared by the whole process,
 * so the fixture redirects it to a temporary folder and restores it afterwards.
 */
#include "async/scheduler.h"
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/file_open_counter.h"
#include "helpers/mod_folder_writer.h"
#include "helpers/named_pipe.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ja.h"
#include "models/errors.h"
#include "models/scene_kinds.h"
#include "platform/asset_root.h"
#include "services/mod_loader.h"
#include "services/system_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace velmoria {
namespace {

using test::awaitTask;
using test::with;

// A one-line script whose text tells the MOD and the language it was read for.
Json dialogueScript(const QString& eventId, const QString& line)
{
    // The line "hero" becomes "hero ja" and "hero en", so the text that firstLine() returns tells
    // both which folder a script came from and which language it was read for.
    return test::scriptJson(eventId, Json::array({{{"scene_id", "s1"},
                                                   {"type", "dialogue"},
                                                   {"text_ja", line + " ja"},
                                                   {"text_en", line + " en"}}}));
}

// A valid character MOD with one event and one ending, whose scripts say `line`.
void writeCharacterMod(const QString& folder, const QString& modId, const QString& characterId,
                       const QString& line)
{
    // The ending's script says something else than the event's, so the two cannot be mistaken for
    // each other. The portrait is there because the MOD has to pass validation.
    test::ModFolderWriter(folder).write(
        {test::sampleModJson(modId),
         test::sampleCharacterJson(characterId),
         test::eventsFileJson({test::sampleEventJson("meet", "scripts/meet.json")},
                              {test::sampleEndingJson("end", "scripts/end.json")}),
         {{"scripts/meet.json", dialogueScript("meet", line)},
          {"scripts/end.json", dialogueScript("end", line + " ending")}},
         {"portraits/spring/casual/normal.png"}});
}

// A protagonist MOD: no character, its events in events.json; `extra` is set over its mod.json.
test::ModFolderWriter writePlayerMod(const QString& folder, const QString& modId,
                                     const QList<Json>& events = {},
                                     const Json& extra = Json::object())
{
    test::ModFolderWriter writer(folder);
    test::ModFiles files;
    // Fields in extra win over the sample's, so a test can change one field, such as
    // min_game_version, and keep the rest valid.
    files.modJson = with(test::samplePlayerModJson(modId), extra);
    files.events = test::eventsFileJson(events);
    writer.write(files);
    // The writer is returned so that the caller can add scripts or other files to the same folder.
    return writer;
}

QString firstLine(const EventScript& script)
{
    // value(0) gives a null pointer for a script without scenes, and the cast of a null pointer is
    // null again. Empty scripts and scenes of another type therefore both end in the fallback text
    // instead of a crash.
    const auto dialogue = std::dynamic_pointer_cast<const DialogueScene>(script.scenes.value(0));
    return dialogue ? dialogue->text : QStringLiteral("<no dialogue>");
}

QStringList codes(const ValidationResult& result)
{
    // Keeps the order of the findings and any repeats, so comparing with a one-element list also
    // proves that nothing else was found.
    QStringList list;
    for (const ValidationError& error : result.errors)
        list.append(error.code);
    return list;
}

const CharacterMod* findByPath(const QList<CharacterMod>& mods, const QString& path)
{
    // The result points into the given list and is valid only while that list lives unchanged; it
    // is null if no MOD has the path. Tests use it where the order within one root depends on the
    // directory listing.
    const auto found = std::find_if(mods.cbegin(), mods.cend(),
                                    [&](const CharacterMod& mod) { return mod.modPath == path; });
    return found == mods.cend() ? nullptr : &*found;
}

// Temporary MOD roots: the system root beside a temporary program folder, the DLC and user roots
// in the fake platform's folders.
class ModLoaderTest : public testing::Test {
protected:
    ModLoaderTest()
    {
        // The real configuration is read from the source tree first, because the temporary folder
        // has none. Only then does the root move there, so that systemRoot() starts out missing
        // and the shipped MODs do not mix with the test's own.
        setAssetRoot(test::sourceDir());
        SystemData shipped = awaitTask(SystemLoader().loadSystemData());
        gameConfig = std::move(shipped.gameConfig);
        // Kept for the test of the shipped MODs, whose references to locations must be known to
        // the validator.
        shippedLocationIds = std::move(shipped.listedLocationIds);
        setAssetRoot(program.path());
    }
    // Runs before the members are destroyed, so the asset root no longer points at the temporary
    // folder when that folder is deleted.
    ~ModLoaderTest() override { setAssetRoot(previousAssetRoot); }

    // The program folder has no locations of its own: none is known unless given.
    std::unique_ptr<ModLoader> makeLoader(const char* language = "ja",
                                          const QStringList& locationIds = {}) const
    {
        // Each loader has its own script cache, so a test that needs an empty cache makes a new
        // one. The scheduler belongs to the fixture and thus outlives loaders made within a test;
        // it is mutable because this method is const.
        return std::make_unique<ModLoader>(FileService(),
                                           ModValidator(FileService(), gameConfig, locationIds),
                                           lookupAppLocalizations(QLocale(language)), scheduler);
    }

    QString systemRoot() const { return program.path() + "/data/mods"; }
    QString dlcRoot() const { return platform.applicationSupportDirectory() + "/dlc/mods"; }
    QString userRoot() const { return platform.documentsDirectory() + "/Velmoria/mods"; }

    // Member initialisers run before the constructor's body, so this holds the root as it was
    // before the fixture changed it.
    const QString previousAssetRoot = assetRoot();
    test::FakePlatform platform;
    QTemporaryDir program;
    GameConfig gameConfig;
    QStringList shippedLocationIds;
    // Loaders are awaited on Qt's event loop.
    mutable QtScheduler scheduler;
};

TEST_F(ModLoaderTest, ScanGoesRootByRootAndReportsEveryFolder)
{
    writePlayerMod(systemRoot() + "/a", "a");
    writePlayerMod(dlcRoot() + "/b", "b");
    writePlayerMod(userRoot() + "/c", "c");
    writePlayerMod(userRoot() + "/d", "d");

    QList<std::tuple<QString, int, int>> reports;
    const QList<CharacterMod> mods =
        awaitTask(makeLoader()->scanAndLoadMods([&](const QString& name, int done, int total) {
            reports.append({name, done, total});
        }));

    ASSERT_EQ(mods.size(), 4);
    // The roots come in a fixed order: system, DLC, user. Within one root the order is that of the
    // directory listing, so c and d are compared as a set below.
    EXPECT_EQ(mods[0].modPath, systemRoot() + "/a");
    EXPECT_EQ(mods[1].modPath, dlcRoot() + "/b");
    EXPECT_EQ((QSet<QString>{mods[2].metadata.modId, mods[3].metadata.modId}),
              (QSet<QString>{"c", "d"}));
    for (const CharacterMod& mod : mods) {
        EXPECT_TRUE(mod.isValid) << codes(mod.validationResult).join(", ").toStdString();
        EXPECT_EQ(mod.isEnabled, mod.isValid);
        // MODs in the DLC root count as system MODs too; only those in the user root do not.
        EXPECT_EQ(mod.isSystemMod, mod.metadata.modId == "a" || mod.metadata.modId == "b")
            << mod.metadata.modId.toStdString();
    }
    ASSERT_EQ(reports.size(), 4);
    // Each report names the MOD in the same position of the result, with the count starting at 1:
    // with four folders the last report says 4 of 4.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(reports[i], std::make_tuple(mods[i].metadata.modName, i + 1, 4));
}

// More folders than reading threads, every third one broken: whichever read ends first, the
// records, the reports and each folder's kept scripts follow the listing.
TEST_F(ModLoaderTest, FoldersReadAtOnceAreTakenInTheListingsOrder)
{
    // On a machine with 8 threads this makes 26 folders, so the reads cannot all start at once and
    // folders have to wait for a free thread.
    const int count = 3 * QThread::idealThreadCount() + 2;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("mod_%1").arg(i);
        // Folders 1, 4, 7 and so on get a mod.json that is no JSON. Their reads end early, which
        // gives a different order of completion from the order of the listing.
        if (i % 3 == 1) {
            test::ModFolderWriter(userRoot() + "/" + name).writeBytes("mod.json", "{");
        } else {
            writeCharacterMod(userRoot() + "/" + name, name, "character_" + name, name);
        }
    }
    // Unsorted gives the raw directory order, the one that the scan is expected to keep. Sorting
    // here would compare against the wrong sequence.
    const QStringList listed =
        QDir(userRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);

    QList<std::tuple<QString, int, int>> reports;
    const auto loader = makeLoader();
    const QList<CharacterMod> mods =
        awaitTask(loader->scanAndLoadMods([&](const QString& name, int done, int total) {
            reports.append({name, done, total});
        }));

    ASSERT_EQ(mods.size(), count);
    ASSERT_EQ(reports.size(), count);
    // What plays from here on was kept by the scan.
    for (const QString& name : listed)
        QDir(userRoot() + "/" + name + "/scripts").removeRecursively();
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(listed[i].toStdString());
        const CharacterMod& mod = mods[i];
        EXPECT_EQ(mod.modPath, userRoot() + "/" + listed[i]);
        EXPECT_EQ(mod.metadata.modId, listed[i]);
        EXPECT_EQ(reports[i], std::make_tuple(mod.metadata.modName, i + 1, count));
        // Cutting off the four characters of "mod_" leaves the number used when writing: mod_7
        // gives 7, and 7 % 3 is 1, so it is a broken one. Such a folder still has a record, with
        // its name as the id.
        const bool broken = listed[i].mid(4).toInt() % 3 == 1;
        EXPECT_EQ(mod.isValid, !broken) << codes(mod.validationResult).join(", ").toStdString();
        if (broken)
            continue;
        // The scripts are gone from the disk, so the right text can only come from the cache, and
        // the folder's name in it shows that the parallel reads did not mix up their scripts.
        for (const char* language : {"ja", "en"})
            EXPECT_EQ(firstLine(awaitTask(
                          loader->loadEventScript(mod, "scripts/meet.json", QLocale(language)))),
                      listed[i] + " " + language);
        // Only the scripts of events are kept; an ending's is read when it is asked for.
        EXPECT_THROW(awaitTask(loader->loadEventScript(mod, "scripts/end.json", QLocale("ja"))),
                     VelmoriaException);
    }
}

// What the check decodes is what the preload keeps: a scan opens each file of a MOD once, a
// script that did not decode included, and starting its event afterwards opens none, in either
// language.
TEST_F(ModLoaderTest, AScanOpensEachFileOfAModOnce)
{
    const QString folder = userRoot() + "/mod";
    const QStringList files{"mod.json", "character.json", "events.json", "scripts/meet.json",
                            "scripts/end.json"};
    for (const bool brokenScript : {false, true}) {
        SCOPED_TRACE(brokenScript ? "broken event script" : "well-formed MOD");
        // The second round starts from an empty folder, so nothing written for the first can hide
        // the broken script.
        QDir(folder).removeRecursively();
        writeCharacterMod(folder, "mod", "character", "line");
        if (brokenScript)
            test::ModFolderWriter(folder).writeBytes("scripts/meet.json", "[]");
        std::vector<std::unique_ptr<test::FileOpenCounter>> counters;
        for (const QString& file : files) {
            // The counters are made after the files were written, so only opens by the loader are
            // counted.
            counters.push_back(std::make_unique<test::FileOpenCounter>(folder + "/" + file));
            // A counter that is not watching would report no opens whatever happened, so the test
            // stops here instead of comparing such a number.
            ASSERT_TRUE(counters.back()->watching());
        }

        const auto loader = makeLoader();
        const QList<CharacterMod> mods = awaitTask(loader->scanAndLoadMods());

        ASSERT_EQ(mods.size(), 1);
        // "[]" is well-formed JSON but no object, and the validator reports it under the same code
        // as text that cannot be parsed. The MOD is still listed.
        EXPECT_EQ(codes(mods[0].validationResult),
                  brokenScript ? QStringList{"INVALID_JSON"} : QStringList{});
        for (std::size_t i = 0; i < counters.size(); ++i)
            EXPECT_EQ(counters[i]->opens(), 1) << files[qsizetype(i)].toStdString();

        if (brokenScript) {
            // Nothing was kept of it: asking reads the file and fails as the read does.
            EXPECT_THROW(
                awaitTask(loader->loadEventScript(mods[0], "scripts/meet.json", QLocale("ja"))),
                VelmoriaException);
            // Index 3 is scripts/meet.json in the list above: one open by the scan and one by the
            // request that just failed.
            EXPECT_EQ(counters[3]->opens(), 2);
            continue;
        }
        // Two languages asked for twice make four loads, and the count checked after them must
        // still be the scan's single open.
        for (const char* language : {"ja", "en"})
            for (int round = 0; round < 2; ++round)
                EXPECT_EQ(firstLine(awaitTask(loader->loadEventScript(mods[0], "scripts/meet.json",
                                                                      QLocale(language)))),
                          QStringLiteral("line ") + language);
        EXPECT_EQ(counters[3]->opens(), 1) << "scripts/meet.json";
    }
}

TEST_F(ModLoaderTest, MissingRootsGiveNothingAndTheUserRootIsCreated)
{
    int reports = 0;
    const QList<CharacterMod> mods =
        awaitTask(makeLoader()->scanAndLoadMods([&](const QString&, int, int) { ++reports; }));

    EXPECT_TRUE(mods.isEmpty());
    EXPECT_EQ(reports, 0);
    // The user root is created so that players have a folder to put MODs in, while the missing
    // system root is left missing. Neither counts as an error.
    EXPECT_TRUE(QFileInfo(userRoot()).isDir());
    EXPECT_FALSE(QFileInfo::exists(systemRoot()));
}

TEST_F(ModLoaderTest, BrokenFoldersBecomeDisabledSubstituteRecords)
{
    struct Case {
        QString root;
        QString folder;
        QByteArray modJson; // empty: no mod.json at all
        QByteArray characterJson;
        QString id;
        QString name;
        QString failure; // the start of the failure's text
    };
    const QString prefix = QStringLiteral("MODの読み込みに失敗しました: ");
    // A broken folder keeps what could still be read. bad_flag has a readable id and name, so both
    // survive. In bad_id the id is a number, and then the readable name is dropped as well and
    // both come from the folder. bad_character has a good manifest without a name, so its id stays
    // and only the name comes from the folder.
    const QList<Case> cases{
        {userRoot(), "no_manifest", "", "", "no_manifest", "no_manifest",
         "Exception: mod.json not found in " + userRoot() + "/no_manifest"},
        {systemRoot(), "system_without_manifest", "", "", "system_without_manifest",
         "system_without_manifest",
         "Exception: mod.json not found in " + systemRoot() + "/system_without_manifest"},
        {userRoot(), "not_json", "{", "", "not_json", "not_json",
         "Exception: Failed to read JSON file: " + userRoot() + "/not_json/mod.json, Error: "},
        {userRoot(), "bad_flag", R"({"mod_id": "named", "mod_name": "Named", "is_dlc": "yes"})", "",
         "named", "Named", "FormatException: "},
        {userRoot(), "bad_id", R"({"mod_id": 5, "mod_name": "Named", "is_dlc": "yes"})", "",
         "bad_id", "bad_id", "FormatException: "},
        {userRoot(), "bad_character",
         R"({"mod_id": "with_character", "character_file": "character.json"})", R"({"id": 1})",
         "with_character", "bad_character", "FormatException: "},
    };
    for (const Case& c : cases) {
        const test::ModFolderWriter writer(c.root + "/" + c.folder);
        // An empty text leaves the file out altogether, which is a different failure from a file
        // that exists but cannot be parsed.
        if (!c.modJson.isEmpty())
            writer.writeBytes("mod.json", c.modJson);
        if (!c.characterJson.isEmpty())
            writer.writeBytes("character.json", c.characterJson);
    }

    const QList<CharacterMod> mods = awaitTask(makeLoader()->scanAndLoadMods());

    // A failed folder neither disappears nor stops the scan of the others.
    ASSERT_EQ(mods.size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const CharacterMod* mod = findByPath(mods, c.root + "/" + c.folder);
        ASSERT_NE(mod, nullptr);
        const bool systemRoot = c.root != userRoot();
        EXPECT_EQ(mod->metadata.modId, c.id);
        EXPECT_EQ(mod->metadata.modName, c.name);
        EXPECT_FALSE(mod->isEnabled);
        EXPECT_FALSE(mod->isValid);
        // Whether a substitute record is a system MOD and official depends on its root alone, as
        // there may be no manifest to ask.
        EXPECT_EQ(mod->isSystemMod, systemRoot);
        EXPECT_EQ(mod->metadata.isOfficial, systemRoot);
        EXPECT_EQ(mod->metadata.maxGameVersion, "99.99.99");
        EXPECT_EQ(mod->metadata.description, "Error loading MOD");
        EXPECT_FALSE(mod->metadata.character);
        EXPECT_FALSE(mod->validationResult.isValid);
        // The single error carries the localised prefix followed by the cause; only the start is
        // compared, as the text of a parse error goes on after it.
        ASSERT_EQ(mod->validationResult.errors.size(), 1);
        EXPECT_EQ(mod->validationResult.errors[0].code, "MOD_LOAD_FAILED");
        EXPECT_TRUE(mod->validationResult.errors[0].message.startsWith(prefix + c.failure))
            << mod->validationResult.errors[0].message.toStdString();
    }
}

TEST_F(ModLoaderTest, ValidatorVerdictDecidesEnabled)
{
    writeCharacterMod(userRoot() + "/good", "good", "good_char", "hi");
    // The MOD requires at least version 9.0.0, which the game does not reach. Its files are
    // well-formed, so it keeps its own metadata and gets the validator's code, not the
    // MOD_LOAD_FAILED of a substitute record.
    writePlayerMod(userRoot() + "/too_new", "too_new", {},
                   {{"min_game_version", "9.0.0"}, {"max_game_version", "9.0.0"}});

    const QList<CharacterMod> mods = awaitTask(makeLoader()->scanAndLoadMods());

    const CharacterMod* good = findByPath(mods, userRoot() + "/good");
    const CharacterMod* tooNew = findByPath(mods, userRoot() + "/too_new");
    ASSERT_TRUE(good && tooNew);
    EXPECT_TRUE(good->isValid && good->isEnabled)
        << codes(good->validationResult).join(", ").toStdString();
    ASSERT_TRUE(good->metadata.character);
    EXPECT_EQ(good->metadata.character->id, "good_char");
    EXPECT_FALSE(tooNew->isValid || tooNew->isEnabled);
    EXPECT_EQ(codes(tooNew->validationResult), QStringList{"VERSION_TOO_LOW"});
}

TEST_F(ModLoaderTest, EventsMetadataFileMergesIntoTheCharacter)
{
    const Json ownEvents = Json::array({test::sampleEventJson("own", "scripts/own.json")});
    const Json fileEvents = Json::array({test::sampleEventJson("file_one", "scripts/one.json"),
                                         test::sampleEventJson("file_two", "scripts/two.json")});
    const Json fileEndings = Json::array({test::sampleEndingJson("end", "scripts/end.json")});
    struct Case {
        const char* name;
        Json eventsMetadata; // null: the named file is missing
        QStringList events;
        QStringList endings;
    };
    // A list in the events file takes the place of the character's own list: with "events"
    // present, "own" is gone. A key that is missing leaves the character's list alone, and one
    // that is no list is ignored without failing the MOD.
    const QList<Case> cases{
        {"events only", {{"events", fileEvents}}, {"file_one", "file_two"}, {}},
        {"endings only", {{"endings", fileEndings}}, {"own"}, {"end"}},
        {"endings not a list",
         {{"events", fileEvents}, {"endings", "none"}},
         {"file_one", "file_two"},
         {}},
        {"file missing", nullptr, {"own"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a folder of its own, such as endings_not_a_list, so files of one case
        // cannot leak into the next.
        const test::ModFolderWriter writer(userRoot() + "/" + QString(c.name).replace(' ', '_'));
        writer.writeJson("mod.json", test::sampleModJson("m"));
        // Only the male entry names a relationship; the female one takes it over.
        writer.writeJson("character.json",
                         with(test::sampleCharacterJson("c"),
                              {{"events", ownEvents},
                               {"initial_stats",
                                {{"male", {{"affection", 0}, {"relationship", "friend"}}},
                                 {"female", {{"affection", 0}}}}}}));
        if (!c.eventsMetadata.is_null())
            writer.writeJson("events.json", c.eventsMetadata);

        const CharacterMod mod = awaitTask(makeLoader()->loadMod(writer.path()));

        ASSERT_TRUE(mod.metadata.character);
        const Character& merged = *mod.metadata.character;
        QStringList events, endings;
        for (const EventDefinition& e : merged.events)
            events.append(e.id);
        for (const EndingDefinition& e : merged.endings)
            endings.append(e.id);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(endings, c.endings);
        // The relationship carried over from the male entry has to survive the merge, which
        // touches only events and endings.
        EXPECT_EQ(merged.getInitialRelationshipForPlayer(Gender::female), Relationship::friend_);
    }
}

TEST_F(ModLoaderTest, CharacterFileNamedNullOrMissingGivesAModWithoutCharacter)
{
    // "null" as a text means no file; the events metadata is then never read, broken as it is.
    const test::ModFolderWriter nullText(userRoot() + "/null_text");
    nullText.writeJson("mod.json",
                       with(test::sampleModJson("null_text"), {{"character_file", "null"}}));
    nullText.writeBytes("events.json", "{");
    const test::ModFolderWriter missing(userRoot() + "/missing");
    // Here the manifest names a file that does not exist. As with the text "null", the MOD loads
    // without a character and stays valid; a file that exists but is malformed fails the load
    // instead, as the bad_character case shows.
    missing.writeJson("mod.json",
                      with(test::sampleModJson("missing"), {{"character_file", "nowhere.json"}}));

    const auto loader = makeLoader();
    for (const QString& folder : {nullText.path(), missing.path()}) {
        const CharacterMod mod = awaitTask(loader->loadMod(folder));
        EXPECT_FALSE(mod.metadata.character) << folder.toStdString();
        EXPECT_TRUE(mod.isValid) << codes(mod.validationResult).join(", ").toStdString();
    }
}

TEST_F(ModLoaderTest, ScanPreloadsEveryEventScriptInBothLanguages)
{
    // Two events name scripts/a.json, which checks that a shared script is preloaded correctly as
    // well. As this is a protagonist MOD, the events come from events.json without any character.
    const test::ModFolderWriter player = writePlayerMod(
        userRoot() + "/player", "player_male",
        {test::sampleEventJson("a", "scripts/a.json"), test::sampleEventJson("b", "scripts/b.json"),
         test::sampleEventJson("a_again", "scripts/a.json")});
    player.writeJson("scripts/a.json", dialogueScript("a", "first"));
    player.writeJson("scripts/b.json", dialogueScript("b", "second"));

    const auto loader = makeLoader();
    const QList<CharacterMod> mods = awaitTask(loader->scanAndLoadMods());
    ASSERT_EQ(mods.size(), 1);

    // Served from the cache: the files are gone.
    QDir(player.filePath("scripts")).removeRecursively();
    const std::pair<const char*, const char*> scripts[] = {{"scripts/a.json", "first"},
                                                           {"scripts/b.json", "second"}};
    for (const auto& [script, line] : scripts)
        for (const char* language : {"ja", "en"})
            EXPECT_EQ(
                firstLine(awaitTask(loader->loadEventScript(mods[0], script, QLocale(language)))),
                QStringLiteral("%1 %2").arg(line, language));

    // With the cache emptied the loader has to go back to the disk, where the file no longer
    // exists. The throw also confirms that the texts above did come from the cache.
    loader->clearEventScriptCache();
    EXPECT_THROW(awaitTask(loader->loadEventScript(mods[0], "scripts/a.json", QLocale("ja"))),
                 VelmoriaException);
}

TEST_F(ModLoaderTest, UnreadableScriptIsSkippedByThePreloadAndFailsWhenAsked)
{
    const test::ModFolderWriter player = writePlayerMod(
        userRoot() + "/player", "player", {test::sampleEventJson("a", "scripts/broken.json")});
    player.writeBytes("scripts/broken.json", "{");

    const auto loader = makeLoader();
    const QList<CharacterMod> mods = awaitTask(loader->scanAndLoadMods());
    // The broken script does not remove its MOD from the result; the error surfaces only when that
    // script is asked for.
    ASSERT_EQ(mods.size(), 1);
    // Caught by hand because the message is checked: it has to name the full path of the file,
    // which is what a MOD's author needs to find the mistake.
    try {
        awaitTask(loader->loadEventScript(mods[0], "scripts/broken.json", QLocale("ja")));
        FAIL() << "an unreadable script loaded";
    } catch (const VelmoriaException& error) {
        EXPECT_TRUE(error.message().startsWith(
            "Failed to read JSON file: " + player.filePath("scripts/broken.json") + ", Error: "))
            << error.message().toStdString();
    }
    // The failure kept nothing: the mended file is read.
    player.writeJson("scripts/broken.json", dialogueScript("a", "mended"));
    EXPECT_EQ(firstLine(awaitTask(
                  loader->loadEventScript(mods[0], "scripts/broken.json", QLocale("ja")))),
              "mended ja");
}

TEST_F(ModLoaderTest, OtherLanguagesAreReadOnFirstUseThenCached)
{
    const test::ModFolderWriter folder = writePlayerMod(userRoot() + "/m", "m");
    folder.writeJson("scripts/x.json", dialogueScript("x", "line"));
    const auto loader = makeLoader();
    // Set up before the load, so that a preload of this script would be counted.
    test::FileOpenCounter opens(folder.filePath("scripts/x.json"));
    ASSERT_TRUE(opens.watching());
    const CharacterMod mod = awaitTask(loader->loadMod(folder.path()));
    // No event names it, so the load kept nothing of it.
    EXPECT_EQ(opens.opens(), 0);

    // Any language but English reads the Japanese texts.
    EXPECT_EQ(firstLine(awaitTask(loader->loadEventScript(mod, "scripts/x.json", QLocale("fr")))),
              "line ja");
    EXPECT_EQ(opens.opens(), 1);
    QFile::remove(folder.filePath("scripts/x.json"));
    // The file is deleted, so this second request can be answered only from what the first one
    // kept.
    EXPECT_EQ(firstLine(awaitTask(loader->loadEventScript(mod, "scripts/x.json", QLocale("fr")))),
              "line ja");
    // Cached for French only: Japanese asks for the file again.
    EXPECT_THROW(awaitTask(loader->loadEventScript(mod, "scripts/x.json", QLocale("ja"))),
                 VelmoriaException);
}

// A MOD that takes over another's id must play the scripts of its own folder, in both languages,
// even where both name the same script path.
TEST_F(ModLoaderTest, ModsSharingAnIdKeepTheirOwnScripts)
{
    writeCharacterMod(systemRoot() + "/hero", "hero", "hero", "system");
    writeCharacterMod(userRoot() + "/my_hero", "hero", "hero", "user");

    const auto loader = makeLoader();
    const QList<CharacterMod> mods = awaitTask(loader->scanAndLoadMods());
    // The loader does not settle the clash of ids; both MODs are returned, the one of the system
    // root first.
    ASSERT_EQ(mods.size(), 2);
    // Deleting both script folders forces the answers out of the cache. Entries kept under the id
    // and script path alone would collide here, and one MOD would speak the other's lines.
    QDir(systemRoot() + "/hero/scripts").removeRecursively();
    QDir(userRoot() + "/my_hero/scripts").removeRecursively();

    for (const char* language : {"ja", "en"}) {
        EXPECT_EQ(firstLine(awaitTask(
                      loader->loadEventScript(mods[0], "scripts/meet.json", QLocale(language)))),
                  QStringLiteral("system ") + language);
        EXPECT_EQ(firstLine(awaitTask(
                      loader->loadEventScript(mods[1], "scripts/meet.json", QLocale(language)))),
                  QStringLiteral("user ") + language);
    }
}

TEST_F(ModLoaderTest, AssetPathsStayInsideTheModFolder)
{
    // Only modPath is set, and /m/x need not exist: the path is resolved as text, without looking
    // at the disk.
    CharacterMod mod;
    mod.modPath = "/m/x";
    // A path may step back as long as it stays inside: "portraits/../cg/b.jpg" becomes cg/b.jpg.
    // It has no value if it leaves the folder, is absolute or, like "." and the empty text, names
    // no file in it. "..a" is an ordinary folder name.
    const QList<std::pair<QString, std::optional<QString>>> cases{
        {"portraits/a.png", "/m/x/portraits/a.png"},
        {"./portraits/a.png", "/m/x/portraits/a.png"},
        {"portraits/../cg/b.jpg", "/m/x/cg/b.jpg"},
        {"..a/b.png", "/m/x/..a/b.png"},
        {"/etc/passwd", std::nullopt},
        {"../y/portraits/a.png", std::nullopt},
        {"portraits/../../y/a.png", std::nullopt},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ModLoader::resolveAssetPath(mod, path), expected) << path.toStdString();
}

TEST_F(ModLoaderTest, FilesNamedOutsideTheFolderCountAsMissing)
{
    // Well-formed files beside the MOD roots, which a MOD must not reach.
    const test::ModFolderWriter outside(program.path() + "/outside");
    outside.writeJson("character.json", test::sampleCharacterJson("stolen"));
    outside.writeJson("script.json", dialogueScript("a", "outside"));
    // The MOD lies in Velmoria/mods/climber under the documents folder, so three steps up reach
    // the documents folder, and the relative path leads on from there to the files outside.
    const QString climb =
        "../../../" + QDir(platform.documentsDirectory()).relativeFilePath(outside.path());
    const test::ModFolderWriter climber = writePlayerMod(
        userRoot() + "/climber", "climber", {test::sampleEventJson("a", climb + "/script.json")},
        {{"character_file", climb + "/character.json"}});
    // Makes sure that the climbing path really leads to the file. Otherwise the missing character
    // below could be due to a wrong path instead of the loader's confinement.
    ASSERT_TRUE(QFileInfo::exists(climber.filePath(climb + "/character.json")));

    const auto loader = makeLoader();
    const QList<CharacterMod> mods = awaitTask(loader->scanAndLoadMods());

    ASSERT_EQ(mods.size(), 1);
    // The outside character is well-formed, so its absence means that the file was treated as
    // missing.
    EXPECT_FALSE(mods[0].metadata.character);
    EXPECT_THROW(awaitTask(loader->loadEventScript(mods[0], climb + "/script.json", QLocale("ja"))),
                 VelmoriaException);
}

TEST_F(ModLoaderTest, ScanDoesNotFollowLinksOutOfARoot)
{
    // A complete, valid MOD: if the scan followed the link, it would be listed like any other.
    writePlayerMod(program.path() + "/elsewhere/linked", "linked");
    writePlayerMod(userRoot() + "/real", "real");
    ASSERT_TRUE(QFile::link(program.path() + "/elsewhere/linked", userRoot() + "/linked"));

    const QList<CharacterMod> mods = awaitTask(makeLoader()->scanAndLoadMods());

    ASSERT_EQ(mods.size(), 1);
    EXPECT_EQ(mods[0].metadata.modId, "real");
}

// What a scan gave, one line per MOD, and what the script then gives in each interface language
// (and whether that opened its file, which a kept script does not) and in one that is always read
// on demand: two scans that agree here treated the MOD's files alike.
QStringList scanOutcome(ModLoader& loader, const QString& scriptPath)
{
    QStringList lines;
    const QList<CharacterMod> mods = awaitTask(loader.scanAndLoadMods());
    for (const CharacterMod& mod : mods) {
        QStringList events;
        if (mod.metadata.character)
            for (const EventDefinition& event : mod.metadata.character->events)
                events.append(event.id);
        QStringList findings;
        // The file is part of the line because the same code and message for another file would be
        // a different outcome.
        for (const ValidationError& error : mod.validationResult.errors)
            findings.append(error.code + u' ' + error.file.value_or(QString()) + u' ' +
                            error.message);
        lines.append(QStringList{mod.metadata.modId, mod.metadata.modName,
                                 mod.isValid ? "valid" : "invalid",
                                 mod.metadata.character ? mod.metadata.character->id : "-",
                                 events.join(u','), findings.join(u',')}
                         .join(u'|'));
    }
    // Created after the scan, so it counts only what the requests below open. Both helpers use
    // value(0), which copes with an empty result.
    test::FileOpenCounter opens(mods.value(0).modPath + "/" + scriptPath);
    // The count is never reset, so the order matters. French comes last because it is not
    // preloaded: a kept script gives "own ja", "own en" and then "own ja opened". Asked first, it
    // would mark the two others as opened too.
    for (const char* language : {"ja", "en", "fr"}) {
        QString line;
        try {
            line = firstLine(
                awaitTask(loader.loadEventScript(mods.value(0), scriptPath, QLocale(language))));
        } catch (const VelmoriaException&) {
            // The cause is left out, as only success or failure has to agree between two scans.
            line = QStringLiteral("read failed");
        }
        lines.append(line + (opens.opens() > 0 ? " opened" : ""));
    }
    return lines;
}

TEST_F(ModLoaderTest, AFileThatLinksOutOrIsNoRegularFileCountsAsMissingAndIsNeverOpened)
{
    enum class Kind { linkOut, pipe, linkInside };
    struct Case {
        bool playerMod;
        QString file;
        // Well-formed content that would show in the outcome if the file outside were read.
        Json outsideContent;
    };
    const QList<Case> cases{
        {false, "mod.json", test::sampleModJson("stolen")},
        {false, "character.json", test::sampleCharacterJson("stolen")},
        {false, "events.json",
         test::eventsFileJson({test::sampleEventJson("stolen", "scripts/meet.json")})},
        {false, "scripts/meet.json", dialogueScript("meet", "stolen")},
        {true, "events.json", test::eventsFileJson({test::sampleEventJson("a", "scripts/a.json")})},
        {true, "scripts/a.json", dialogueScript("a", "stolen")},
    };
    const QString folder = userRoot() + "/m";
    const test::ModFolderWriter outside(program.path() + "/outside");
    const auto writeMod = [&](const Case& c) {
        // The round before may have left a link or a pipe in the folder, and writing to it would
        // go to the wrong place or block. Starting from an empty folder avoids both.
        QDir(folder).removeRecursively();
        if (c.playerMod)
            writePlayerMod(folder, "player", {test::sampleEventJson("a", "scripts/a.json")})
                .writeJson("scripts/a.json", dialogueScript("a", "own"));
        else
            writeCharacterMod(folder, "m", "own", "own");
    };

    // One watchdog for the whole test: once a read has hung for the wait limit, every later one
    // is let through at once, so that the test ends within its time however many hang.
    QStringList pipes;
    // Opening a named pipe for reading blocks until something opens it for writing, so a loader
    // that did so would hang the test. The watchdog therefore knows each path at which a pipe will
    // be made.
    for (const Case& c : cases)
        pipes.append(folder + "/" + c.file);
    const test::PipeWatchdog watchdog(pipes);

    for (const Case& c : cases) {
        const QString script = c.playerMod ? "scripts/a.json" : "scripts/meet.json";
        const QString path = folder + "/" + c.file;
        writeMod(c);
        // These two runs set the standards: the outcome with the file in place and the outcome
        // without it. Each uses a new loader, since scripts cached by one would hide the change.
        const QStringList untouched = scanOutcome(*makeLoader(), script);
        QFile::remove(path);
        const QStringList missing = scanOutcome(*makeLoader(), script);
        // If removing the file changed nothing, the comparisons below could not tell the two
        // outcomes apart.
        ASSERT_NE(missing, untouched) << c.file.toStdString();

        for (const Kind kind : {Kind::linkOut, Kind::pipe, Kind::linkInside}) {
            SCOPED_TRACE(c.file.toStdString() + (c.playerMod ? " of a protagonist MOD" : "") +
                         " as " +
                         (kind == Kind::linkOut ? "a link out"
                          : kind == Kind::pipe  ? "a named pipe"
                                                : "a link inside"));
            writeMod(c);
            // The slash is replaced so that the target lies directly in the outside folder:
            // scripts/meet.json becomes scripts_meet.json.
            QString target = outside.filePath(QString(c.file).replace(u'/', u'_'));
            outside.writeJson(QFileInfo(target).fileName(), c.outsideContent);
            // The MOD's own file moves to a ".real" name beside the old one and the link leads
            // there, so the content is unchanged and only the way to it goes through a link.
            if (kind == Kind::linkInside) {
                target = path + ".real";
                ASSERT_TRUE(QFile::rename(path, target));
            } else {
                QFile::remove(path);
            }
            if (kind == Kind::pipe) {
                target = path;
                ASSERT_TRUE(test::makeNamedPipe(path));
            } else {
                ASSERT_TRUE(QFile::link(target, path));
            }
            // Watches the place where an open would arrive: the file outside, the pipe itself or
            // the renamed file inside the folder.
            test::FileOpenCounter opens(target);
            ASSERT_TRUE(opens.watching());

            const QStringList outcome = scanOutcome(*makeLoader(), script);

            EXPECT_FALSE(watchdog.fired());
            if (kind == Kind::linkInside) {
                // A link that stays inside the folder is followed like a regular file, including
                // which requests open it.
                EXPECT_EQ(outcome, untouched);
            } else {
                EXPECT_EQ(outcome, missing);
                // An equal outcome alone is not enough: the loader could have opened the file and
                // then discarded it, and with a pipe that open would already have blocked.
                EXPECT_EQ(opens.opens(), 0);
            }
        }
    }
}

TEST_F(ModLoaderTest, AFolderWhoseNameIsNotUtf8IsListedAsABrokenMod)
{
    writePlayerMod(userRoot() + "/good", "good");
    // The names are handled as raw bytes with POSIX calls, because a QString cannot hold bytes
    // that are not valid UTF-8 and turn back into the same name.
    const QByteArray root = QFile::encodeName(userRoot()) + '/';
    // Two names that decode alike, one of them holding a well-formed MOD; a valid character
    // before an overlong one; and a file and a link, which are no MOD folders.
    for (const QByteArray& name :
         {QByteArray("bad\xff"), QByteArray("bad\xfe"), QByteArray("\xc3\xa4\xc0\xaf")})
        ASSERT_EQ(::mkdir(root + name, 0700), 0);
    const QByteArray manifest = json::write(test::samplePlayerModJson("hidden"));
    const int file = ::open(root + "bad\xff/mod.json", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, manifest.constData(), std::size_t(manifest.size())), manifest.size());
    ::close(file);
    ASSERT_EQ(::close(::open(root + "file\xfd", O_WRONLY | O_CREAT, 0600)), 0);
    ASSERT_EQ(::symlink(root + "good", root + "link\xfc"), 0);

    QStringList names;
    const QList<CharacterMod> mods = awaitTask(
        makeLoader()->scanAndLoadMods([&](const QString& name, int, int) { names.append(name); }));

    // The good MOD and the three folders with unreadable names; the stray file and the link are
    // not counted.
    ASSERT_EQ(mods.size(), 4);
    EXPECT_EQ(mods[0].metadata.modId, "good");
    EXPECT_TRUE(mods[0].isValid);
    const QString replaced = QString(QChar::ReplacementCharacter);
    // The id spells each invalid byte as \xNN and keeps valid characters, so the first two folders
    // stay distinguishable. The path has one replacement character per invalid byte: the overlong
    // pair gives two, and the first two paths come out the same.
    const QList<std::pair<QString, QString>> broken{{"bad\\xff", "/bad" + replaced},
                                                    {"bad\\xfe", "/bad" + replaced},
                                                    {"ä\\xc0\\xaf", "/ä" + replaced + replaced}};
    for (const auto& [id, path] : broken) {
        SCOPED_TRACE(id.toStdString());
        // Searched by id, since findByPath() could not tell apart the two folders whose paths
        // decode alike.
        const auto found = std::find_if(mods.cbegin(), mods.cend(), [&id](const CharacterMod& mod) {
            return mod.metadata.modId == id;
        });
        ASSERT_NE(found, mods.cend());
        EXPECT_EQ(found->metadata.modName, id);
        EXPECT_EQ(found->modPath, userRoot() + path);
        EXPECT_FALSE(found->isValid || found->isEnabled);
        ASSERT_EQ(codes(found->validationResult), QStringList{"MOD_LOAD_FAILED"});
        // The folder bad\xff holds a good manifest, yet the record says that its files cannot be
        // read: the decoded path no longer leads to the folder on disk.
        EXPECT_EQ(found->validationResult.errors[0].message,
                  "MODの読み込みに失敗しました: Exception: The folder name " + id +
                      " is not valid UTF-8, so its files cannot be read; rename the folder");
        EXPECT_TRUE(names.contains(id));
    }
}

TEST_F(ModLoaderTest, ProgressNamesFollowTheInterfaceLanguage)
{
    // This MOD has names in both languages; the other has only mod_name, which is then shown in
    // English too.
    writePlayerMod(userRoot() + "/both", "both", {},
                   {{"mod_name", "両方"}, {"mod_name_en", "Both"}});
    writePlayerMod(userRoot() + "/japanese", "japanese", {}, {{"mod_name", "日本語"}});

    const QList<std::pair<const char*, QStringList>> cases{
        {"ja", {"両方", "日本語"}},
        {"en", {"Both", "日本語"}},
    };
    for (const auto& [language, expected] : cases) {
        QStringList names;
        awaitTask(makeLoader(language)->scanAndLoadMods(
            [&](const QString& name, int, int) { names.append(name); }));
        // The order within the root depends on the directory listing, so both lists are sorted
        // before comparing. The expected one is copied first because the loop's binding is const.
        std::sort(names.begin(), names.end());
        QStringList sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(names, sorted) << language;
    }
}

TEST(AppLocalizationsTest, LooksUpEnglishAndJapaneseOnly)
{
    const auto english = lookupAppLocalizations(QLocale("en_GB"));
    EXPECT_EQ(english->localeName(), "en");
    EXPECT_TRUE(dynamic_cast<const AppLocalizationsEn*>(english.get()));
    const auto japanese = lookupAppLocalizations(QLocale("ja"));
    EXPECT_EQ(japanese->localeName(), "ja");
    EXPECT_TRUE(dynamic_cast<const AppLocalizationsJa*>(japanese.get()));
    // There is no fallback to one of the two languages: a caller with another locale has to choose
    // one itself. This differs from loadEventScript(), which accepts French and reads the Japanese
    // texts.
    EXPECT_THROW(lookupAppLocalizations(QLocale("fr")), VelmoriaException);
}

TEST_F(ModLoaderTest, ShippedModsLoadValidAndEnabled)
{
    // The only test that scans the real system root. The temporary user root stays in place and is
    // empty at this point, and the fixture's destructor restores the asset root.
    setAssetRoot(test::sourceDir());
    // The shipped MODs may refer to the game's locations, which the validator accepts only if it
    // is given their ids.
    const auto loader = makeLoader("ja", shippedLocationIds);
    const QList<CharacterMod> mods = awaitTask(loader->scanAndLoadMods());

    const QStringList shipped = QDir(test::sourceDir() + QStringLiteral("/data/mods"))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Counted from the folder at run time, so adding a MOD to the shipped data needs no change
    // here.
    ASSERT_EQ(mods.size(), shipped.size());
    for (const CharacterMod& mod : mods) {
        SCOPED_TRACE(mod.modPath.toStdString());
        EXPECT_TRUE(mod.isValid) << codes(mod.validationResult).join(", ").toStdString();
        EXPECT_TRUE(mod.isEnabled);
        EXPECT_TRUE(mod.isSystemMod);
        EXPECT_TRUE(mod.metadata.character || mod.metadata.isPlayerMod);
    }
    // The first event script of a shipped character plays without opening its file again.
    // Counted on a copy: tests running beside this one open the shipped files too.
    const auto character = std::find_if(mods.cbegin(), mods.cend(), [](const CharacterMod& mod) {
        // A character with at least one event is needed, because events[0] is read from its copy
        // below.
        return mod.metadata.character && !mod.metadata.character->events.isEmpty();
    });
    ASSERT_NE(character, mods.cend());
    const QString copy = userRoot() + "/shipped";
    QDirIterator files(character->modPath, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // Cutting off the length of the MOD's path leaves the rest with its leading slash, such as
        // "/scripts/x.json", which is why nothing is put between the two parts.
        const QString target = copy + file.mid(character->modPath.size());
        // QFile::copy() does not create folders, so the parent is made first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
    const CharacterMod copied = awaitTask(loader->loadMod(copy));
    ASSERT_TRUE(copied.isValid);
    const QString script = copied.metadata.character->events[0].scriptFile;
    // The counter starts after the load, so the final zero means that neither language needed the
    // file again: loadMod() keeps event scripts just as a scan does.
    test::FileOpenCounter opens(copy + "/" + script);
    ASSERT_TRUE(opens.watching());
    for (const char* language : {"ja", "en"})
        EXPECT_FALSE(
            awaitTask(loader->loadEventScript(copied, script, QLocale(language))).scenes.isEmpty());
    EXPECT_EQ(opens.opens(), 0);
}

} // namespace
} // namespace velmoria
