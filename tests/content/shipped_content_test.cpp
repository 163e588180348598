// The game's own content, read through the records that read it at run time: every
// configuration file, every system MOD with its character, events and scripts in both languages,
// and every file that any of them names.
#include "helpers/await_task.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "models/character.h"
#include "models/errors.h"
#include "models/event_definition.h"
#include "models/event_script.h"
#include "models/game_config.h"
#include "models/location.h"
#include "models/location_id.h"
#include "models/mod_metadata.h"
#include "models/player_config.h"
#include "models/sound_config.h"
#include "models/staff_roll.h"
#include "models/ui_background.h"
#include "models/ui_config.h"
#include "platform/asset_root.h"
#include "services/file_service.h"
#include "services/mod_validator.h"
#include "services/system_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <functional>
#include <optional>

namespace velmoria {
namespace {

using test::awaitTask;

// Checks the data in the source tree by parsing it with the program's own records and then looking
// up on disk what it names. Free helpers turn a file into JSON and a MOD folder into a ShippedMod;
// the fixture loads those MODs once, and its tests share the list. A MOD that fails to load is
// reported at that point and left out of the list, so later tests see only what could be read.
// References then decides, for one MOD at a time, whether a name leads to a real file or id,
// looking into the other MODs when the name belongs to another character.
const QString sourceDir = test::sourceDir();

Json readJson(const QString& path)
{
    // Opening is checked separately so that a missing file is reported by its path instead of
    // surfacing as a parse error on empty text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VelmoriaException(QStringLiteral("Cannot open ") + path);
    return json::parseObject(file.readAll());
}

Json readConfig(const QString& name)
{
    return readJson(sourceDir + QStringLiteral("/assets/configs/") + name);
}

// Runs one reading, failing the test with what was being read and the reader's message.
void expectReads(const QString& what, const std::function<void()>& read)
{
    // ADD_FAILURE is non-fatal, so the caller goes on to its next reading. An exception does end
    // the current one: whatever follows inside the same callback is not read.
    try {
        read();
    } catch (const std::exception& failure) {
        ADD_FAILURE() << what.toStdString() << ": " << errorText(failure).toStdString();
    }
}

bool isAssetFile(const QString& assetPath)
{
    // The path is taken relative to the source tree, prefix included, and isFile refuses a
    // directory. A path without the prefix is refused before the disk is looked at.
    return assetPath.startsWith(QStringLiteral("assets/")) &&
           QFileInfo(sourceDir + u'/' + assetPath).isFile();
}

// Every text in the value that names an application asset.
void collectAssetPaths(const Json& value, QStringList& paths)
{
    // Objects and arrays are walked recursively by value, so keys are not collected, and numbers,
    // booleans and nulls are passed over. The prefix must open the text: "assets/a.png" is taken,
    // "see assets/a.png" is not. Repeated paths stay repeated.
    if (value.is_string()) {
        const QString text = json::toString(value, "value");
        if (text.startsWith(QStringLiteral("assets/")))
            paths.append(text);
    } else if (value.is_structured()) {
        for (const Json& element : value)
            collectAssetPaths(element, paths);
    }
}

QSet<QString> shippedLocationIds()
{
    // These are the ids as written in the file. Callers put a name through resolveLocationId
    // before looking it up here.
    QSet<QString> ids;
    const Json file = readConfig(QStringLiteral("locations.json"));
    for (const Json& location : json::requireArray(file, "locations"))
        ids.insert(json::requireString(location, "id"));
    return ids;
}

GameConfig shippedGameConfig()
{
    // Parses the file anew on each call, so no test depends on another having read it first.
    return GameConfig::fromJson(readConfig(QStringLiteral("game_config.json")));
}

// One system MOD as the MOD loader reads it.
struct ShippedMod {
    // The folder's own name, used to label failures.
    QString name;
    QString folder;
    // Parsed with the character already attached, when the MOD has one; the character is absent
    // otherwise.
    ModMetadata metadata;
    // The character's events, or a protagonist MOD's own from its events.json.
    QList<EventDefinition> events;
    // Filled only from a character, so this stays empty for a protagonist MOD.
    QList<EndingDefinition> endings;

