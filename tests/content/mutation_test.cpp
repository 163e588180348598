// Every reader of content, fed damaged copies of the shipped files: it may read an input or
// refuse it with the project's own failure, never fail otherwise, hang or trip a sanitizer.
// Seeds and counts are fixed, so every run tries the same inputs.
#include "async/scheduler.h"
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/json_mutator.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "helpers/warning_log.h"
#include "l10n/app_localizations.h"
#include "models/app_settings.h"
#include "models/character.h"
#include "models/errors.h"
#include "models/event_definition.h"
#include "models/event_script.h"
#include "models/game_config.h"
#include "models/game_state.h"
#include "models/location.h"
#include "models/mod_metadata.h"
#include "models/player_config.h"
#include "models/save_data.h"
#include "models/sound_config.h"
#include "models/staff_roll.h"
#include "models/ui_background.h"
#include "models/ui_config.h"
#include "platform/asset_root.h"
#include "services/file_service.h"
#include "services/mod_loader.h"
#include "services/mod_validator.h"
#include "services/system_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>

namespace velmoria {
namespace {

using test::awaitTask;
using test::runMutations;

const QString sourceDir = test::sourceDir();
// Built from sourceDir and so must stay below it: globals of one source file are initialised in
// the order of their definition.
const QString modsDir = sourceDir + QStringLiteral("/data/mods");

// Inputs per reader, for well under a minute in all on two busy cores of the sanitized build.
// A MOD load reads and checks a whole folder for each input, many times a record's cost.
constexpr int recordInputs = 2000;
constexpr int loaderInputs = 500;
constexpr std::uint64_t fixedSeed = 20260417;

// Throws a type other than the project's own failure, so that a broken test set-up is not mistaken
// for an input the reader refused.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// QSaveFile writes to a temporary file and replaces the target only on commit(), so the target
// holds either the old or the new content in full. A short write counts as a failure, and without
// the commit nothing would change.
void writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Sorted by name, so that the seeds built from the list come in the same order on every machine.
// With a fixed random seed, the order of the seeds also decides which inputs are tried.
QStringList shippedModFolders()
{
    QStringList folders;
    for (const QString& name :
         QDir(modsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.append(modsDir + u'/' + name);
    return folders;
}

// The file of every shipped MOD that has it.
QList<QByteArray> shippedModFiles(const QString& name)
{
    // Folders without the file are passed over, since a MOD need not have a character.json.
    QList<QByteArray> texts;
    for (const QString& folder : shippedModFolders())
        if (QFileInfo(folder + u'/' + name).isFile())
            texts.append(readFile(folder + u'/' + name));
    return texts;
}

// Every scene of the shipped scripts, each in a script of its own: every kind of scene is among
// them, and small seeds give more inputs for the time.
QList<QByteArray> shippedScenes()
{
    QList<QByteArray> seeds;
    for (const QString& folder : shippedModFolders()) {
        const QStringList names =
            QDir(folder + "/scripts").entryList({"*.json"}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            Json script = json::parseObject(readFile(folder + "/scripts/" + name));
            // A copy and not a reference, because the loop overwrites the array in the script
            // while it walks over these scenes.
            const Json scenes = json::requireArray(script, "scenes");
            for (const Json& scene : scenes) {
                // Only the scenes are replaced; every other key of the script stays, so each seed
                // is still a complete script that the reader accepts before it is damaged.
                script["scenes"] = Json::array({scene});
                seeds.append(json::write(script));
            }
        }
    }
    return seeds;
}

QByteArray shippedConfig(const QString& name)
{
    return readFile(sourceDir + "/assets/configs/" + name);
}

// An intact character for the tests whose reader or merge needs one beside the damaged input.
Character shippedCharacter()
{
    return Character::fromJson(
        json::parseObject(readFile(modsDir + QStringLiteral("/heroine_kotori/character.json"))));
}

// A game of the shipped MODs some days in, as the save screen writes it.
QByteArray shippedSave()
{
    const PlayerConfig config = PlayerConfig::fromJson(
        json::parseObject(shippedConfig(QStringLiteral("player_config.json"))));
    OrderedSet<QString> enabled;
    OrderedMap<QString, CharacterState> characters;
    for (const QString& folder : shippedModFolders()) {
        const ModMetadata mod =
            ModMetadata::fromJson(json::parseObject(readFile(folder + "/mod.json")), std::nullopt);
        enabled.insert(mod.modId);
        // Every MOD counts as enabled, but only one with a character.json gets a state in the
        // save.
        if (QFileInfo(folder + "/character.json").isFile()) {
            const Character character =
                Character::fromJson(json::parseObject(readFile(folder + "/character.json")));
            CharacterState state;
            state.characterId = character.id;
            state.stats.insert(QStringLiteral("affection"), 35);
            state.stats.insert(QStringLiteral("intimacy"), 12);
            state.isUnlocked = true;
            state.completedEvents = {QStringLiteral("first_meeting")};
            characters.insert(character.id, state);
        }
    }
    Player player;
    player.familyName = QStringLiteral("佐藤");
    player.givenName = QStringLiteral("陽向");
    player.nickname = QStringLiteral("ひな");
    OrderedSet<QString> flags;
    flags.insert(QStringLiteral("met_kotori"));
    // A variable may hold any JSON value, so the seed has a number and a string.
    OrderedMap<QString, Json> variables;
    variables.insert(QStringLiteral("gifts"), 3);
    variables.insert(QStringLiteral("route"), "kotori");
    OrderedMap<QString, std::int64_t> lastDays;
    lastDays.insert(QStringLiteral("kotori_first_meeting"), 2);
    // The initial state alone would look like a game just begun; the changes on top fill in what a
    // game gathers over the days, so that damage reaches the readers of those fields too.
    const GameState state =
        GameState::initial(enabled, config.getInitialLocation(Gender::male), player, Season::summer,
                           DayOfWeek::thursday)
            .copyWith({.currentDay = 12,
                       .characters = characters,
                       .flags = flags,
                       .variables = variables,
                       .completedEvents = QStringList{QStringLiteral("kotori_first_meeting")},
                       .lastPlayed = *parseIsoDateTime(QStringLiteral("2025-07-30T21:04:05.5")),
                       .eventLastExecutedDay = lastDays,
                       .currentBgmSource = BgmSource::location,
                       .currentBgm = QStringLiteral("assets/bgm/town.mp3")});
    SaveData save;
    save.slotNumber = 3;
    save.saveName = QStringLiteral("夏祭りの前");
    // Dereferenced without a check because the literal is known to parse. The two times of the
    // seed carry fractions of different length, .5 above and .250 here.
    save.savedAt = *parseIsoDateTime(QStringLiteral("2025-07-30T21:05:07.250"));
    save.gameState = state;
    save.thumbnail = QStringLiteral("thumbs/3.png");
    save.playTimeSeconds = 7260;
    save.gameVersion = QStringLiteral("1.0.0");
    return json::write(save.toJson());
}

QByteArray shippedSettings()
{
    OrderedMap<Gender, LastUsedPlayerName> names;
    names.insert(Gender::female,
                 {QStringLiteral("佐藤"), QStringLiteral("花子"), QStringLiteral("はな")});
    QStringList modIds;
    for (const QString& folder : shippedModFolders())
        modIds.append(
            ModMetadata::fromJson(json::parseObject(readFile(folder + "/mod.json")), std::nullopt)
                .modId);
    // Between them these fields cover the kinds of value a settings file holds: a text, fractions,
    // a list, a negative position, a nested map and a flag.
    return json::write(AppSettings{}
                           .copyWith({.language = QStringLiteral("en"),
                                      .textSpeed = 0.8,
                                      .bgmVolume = 0.4,
                                      .lastSelectedModIds = modIds,
                                      .windowWidth = 1600.0,
                                      .windowHeight = 900.0,
                                      .windowX = 40.0,
                                      .windowY = -20.0,
                                      .lastUsedPlayerNames = names,
                                      .showEventLocationHint = true})
                           .toJson());
}

// The record readers, each over its shipped files, as the loaders read them.
class RecordMutation : public testing::Test {
protected:
    // AppSettings names each unusable field in a warning line; thousands of them say nothing.
    test::WarningLog warnings;
};

TEST_F(RecordMutation, ModJson)
{
    const Character character = shippedCharacter();
    const auto tally = runMutations("mod.json", shippedModFiles("mod.json"), recordInputs,
                                    fixedSeed, [&](qsizetype, const QByteArray& input) {
                                        const Json object = json::parseObject(input);
                                        // The result is thrown away, as only an exception matters.
                                        // Writing it back shows that toJson() copes with whatever
                                        // the reader let through, and the second reading takes the
                                        // path on which a character is present.
                                        ModMetadata::fromJson(object, std::nullopt).toJson();
                                        ModMetadata::fromJson(object, character);
                                    });
    // Puts the number of inputs tried into the XML report of the test run.
    RecordProperty("inputs", tally.inputs);
}

TEST_F(RecordMutation, CharacterJson)
{
    const auto tally =
        runMutations("character.json", shippedModFiles("character.json"), recordInputs, fixedSeed,
                     [](qsizetype, const QByteArray& input) {
                         Character::fromJson(json::parseObject(input)).toJson();
                     });
    RecordProperty("inputs", tally.inputs);
}

// Each seed holds one event or ending of a shipped events.json: the reader reads elements one by
// one, and small seeds give more inputs for the time.
QList<QByteArray> elementSeeds(const QList<QByteArray>& files, const QStringList& keys)
{
    // A file with three events and one ending gives four seeds, each an object with a single key
    // and a list of one element. A key that the file lacks adds nothing.
    QList<QByteArray> seeds;
    for (const QByteArray& text : files) {
        const Json file = json::parseObject(text);
        for (const QString& key : keys)
            if (const Json* list = json::optionalArray(file, key.toStdString()))
                for (const Json& element : *list)
                    seeds.append(json::write(Json::object({{key.toStdString(), {element}}})));
    }
    return seeds;
}

TEST_F(RecordMutation, EventsJson)
{
    const Character character = shippedCharacter();
    const auto tally = runMutations(
        "events.json", elementSeeds(shippedModFiles("events.json"), {"events", "endings"}),
        recordInputs, fixedSeed, [&](qsizetype, const QByteArray& input) {
            const EventsMetadata events = EventsMetadata::fromJson(json::parseObject(input));
            // An event that was accepted must also survive the merge into an intact character and
            // the writing of the result, so damage that the reader misses can still come to light
            // here.
            events.mergeInto(character).toJson();
        });
    RecordProperty("inputs", tally.inputs);
}

TEST_F(RecordMutation, Locations)
{
    const auto tally = runMutations(
        "locations.json", elementSeeds({shippedConfig("locations.json")}, {"locations"}),
        recordInputs, fixedSeed, [](qsizetype, const QByteArray& input) {
            const Json file = json::parseObject(input);
            // Counts from 0 and goes into the key under which toObject() knows the element.
            std::size_t index = 0;
            for (const Json& element : json::requireArray(file, "locations"))
                Location::fromJson(json::toObject(element, json::elementKey("locations", index++)))
                    .toJson();
        });
    RecordProperty("inputs", tally.inputs);
}

TEST_F(RecordMutation, Configs)
{
    // Pairs each configuration file with all the readers that take a part of it. The optional
    // lookups give null when damage has removed a table, and the reader of that table is then
    // skipped while the rest of the file is still read.
    const QList<std::pair<QString, std::function<void(const Json&)>>> readers = {
        {"game_config.json",
         [](const Json& file) {
             const GameConfig config = GameConfig::fromJson(file);
             // Goes beyond the reading: a configuration that parses can still hold values the
             // validation refuses, and that refusal too has to be the project's own failure.
             SystemLoader::validateGameConfig(config);
             if (const Json* table = json::optionalObject(file, "background_fallback"))
                 BackgroundConfigs::readFallbackBackgrounds(*table);
             if (const Json* gallery = json::optionalObject(file, "system_se_gallery"))
                 for (const auto& [id, entry] : gallery->items())
                     SeMetadata::fromJson(entry);
         }},
        {"ui_config.json",
         [](const Json& file) {
             UiConfig::fromJson(file);
             if (const Json* sounds = json::optionalObject(file, "ui_sounds"))
                 UiSounds::fromJson(*sounds);
             if (const Json* table = json::optionalObject(file, "ui_backgrounds"))
                 BackgroundConfigs::readUiBackgrounds(*table);
             if (const Json* table = json::optionalObject(file, "placeholder_backgrounds"))
                 BackgroundConfigs::readPlaceholderBackgrounds(*table);
         }},
        {"player_config.json",
         [](const Json& file) {
             PlayerConfig::fromJson(file);
             if (const Json* presets = json::optionalArray(file, "presets"))
                 for (const Json& preset : *presets)
                     PlayerPreset::fromJson(preset);
         }},
        {"staff_roll.json", [](const Json& file) { StaffRollConfig::fromJson(file); }},
    };
    QList<QByteArray> seeds;
    // Fills the seeds in the order of the readers, so that the index of a seed is also the index
    // of its reader. The test body depends on this to send each damaged file to the right one.
    for (const auto& [name, read] : readers)
        seeds.append(shippedConfig(name));
    const auto tally = runMutations("configs", seeds, recordInputs, fixedSeed,
                                    [&](qsizetype which, const QByteArray& input) {
                                        readers[which].second(json::parseObject(input));
                                    });
    RecordProperty("inputs", tally.inputs);
}

TEST_F(RecordMutation, SaveData)
{
    const auto tally = runMutations(
        "save data", {shippedSave()}, recordInputs, fixedSeed,
        [](qsizetype, const QByteArray& input) {
            // A refused input leaves here by an exception, so the comparison below sees only saves
            // that were accepted.
            const SaveData save = SaveData::fromJson(json::parseObject(input));
            // What a save reads, it writes back and reads again the same.
            EXPECT_EQ(SaveData::fromJson(json::parse(json::write(save.toJson()))), save)
                << input.left(600).toStdString();
        });
    RecordProperty("inputs", tally.inputs);
}

TEST_F(RecordMutation, Settings)
{
    const auto tally = runMutations(
        "settings.json", {shippedSettings()}, recordInputs, fixedSeed,
        [](qsizetype, const QByteArray& input) {
            const AppSettings settings = AppSettings::fromJson(json::parseObject(input));
            // A damaged field may be replaced on reading, so the settings are not compared with
            // the input; they only have to come back equal after being written and read again.
            EXPECT_EQ(AppSettings::fromJson(json::parse(json::write(settings.toJson()))), settings);
            // Emptied after every input, so that the collected lines do not grow over the whole
            // run.
            test::WarningLog::lines().clear();
        });
    RecordProperty("inputs", tally.inputs);
}

TEST_F(RecordMutation, EventScripts)
{
    const QLocale languages[] = {QLocale(QStringLiteral("ja")), QLocale(QStringLiteral("en"))};
    const auto tally =
        runMutations("event scripts", shippedScenes(), recordInputs, fixedSeed,
                     [&](qsizetype which, const QByteArray& input) {
                         // Seeds with an even index are read in Japanese and those with an odd one
                         // in English, so seed 5 is read in English however it is damaged.
                         EventScript::fromJson(json::parseObject(input), languages[which % 2]);
                     });
    RecordProperty("inputs", tally.inputs);
}

// A shipped MOD copied to a temporary user MOD folder; one of its files at a time is replaced by a
// damaged copy, the folder loaded and checked as a scan does, and the file put back.
class LoaderMutation : public testing::Test {
protected:
    LoaderMutation()
    {
        setAssetRoot(sourceDir);
        // Read once from the intact files. Every damaged load is then checked against the same
        // configuration and the same list of locations.
        SystemData system = awaitTask(SystemLoader().loadSystemData());
        gameConfig_ = std::move(system.gameConfig);
        locationIds_ = std::move(system.listedLocationIds);
    }
    ~LoaderMutation() override { setAssetRoot(previousAssetRoot_); }

    // The MOD's folder in the temporary root, with the first two events and the first ending of
    // its events.json and their scripts alone: a load reads and checks every script each time.
    // Returns the paths of its JSON files, relative to the folder.
    QStringList copyMod(const QString& name) const
    {
        const QString source = modsDir + u'/' + name;
        const QString target = folder(name);
        QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // The part after the source folder begins with its slash, so a file in scripts keeps
            // its place below the target.
            const QString copy = target + file.mid(source.size());
            // QFile::copy does not create folders.
            QDir().mkpath(QFileInfo(copy).path());
            QFile::copy(file, copy);
        }
        Json events = json::parseObject(readFile(target + "/events.json"));
        // The list is put together in a fixed order, the top-level files first and the scripts
        // after them, and run() uses the positions in it to match a seed with its file.
        QStringList jsonFiles{"mod.json"};
        if (QFileInfo(target + "/character.json").isFile())
            jsonFiles.append("character.json");
        jsonFiles.append("events.json");
        QStringList kept;
        for (const auto& [key, count] : {std::pair{"events", 2}, std::pair{"endings", 1}}) {
            if (!events.contains(key))
                continue;
            Json& list = events[key];
            // The minimum keeps the start of the erased range inside the list: of five events
            // those from index 2 on go, while from a list with one event nothing is erased.
            list.erase(list.begin() + std::min<std::ptrdiff_t>(count, std::ssize(list)),
                       list.end());
            // Runs after the erasing, so only the scripts of the elements that remain are
            // collected.
            for (const Json& element : list)
                kept.append(json::requireString(element, "script_file"));
        }
        writeFile(target + "/events.json", json::write(events));
        QDirIterator scripts(target + "/scripts", {"*.json"}, QDir::Files);
        while (scripts.hasNext()) {
            const QString script = scripts.next();
            // Script files are named relative to the MOD's folder, so the folder and the slash
            // after it are cut off before the comparison.
            if (!kept.contains(script.mid(target.size() + 1)))
                QFile::remove(script);
        }
        return jsonFiles + kept;
    }

    QString folder(const QString& name) const { return root_.path() + u'/' + name; }

    // Damages one file of the copied MOD at a time and leaves the others intact, so each load
    // meets a single damaged file among sound ones.
    void run(const QString& modName)
    {
        const QStringList files = copyMod(modName);
        const QString folder = this->folder(modName);
        // Runs parallel to the list of files: one index gives both the path to overwrite and the
        // intact content to put back.
        QList<QByteArray> seeds;
        for (const QString& file : files)
            seeds.append(readFile(folder + u'/' + file));
        // Declared ahead of the loader that is given it, so that it is destroyed after the loader.
        QtScheduler scheduler;
        ModLoader loader(FileService(), ModValidator(FileService(), gameConfig_, locationIds_),
                         lookupAppLocalizations(QLocale(QStringLiteral("ja"))), scheduler);
        const auto tally =
            runMutations("MOD loader, " + modName.toStdString(), seeds, loaderInputs, fixedSeed,
                         [&](qsizetype which, const QByteArray& input) {
                             const QString path = folder + u'/' + files[which];
                             writeFile(path, input);
                             // Holds whatever the load throws until the folder is restored. It is
                             // rethrown at the end, so runMutations still judges the input by the
                             // original failure.
                             std::exception_ptr failure;
                             try {
                                 const CharacterMod mod = awaitTask(loader.loadMod(folder));
                                 // A script that the preload could not read is read again when
                                 // asked for.
                                 if (files[which].startsWith(QStringLiteral("scripts/"))) {
                                     // Without this the script could be answered from what the
                                     // load has kept, and the damaged file would not be read a
                                     // second time.
                                     loader.clearEventScriptCache();
                                     awaitTask(loader.loadEventScript(
                                         mod, files[which], QLocale(QStringLiteral("en"))));
                                 }
                             } catch (...) {
                                 failure = std::current_exception();
                             }
                             // A folder that fails to load is listed under the name its mod.json
                             // gives.
                             if (failure)
                                 awaitTask(loader.createErrorMod(folder, failure, false));
                             // Put back only after the entry for the failed MOD is made, so that
                             // createErrorMod also has to cope with the damaged file.
                             writeFile(path, seeds[which]);
                             // Scripts kept from this input must not answer for the next one,
                             // which has a different file damaged.
                             loader.clearEventScriptCache();
                             if (failure)
                                 std::rethrow_exception(failure);
                         });
        RecordProperty("inputs", tally.inputs);
    }

    test::FakePlatform platform_;
    // Starts empty for each test and is deleted with the fixture, so the shipped MODs are only
    // ever read.
    QTemporaryDir root_;
    GameConfig gameConfig_;
    QStringList locationIds_;

private:
    // Its initialiser runs before the body of the constructor, so it holds the root from before
    // the change, which the destructor then restores.
    const QString previousAssetRoot_ = assetRoot();
    test::WarningLog warnings_;
};

// This MOD has a character.json, so the damage reaches that file as well as the metadata, the
// events and the scripts.
TEST_F(LoaderMutation, CharacterMod)
{
    run(QStringLiteral("heroine_kotori"));
}

TEST_F(LoaderMutation, PlayerMod)
{
    run(QStringLiteral("player_male"));
}

} // namespace
} // namespace velmoria