    QString filePath(const QString& relativePath) const { return folder + u'/' + relativePath; }
    bool hasFile(const QString& relativePath) const
    {
        // A name must stay inside the MOD's folder: "../other/a.png" is refused even when that
        // file exists. An empty name leads to the folder itself, which is not a file, and so is
        // refused too.
        return !relativePath.startsWith(u'/') && !relativePath.contains(QStringLiteral("..")) &&
               QFileInfo(filePath(relativePath)).isFile();
    }
    QStringList scriptFiles() const
    {
        // Events come before endings, and a script shared by several of them is kept once, at its
        // first place, so it is read and reported once.
        QStringList files;
        for (const EventDefinition& event : events)
            files.append(event.scriptFile);
        for (const EndingDefinition& ending : endings)
            files.append(ending.scriptFile);
        files.removeDuplicates();
        return files;
    }
};

ShippedMod readShippedMod(const QString& folder)
{
    // The metadata is parsed twice because the two files depend on each other: mod.json says where
    // the character is, and the final metadata needs that character. The first pass therefore runs
    // without one. Any failure leaves by exception, so a half-filled MOD is not returned.
    ShippedMod mod;
    mod.name = QDir(folder).dirName();
    mod.folder = folder;
    const Json modJson = readJson(folder + QStringLiteral("/mod.json"));
    const ModMetadata plain = ModMetadata::fromJson(modJson, std::nullopt);
    std::optional<Character> character;
    if (plain.characterFile) {
        character = Character::fromJson(readJson(mod.filePath(*plain.characterFile)));
        // The merge must come before events and endings are copied below, or the copies would lack
        // what the separate events file contributes.
        if (plain.eventsMetadataFile)
            character = EventsMetadata::fromJson(readJson(mod.filePath(*plain.eventsMetadataFile)))
                            .mergeInto(*character);
        mod.events = character->events;
        mod.endings = character->endings;
    } else if (plain.isPlayerMod) {
        // A protagonist MOD has no character to carry its events, so they come from a fixed file
        // name. A file without an event list gives an empty list here, which the script test
        // reports as a failure.
        mod.events = EventsMetadata::fromJson(readJson(mod.filePath(QStringLiteral("events.json"))))
                         .events.value_or(QList<EventDefinition>());
    }
    // Second pass over the same JSON, now with the merged character, or with none for a
    // protagonist MOD.
    mod.metadata = ModMetadata::fromJson(modJson, character);
    return mod;
}

// Loads the MODs once for the whole suite and points the asset root at the source tree around each
// test. The suite set-up runs before the first SetUp, so loading builds its paths from sourceDir
// and not from the asset root.
class ShippedContentTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Sorting by name keeps the order of the MODs, and so of the failures, the same on each
        // run. Each folder is read in its own guarded call, so one broken MOD does not keep the
        // others from loading.
        const QDir root(sourceDir + QStringLiteral("/data/mods"));
        for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            expectReads(QStringLiteral("MOD ") + name,
                        [&] { mods_.append(readShippedMod(root.filePath(name))); });
    }
    static void TearDownTestSuite() { mods_.clear(); }

    void SetUp() override
    {
        // The root is global state: the old value is saved before it is replaced, and TearDown
        // puts it back so that other suites in the same process are not affected.
        previousRoot_ = assetRoot();
        setAssetRoot(sourceDir);
    }
    void TearDown() override { setAssetRoot(previousRoot_); }

    // Static because googletest builds a new fixture object for each test, while the loaded MODs
    // must outlast them. Tests only read it.
    static inline QList<ShippedMod> mods_;

private:
    QString previousRoot_;
};

TEST_F(ShippedContentTest, EveryConfigurationFileReadsThroughItsRecords)
{
    // Each file gets its own guarded reading, so a fault in one does not hide the others. The
    // parsed results are dropped: here the check is that reading raises no exception.
    expectReads("game_config.json", [] {
        const Json file = readConfig(QStringLiteral("game_config.json"));
        SystemLoader::validateGameConfig(GameConfig::fromJson(file));
        BackgroundConfigs::readFallbackBackgrounds(
            json::requireObject(file, "background_fallback"));
        // Gallery entries are parsed one by one from the raw JSON; the id is not needed.
        for (const auto& [id, entry] : json::requireObject(file, "system_se_gallery").items())
            SeMetadata::fromJson(entry);
    });
    expectReads("ui_config.json", [] {
        const Json file = readConfig(QStringLiteral("ui_config.json"));
        UiConfig::fromJson(file);
        UiSounds::fromJson(json::requireObject(file, "ui_sounds"));
        BackgroundConfigs::readUiBackgrounds(json::requireObject(file, "ui_backgrounds"));
        BackgroundConfigs::readPlaceholderBackgrounds(
            json::requireObject(file, "placeholder_backgrounds"));
    });
    expectReads("player_config.json", [] {
        const Json file = readConfig(QStringLiteral("player_config.json"));
        PlayerConfig::fromJson(file);
        // The presets are read from the same JSON by a record of their own, in addition to the
        // player configuration above.
        for (const Json& preset : json::requireArray(file, "presets"))
            PlayerPreset::fromJson(preset);
    });
    expectReads("locations.json", [] {
        const Json file = readConfig(QStringLiteral("locations.json"));
        for (const Json& location : json::requireArray(file, "locations"))
            Location::fromJson(location);
    });
    expectReads("staff_roll.json",
                [] { StaffRollConfig::fromJson(readConfig(QStringLiteral("staff_roll.json"))); });
}

TEST_F(ShippedContentTest, EverythingTheConfigurationNamesExists)
{
    for (const char* name : {"game_config.json", "ui_config.json", "player_config.json",
                             "locations.json", "staff_roll.json"}) {
        // A fresh list for each file, so that a missing asset is reported under the configuration
        // that names it.
        QStringList paths;
        collectAssetPaths(readConfig(QString::fromLatin1(name)), paths);
        for (const QString& path : paths)
            EXPECT_TRUE(isAssetFile(path)) << name << " names " << path.toStdString();
    }

    // A sound named by a bare id is an effect of assets/se.
    const UiSounds sounds =
        UiSounds::fromJson(readConfig(QStringLiteral("ui_config.json"))["ui_sounds"]);
    // Fatal on purpose: the next line dereferences the optional.
    ASSERT_TRUE(sounds.buttonClick.has_value());
    EXPECT_TRUE(isAssetFile("assets/se/" + sounds.buttonClick->seId + ".mp3"));

    // Location ids as the game resolves them for either protagonist ("my_room" is one room each).
    const QSet<QString> locationIds = shippedLocationIds();
    // Both protagonists must find the place, so an id that resolves differently for each needs two
    // entries in the list, and one missing entry is enough to fail.
    const auto isLocation = [&locationIds](const QString& id) {
        return locationIds.contains(resolveLocationId(id, Gender::male)) &&
               locationIds.contains(resolveLocationId(id, Gender::female));
    };
    const PlayerConfig player =
        PlayerConfig::fromJson(readConfig(QStringLiteral("player_config.json")));
    for (const Gender gender : {Gender::male, Gender::female})
        EXPECT_TRUE(isLocation(player.getInitialLocation(gender)))
            << player.getInitialLocation(gender).toStdString();
    const Json locations = readConfig(QStringLiteral("locations.json"));
    for (const Json& location : json::requireArray(locations, "locations")) {
        const Location read = Location::fromJson(location);
        // A location without a parent falls back to its own id, so the check has a real subject
        // only where a parent is named.
        EXPECT_TRUE(isLocation(read.parentLocationId.value_or(read.id))) << read.id.toStdString();
    }
    for (const TimeOfDayConfig& time : shippedGameConfig().timeOfDayConfigs) {
        // A time of day that forces no location is checked with "home" instead, so "home" must
        // itself resolve to listed locations.
        const QString forced = time.forceLocationOnAdvance.value_or(QStringLiteral("home"));
        EXPECT_TRUE(isLocation(forced)) << forced.toStdString();
    }
}

TEST_F(ShippedContentTest, EverySystemModValidatesWithoutFindings)
{
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(mods_.isEmpty());
    const ModValidator validator(FileService(), shippedGameConfig(),
                                 awaitTask(SystemLoader().loadSystemData()).listedLocationIds);
    for (const ShippedMod& mod : mods_) {
        // Adds the MOD's name to each failure raised in this round of the loop, including the bare
        // isValid check at its end.
        SCOPED_TRACE(mod.name.toStdString());
        const ValidationResult result = awaitTask(validator.validate(mod.folder, mod.metadata));
        // Findings are reported one by one, with their details written out as JSON when there are
        // any, so a single run shows them all.
        for (const ValidationError& error : result.errors)
            ADD_FAILURE() << "error " << error.code.toStdString() << " "
                          << (error.details ? json::write(*error.details).toStdString() : "")
                          << " in " << error.file.value_or("").toStdString();
        // Warnings fail the test as well, which is stricter than isValid alone.
        for (const ValidationWarning& warning : result.warnings)
            ADD_FAILURE() << "warning " << warning.code.toStdString() << " "
                          << (warning.details ? json::write(*warning.details).toStdString() : "")
                          << " in " << warning.file.value_or("").toStdString();
        EXPECT_TRUE(result.isValid);
    }
}

TEST_F(ShippedContentTest, EveryScriptReadsWholeInBothLanguages)
{
    for (const ShippedMod& mod : mods_) {
        // Non-fatal, so the remaining MODs are still examined. It also catches a MOD that has
        // neither a character nor the protagonist flag, since its event list was never filled.
        EXPECT_FALSE(mod.events.isEmpty()) << mod.name.toStdString();
        for (const QString& scriptFile : mod.scriptFiles())
            expectReads(mod.name + u'/' + scriptFile, [&] {
                const Json object = readJson(mod.filePath(scriptFile));
                // The count in the raw JSON is the yardstick. If 12 scenes are written and the
                // reader returns 11, the comparison below fails for that language.
                const std::size_t written = json::requireArray(object, "scenes").size();
                for (const char* language : {"ja", "en"}) {
                    const EventScript script = EventScript::fromJson(object, QLocale(language));
                    // The script reader drops a scene it cannot read without a word.
                    EXPECT_EQ(std::size_t(script.scenes.size()), written)
                        << mod.name.toStdString() << "/" << scriptFile.toStdString() << " in "
                        << language;
                }
            });
    }
}

// What a MOD's scenes and definitions name, resolved as the audio service and the event screen
// resolve them.
class References {
public:
    // Keeps references, not copies, so the MOD, the list and the id set must outlive this object.
    // The list must also stay unchanged while a pointer from modOf is in use.
    References(const ShippedMod& mod, const QList<ShippedMod>& mods,
               const QSet<QString>& locationIds)
        : mod_(mod), mods_(mods), locationIds_(locationIds)
    {
    }

    // An id of the character's music gallery, "owner.key" of a character's gallery, an asset
    // path, or a file of the MOD.
    bool music(const QString& bgm) const
    {
        // A command and not a name, so there is nothing to look up.
        if (bgm == u"stop")
            return true;
        if (bgm.startsWith(QStringLiteral("assets/")))
            return isAssetFile(bgm);
        // Two parts without a slash are read as owner and key, and the answer is final:
        // "character.theme" looks in this MOD's gallery, "anna.theme" in that of the character
        // with id "anna". "audio/theme.ogg" also has two parts, but its slash sends it on to the
        // last rule.
        const QStringList parts = bgm.split(u'.');
        if (parts.size() == 2 && !bgm.contains(u'/')) {
            const ShippedMod* owner = parts[0] == u"character" ? &mod_ : modOf(parts[0]);
            // The character is tested as well as the owner, because "character" used in a
            // protagonist MOD yields a MOD that has none.
            return owner && owner->metadata.character &&
                   galleryFilesExist(*owner, owner->metadata.character->bgmGallery, parts[1]);
        }
        return (mod_.metadata.character &&
                galleryFilesExist(mod_, mod_.metadata.character->bgmGallery, bgm)) ||
               mod_.hasFile(bgm);
    }

    // A bare id names an effect of assets/se.
    bool soundEffect(const QString& se) const
    {
        if (se.startsWith(QStringLiteral("assets/")))
            return isAssetFile(se);
        // "door" becomes "assets/se/door.mp3". A slash or a dot marks a file of the MOD, so
        // "se/door.ogg" is looked up in its folder.
        if (!se.contains(u'/') && !se.contains(u'.'))
            return isAssetFile("assets/se/" + se + ".mp3");
        return mod_.hasFile(se);
    }

    bool background(const QString& background) const
    {
        // The prefix is tested first because the rest is a gallery key: "cg:beach" looks up
        // "beach". After that a separator of either kind means a file, and a plain word means a
        // location.
        if (background.startsWith(QStringLiteral("cg:")))
            return cg(background.mid(3));
        if (background.contains(u'/') || background.contains(u'\\'))
            return mod_.hasFile(background);
        return location(background);
    }

    // "my_room" is the protagonist's own room, one for each.
    bool location(const QString& id) const
    {
        return locationIds_.contains(resolveLocationId(id, Gender::male)) &&
               locationIds_.contains(resolveLocationId(id, Gender::female));
    }

    bool cg(const QString& id) const
    {
        // Only this MOD's own gallery counts; a CG of another character is not found.
        return mod_.metadata.character &&
               galleryFilesExist(mod_, mod_.metadata.character->cgGallery, id);
    }

    // "clothing.emotion", or an emotion worn in uniform or casual clothes, in some season.
    bool portrait(const QString& characterId, const QString& portrait) const
    {
        // The speaker may belong to another MOD, so the path found below is checked in that
        // owner's folder. modOf returns only a MOD that has a character, which the loop below
        // relies on.
        const ShippedMod* owner = modOf(characterId);
        if (!owner)
            return false;
        // "casual.smile" gives the clothing "casual" and the emotion "smile". "smile" alone is its
        // own last part, and is tried first in uniform and then in casual clothes.
        const QStringList parts = portrait.split(u'.');
        const QStringList clothing =
            parts.size() == 2 ? QStringList{parts[0]}
                              : QStringList{QStringLiteral("uniform"), QStringLiteral("casual")};
        // The first combination that yields a path decides: if its file is missing the answer is
        // false, and later seasons or clothes are not tried.
        for (const Season season : enumValues<Season>())
            for (const QString& worn : clothing)
                if (const auto path = owner->metadata.character->portraits.getPortrait(
                        worn, parts.last(), season))
                    return owner->hasFile(*path);
        return false;
    }

    bool speaker(const QString& characterId) const
    {
        // The protagonist is a valid speaker without any MOD having a character of that id.
        return characterId == u"player" || modOf(characterId);
    }

    bool file(const QString& relativePath) const { return mod_.hasFile(relativePath); }

private:
    const ShippedMod* modOf(const QString& characterId) const
    {
        // Compares the character's id, not the folder name. MODs without a character are passed
        // over, and the first match wins.
        for (const ShippedMod& mod : mods_)
            if (mod.metadata.character && mod.metadata.character->id == characterId)
                return &mod;
        return nullptr;
    }

    // A template because CG and music galleries hold different entry types, both with a JSON path
    // member that is read the same way.
    template<typename Entry>
    static bool galleryFilesExist(const ShippedMod& owner,
                                  const std::optional<OrderedMap<QString, Entry>>& gallery,
                                  const QString& key)
    {
        // A missing gallery is treated like a missing key: both end in false.
        const Entry* entry = gallery ? gallery->find(key) : nullptr;
        if (!entry)
            return false;
        // A path, or paths by season.
        QStringList paths;
        if (entry->path.is_string())
            paths.append(json::toString(entry->path, "path"));
        else if (entry->path.is_object())
            for (const Json& path : entry->path)
                paths.append(json::toString(path, "path"));
        // One missing file is enough to fail: an entry with a spring and a summer picture is
        // broken if only the spring one exists.
        for (const QString& path : paths)
            if (!owner.hasFile(path))
                return false;
        // An empty object, or a path of another JSON kind, collects nothing and must not pass
        // merely because the loop found nothing missing.
        return !paths.isEmpty();
    }

    const ShippedMod& mod_;
    const QList<ShippedMod>& mods_;
    const QSet<QString>& locationIds_;
};

TEST_F(ShippedContentTest, EveryFileAModNamesExists)
{
    const QSet<QString> locationIds = shippedLocationIds();
    // Each broken reference as "MOD: what", so that one failure lists them all.
    QStringList broken;
    for (const ShippedMod& mod : mods_) {
        const References refers(mod, mods_, locationIds);
        // Records and goes on, where a fatal assertion would stop at the first broken name.
        const auto expect = [&](bool found, const QString& what) {
            if (!found)
                broken.append(mod.name + QStringLiteral(": ") + what);
        };
        // An empty name means that no preview is declared, which is allowed.
        if (!mod.metadata.previewImage.isEmpty())
            expect(refers.file(mod.metadata.previewImage), mod.metadata.previewImage);
        if (const std::optional<Character>& character = mod.metadata.character) {
            for (const QString& path : ModValidator::extractAllPortraitPaths(character->portraits))
                expect(refers.file(path), path);
            for (const auto& [group, emotions] : character->eventPortraits.value_or(
                     OrderedMap<QString, OrderedMap<QString, QString>>()))
                for (const auto& [emotion, path] : emotions)
                    expect(refers.file(path), path);
            // Walks the gallery itself, so an entry is checked even if no scene uses it.
            for (const QString& id :
                 character->cgGallery.value_or(OrderedMap<QString, CgMetadata>()).keys())
                expect(refers.cg(id), QStringLiteral("CG ") + id);
            // The "character." prefix sends the id through the gallery rule. Without it, an entry
            // whose files are missing could still pass as a file of the MOD with the same name.
            for (const QString& id :
                 character->bgmGallery.value_or(OrderedMap<QString, BgmMetadata>()).keys())
                expect(refers.music("character." + id), QStringLiteral("music ") + id);
        }
        for (const EventDefinition& event : mod.events)
            if (event.defaultBgm)
                expect(refers.music(*event.defaultBgm), event.id + ": " + *event.defaultBgm);
        for (const EndingDefinition& ending : mod.endings) {
            if (ending.thumbnailImage)
                expect(refers.file(*ending.thumbnailImage),
                       ending.id + ": " + *ending.thumbnailImage);
            if (ending.defaultBgm)
                expect(refers.music(*ending.defaultBgm), ending.id + ": " + *ending.defaultBgm);
        }

        for (const QString& scriptFile : mod.scriptFiles()) {
            // The scenes are taken as raw JSON, so names are checked as written and a failure can
            // give the position in the file. Positions count from zero: the first scene is
            // reported as "scene 0".
            const Json scenes = readJson(mod.filePath(scriptFile))["scenes"];
            for (std::size_t i = 0; i < scenes.size(); ++i) {
                const Json& scene = scenes[i];
                // Applies one rule to one key of the scene. A key that is absent is accepted,
                // since a scene need not name everything.
                const auto check = [&](const char* key,
                                       const std::function<bool(const QString&)>& found) {
                    // Values of other kinds (a cg of false, a portrait by season) are not names.
                    const Json* value = json::find(scene, key);
                    if (value && value->is_string()) {
                        const QString name = json::toString(*value, key);
                        expect(found(name), QStringLiteral("%1 scene %2 %3 %4")
                                                .arg(scriptFile)
                                                .arg(i)
                                                .arg(QLatin1String(key), name));
                    }
                };
                // Read ahead of the checks because a portrait has meaning only together with the
                // character of the same scene.
                const std::optional<QString> speaker = json::optionalString(scene, "character");
                check("bgm", [&](const QString& bgm) { return refers.music(bgm); });
                check("se", [&](const QString& se) { return refers.soundEffect(se); });
                for (const char* key :
                     {"voice_ja", "voice_en", "custom_background_path", "custom_portrait_path"})
                    check(key, [&](const QString& path) { return refers.file(path); });
                check("background", [&](const QString& id) { return refers.background(id); });
                check("location", [&](const QString& id) { return refers.location(id); });
                check("cg", [&](const QString& id) { return refers.cg(id); });
                check("character", [&](const QString& id) { return refers.speaker(id); });
                // A portrait in a scene without a character counts as broken, as there is no owner
                // to look it up in.
                check("portrait", [&](const QString& portrait) {
                    return speaker && refers.portrait(*speaker, portrait);
                });
            }
        }
    }
    // Comparing with an empty list, and not just testing for emptiness, makes the failure print
    // the collected references.
    EXPECT_EQ(broken, QStringList());
}

} // namespace
} // namespace velmoria
