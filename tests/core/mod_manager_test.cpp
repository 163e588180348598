/*
 * Tests how the MOD manager builds and serves its registry, using real folders on disk instead of
 * mocks. The tests write small MOD folders under three temporary roots, run the manager's scan to
 * its end, then query the list, the characters, the protagonist and the event scripts. The fixture
 * owns the roots, the game config and one manager that is built on first use, so folders are
 * normally written before the scan that should see them. The expected orders rest on the roots
 * being read as system, DLC, user, with a later record taking the place of an earlier one that has
 * the same id.
 */
#include "async/scheduler.h"
#include "core/mod_manager.h"
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/mod_folder_writer.h"
#include "helpers/qt_printing.h"
#include "helpers/task_outcome.h"
#include "helpers/test_paths.h"
#include "l10n/app_localizations.h"
#include "models/scene_kinds.h"
#include "platform/asset_root.h"
#include "services/system_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <stdexcept>

namespace velmoria {
namespace {

using test::awaitTask;
using test::with;

// A protagonist MOD without events; `extra` is set over its mod.json.
void writePlayerMod(const QString& folder, const QString& modId, const Json& extra = Json::object())
{
    test::ModFiles files;
    files.modJson = with(test::samplePlayerModJson(modId), extra);
    files.events = test::eventsFileJson({});
    test::ModFolderWriter(folder).write(files);
}

// A valid character MOD with one event whose script says `line`; `targets` is the character's
// "target_player_gender" (null: the key is left out).
void writeCharacterMod(const QString& folder, const QString& modId, const QString& characterId,
                       const QString& line, const Json& targets = nullptr)
{
    // A missing key and an empty array are different inputs here: null leaves the key out, while
    // Json::array() writes an empty list. The gender filter test covers both.
    Json character = test::sampleCharacterJson(characterId);
    if (!targets.is_null())
        character["target_player_gender"] = targets;
    // Each language gets its own text, so a test can tell both which MOD and which language was
    // used: `line` "user" plays as "user ja" or "user en".
    const Json script = test::scriptJson("meet", Json::array({{{"scene_id", "s1"},
                                                               {"type", "dialogue"},
                                                               {"text_ja", line + " ja"},
                                                               {"text_en", line + " en"}}}));
    test::ModFolderWriter(folder).write(
        {test::sampleModJson(modId),
         character,
         test::eventsFileJson({test::sampleEventJson("meet", "scripts/meet.json")}),
         {{"scripts/meet.json", script}},
         {"portraits/spring/casual/normal.png"}});
}

// Keeps the order of the list, so comparing the result also checks the registry's order.
QStringList ids(const QList<CharacterMod>& mods)
{
    QStringList list;
    for (const CharacterMod& mod : mods)
        list.append(mod.metadata.modId);
    return list;
}

QStringList enabledIds(const ModManager& manager)
{
    return ids(manager.getEnabledMods());
}

// value(0) gives a null pointer for a script without scenes, and the cast keeps it null, so an
// empty script or a first scene of another type yields the placeholder text instead of a crash.
QString firstLine(const EventScript& script)
{
    const auto dialogue = std::dynamic_pointer_cast<const DialogueScene>(script.scenes.value(0));
    return dialogue ? dialogue->text : QStringLiteral("<no dialogue>");
}

// Temporary MOD roots: the system root beside a temporary program folder, the DLC and user roots
// in the fake platform's folders. One MOD per root where a test needs a fixed order.
class ModManagerTest : public testing::Test {
protected:
    // The order matters: the real game config is read while the asset root points at the source
    // tree, and only then does the root move to the empty temporary folder, where the system MODs
    // of the test will lie.
    ModManagerTest()
    {
        setAssetRoot(test::sourceDir());
        gameConfig = awaitTask(SystemLoader().loadGameConfig());
        setAssetRoot(program.path());
    }
    ~ModManagerTest() override { setAssetRoot(previousAssetRoot); }

    // Built on the first call, when the constructor has already loaded gameConfig, and then kept,
    // so every call within a test talks to the same registry.
    ModManager& manager()
    {
        if (!manager_)
            manager_ = std::make_unique<ModManager>(std::make_unique<ModLoader>(
                FileService(), ModValidator(FileService(), gameConfig, {}),
                lookupAppLocalizations(QLocale("ja")), scheduler));
        return *manager_;
    }

    QString systemRoot() const { return program.path() + "/data/mods"; }
    QString dlcRoot() const { return platform.applicationSupportDirectory() + "/dlc/mods"; }
    QString userRoot() const { return platform.documentsDirectory() + "/Velmoria/mods"; }

    // Initialized before the constructor's body changes the global asset root, so the destructor
    // can put back the value that other tests expect.
    const QString previousAssetRoot = assetRoot();
    test::FakePlatform platform;
    QTemporaryDir program;
    GameConfig gameConfig;
    QtScheduler scheduler;
    // Declared last so that it is destroyed first, while the scheduler and the temporary folders
    // still exist.
    std::unique_ptr<ModManager> manager_;
};

TEST_F(ModManagerTest, UserModWithASystemModsIdReplacesItInPlaceAndPlaysItsOwnScript)
{
    writeCharacterMod(systemRoot() + "/hero", "hero", "hero", "system");
    writePlayerMod(dlcRoot() + "/dlc_one", "dlc_one");
    writeCharacterMod(userRoot() + "/my_hero", "hero", "hero", "user");

    awaitTask(manager().initialize());

    const QList<CharacterMod> mods = manager().getAllMods();
    // The user's "hero" takes slot 0 from the system one. Had it been removed and appended, the
    // list would read dlc_one, hero.
    EXPECT_EQ(ids(mods), (QStringList{"hero", "dlc_one"}));
    ASSERT_EQ(mods.size(), 2);
    EXPECT_EQ(mods[0].modPath, userRoot() + "/my_hero");
    EXPECT_FALSE(mods[0].isSystemMod);
    EXPECT_TRUE(mods[0].isValid && mods[0].isEnabled);

    const std::optional<CharacterMod> hero = manager().getModForCharacter("hero");
    ASSERT_TRUE(hero);
    for (const char* language : {"ja", "en"})
        EXPECT_EQ(firstLine(awaitTask(manager().modLoader().loadEventScript(
                      *hero, "scripts/meet.json", QLocale(language)))),
                  QStringLiteral("user ") + language);
}

TEST_F(ModManagerTest, OfTwoModsWithOneCharacterIdTheChosenOneGivesTheCharacterAndItsScripts)
{
    // A user MOD that remakes the system character under a MOD id of its own.
    writeCharacterMod(systemRoot() + "/hero", "hero", "hero", "system");
    writeCharacterMod(userRoot() + "/my_hero", "my_hero", "hero", "user");
    awaitTask(manager().initialize());
    // The MOD ids differ, so neither record replaces the other: both stay enabled although they
    // share the character "hero".
    ASSERT_EQ(enabledIds(manager()), (QStringList{"hero", "my_hero"}));

    // Follows the path from character id to MOD to script. A missing MOD becomes a text, because
    // ASSERT macros cannot be used in a lambda that returns a value.
    const auto scriptLine = [this] {
        const std::optional<CharacterMod> mod = manager().getModForCharacter("hero");
        if (!mod)
            return QStringLiteral("<none>");
        return firstLine(awaitTask(
            manager().modLoader().loadEventScript(*mod, "scripts/meet.json", QLocale("en"))));
    };
    const auto characterCount = [this] { return manager().getAllCharacters().size(); };

    // Nothing chosen: the registry's first record answers.
    EXPECT_EQ(scriptLine(), "system en");
    // The cases run in order on one manager, so each choice must replace the one before. The last
    // case chooses "my_hero" again after an empty choice and leaves it set for the filter check
    // below the loop.
    const struct {
        QStringList chosen;
        const char* line;
    } cases[] = {
        {{"my_hero"}, "user en"},
        {{"hero"}, "system en"},
        // A MOD id that is not listed, or an empty choice, leaves the first record.
        {{"gone"}, "system en"},
        {{}, "system en"},
        {{"my_hero"}, "user en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.join(u',').toStdString());
        manager().chooseCharacterMods(c.chosen);
        EXPECT_EQ(scriptLine(), c.line);
        // isEmpty() is tested first because chosen[0] must not be read from an empty list.
        if (!c.chosen.isEmpty() && c.chosen[0] != "gone") {
            // The other MOD's character is left out of the game's characters.
            EXPECT_EQ(characterCount(), 1);
            EXPECT_EQ(manager().getAllCharacters()[0].id, "hero");
        }
    }
    // A choice outlives a gender filter.
    manager().filterModsByPlayerGender(Gender::female);
    // Neither MOD names target genders, so both remain enabled under the filter and only the kept
    // choice can give "user en".
    EXPECT_EQ(scriptLine(), "user en");
    EXPECT_EQ(characterCount(), 1);
}

TEST_F(ModManagerTest, FolderThatFailedReplacesAGoodModOfTheSameId)
{
    writeCharacterMod(systemRoot() + "/hero", "hero", "hero", "system");
    const test::ModFolderWriter broken(userRoot() + "/broken");
    broken.writeJson("mod.json", test::sampleModJson("hero"));
    // mod.json is readable and supplies the id "hero", but the cut-off character.json makes the
    // folder fail.
    broken.writeBytes("character.json", "{");

    awaitTask(manager().initialize());

    const QList<CharacterMod> mods = manager().getAllMods();
    ASSERT_EQ(ids(mods), QStringList{"hero"});
    // The failed user folder holds the slot; the manager does not fall back to the good system
    // MOD.
    EXPECT_EQ(mods[0].modPath, userRoot() + "/broken");
    EXPECT_FALSE(mods[0].isValid || mods[0].isEnabled);
    EXPECT_TRUE(manager().getEnabledMods().isEmpty());
    EXPECT_FALSE(manager().getModForCharacter("hero"));
}

TEST_F(ModManagerTest, FoldersWhoseNamesAreNotUtf8AreEachListed)
{
    // Also creates the user root, which the mkdir calls below need because mkdir makes no parent
    // folders.
    writePlayerMod(userRoot() + "/good", "good");
    // Both names decode to the same text; neither may hide the other.
    const QByteArray root = QFile::encodeName(userRoot()) + '/';
    // The bytes 0xff and 0xfe never occur in valid UTF-8. The folders are made from raw bytes
    // because a QString path could not carry such names.
    ASSERT_EQ(::mkdir(root + "mod\xff", 0700), 0);
    ASSERT_EQ(::mkdir(root + "mod\xfe", 0700), 0);

    awaitTask(manager().initialize());

    QStringList all = ids(manager().getAllMods());
    all.sort();
    // The listed ids spell the odd byte out as a backslash escape, which keeps the two apart. The
    // list is sorted first because folders within one root have no fixed order here.
    EXPECT_EQ(all, QStringList({"good", "mod\\xfe", "mod\\xff"}));
    EXPECT_EQ(enabledIds(manager()), QStringList{"good"});
}

TEST_F(ModManagerTest, InitializesOnceAndReloadsOnDemand)
{
    writeCharacterMod(userRoot() + "/a", "a", "a", "hi", Json::array({"female"}));
    int reports = 0;
    const auto count = [&](const QString&, int, int) { ++reports; };

    awaitTask(manager().initializeWithProgress(count));
    EXPECT_TRUE(manager().isInitialized());
    EXPECT_EQ(reports, 1);

    writePlayerMod(userRoot() + "/b", "b");
    // Folder "b" now exists, but a second initialize returns without scanning: no further report
    // arrives and "b" stays unlisted.
    awaitTask(manager().initializeWithProgress(count));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ids(manager().getAllMods()), QStringList{"a"});

    // The reload starts every MOD again from the loader's verdict.
    manager().filterModsByPlayerGender(Gender::male);
    // "a" targets only female players, so the male filter switches it off and nothing is left
    // enabled.
    ASSERT_TRUE(manager().getEnabledMods().isEmpty());
    awaitTask(manager().reloadMods());
    EXPECT_EQ(reports, 1);
    QStringList enabled = enabledIds(manager());
    enabled.sort();
    // "a" is back although the male filter was the last one applied, so a caller that still wants
    // the filter has to apply it again after a reload.
    EXPECT_EQ(enabled, (QStringList{"a", "b"}));
}

TEST_F(ModManagerTest, ReloadKeepsAnsweringWithTheOldModsUntilItsScanEnds)
{
    writePlayerMod(userRoot() + "/a", "a");
    awaitTask(manager().initialize());
    writePlayerMod(userRoot() + "/b", "b");

    // Starts the reload without waiting for it, so the checks below run while the scan is still
    // pending.
    const auto reload = test::watchTask(manager().reloadMods());
    // The scan waits on the platform's folders: the registry is still the old one meanwhile.
    ASSERT_FALSE(reload->done);
    EXPECT_TRUE(manager().isInitialized());
    EXPECT_EQ(ids(manager().getAllMods()), QStringList{"a"});
    // The id "a" names no gender, so this is the fallback answer, still given from the old
    // registry.
    EXPECT_TRUE(manager().getPlayerMod(Gender::male));

    ASSERT_TRUE(test::processEventsUntil([&] { return reload->done; }));
    reload->take();
    EXPECT_EQ(manager().getAllMods().size(), 2);
}

TEST_F(ModManagerTest, FailedScanLeavesTheRegistryAsItWas)
{
    writePlayerMod(userRoot() + "/a", "a");
    const auto failing = [](const QString&, int, int) { throw std::runtime_error("display gone"); };

    // The progress callback throws in the middle of the scan, and the exception reaches whoever
    // awaits the task.
    EXPECT_THROW(awaitTask(manager().initializeWithProgress(failing)), std::runtime_error);
    EXPECT_FALSE(manager().isInitialized());
    EXPECT_TRUE(manager().getAllMods().isEmpty());

    // The failed attempt did not count as initialized, so this call scans again and succeeds.
    awaitTask(manager().initialize());
    writePlayerMod(userRoot() + "/b", "b");
    EXPECT_THROW(awaitTask(manager().reloadMods(failing)), std::runtime_error);
    EXPECT_TRUE(manager().isInitialized());
    // The reload failed before its result was taken over, so "b" is not listed and the earlier
    // state still counts as initialized.
    EXPECT_EQ(ids(manager().getAllMods()), QStringList{"a"});
}

TEST_F(ModManagerTest, QueriesLeaveOutWhatDoesNotTakePart)
{
    writeCharacterMod(systemRoot() + "/girl", "girl", "girl", "hi");
    writePlayerMod(dlcRoot() + "/player", "player_male");
    writeCharacterMod(userRoot() + "/late", "late", "late", "hi");
    // Writes over the mod.json of the folder made just above. The required version is higher than
    // the game's, so the MOD is read but judged invalid.
    test::ModFolderWriter(userRoot() + "/late")
        .writeJson("mod.json", with(test::sampleModJson("late"), {{"min_game_version", "9.0.0"}}));
    QDir().mkpath(userRoot() + "/empty");

    awaitTask(manager().initialize());

    // Invalid MODs and the folder without files are listed too: girl, player_male, late and empty.
    EXPECT_EQ(manager().getAllMods().size(), 4);
    EXPECT_EQ(enabledIds(manager()), (QStringList{"girl", "player_male"}));
    const QList<Character> characters = manager().getAllCharacters();
    // The protagonist MOD is enabled, yet its character is not counted among the game's
    // characters.
    ASSERT_EQ(characters.size(), 1);
    EXPECT_EQ(characters[0].id, "girl");
    // An invalid MOD is still the MOD of its character.
    ASSERT_TRUE(manager().getModForCharacter("late"));
    EXPECT_EQ(manager().getModForCharacter("late")->metadata.modId, "late");
    EXPECT_FALSE(manager().getModForCharacter("nobody"));
    ASSERT_TRUE(manager().getModForCharacter("player"));
    EXPECT_EQ(manager().getModForCharacter("player")->metadata.modId, "player_male");
}

TEST_F(ModManagerTest, GenderFilterSwitchesModsByTheirTargetGenders)
{
    writeCharacterMod(systemRoot() + "/for_female", "for_female", "f", "hi",
                      Json::array({"female"}));
    writeCharacterMod(dlcRoot() + "/for_all", "for_all", "all", "hi", Json::array());
    writeCharacterMod(userRoot() + "/untargeted", "untargeted", "u", "hi");
    // Names no target genders, so a filter that looked at genders alone would enable it. It must
    // stay off in every step.
    writePlayerMod(userRoot() + "/invalid", "invalid", {{"min_game_version", "9.0.0"}});
    awaitTask(manager().initialize());
    const QStringList order = ids(manager().getAllMods());

    // Female comes twice to show that a MOD switched off by one filter is switched on again by a
    // later one; the filters do not add up.
    const QList<std::pair<Gender, QStringList>> steps{
        {Gender::male, {"for_all", "untargeted"}},
        {Gender::female, {"for_female", "for_all", "untargeted"}},
        {Gender::other, {"for_all", "untargeted"}},
        {Gender::female, {"for_female", "for_all", "untargeted"}},
    };
    for (const auto& [gender, expected] : steps) {
        manager().filterModsByPlayerGender(gender);
        EXPECT_EQ(enabledIds(manager()), expected) << enumNameView(gender);
        EXPECT_EQ(ids(manager().getAllMods()), order);
    }

    manager().filterModsByPlayerGender(Gender::male);
    // The filtered MOD is still found by its character id, only marked as disabled, while
    // getAllCharacters leaves its character out.
    ASSERT_TRUE(manager().getModForCharacter("f"));
    EXPECT_FALSE(manager().getModForCharacter("f")->isEnabled);
    for (const Character& character : manager().getAllCharacters())
        EXPECT_NE(character.id, "f");
}

TEST_F(ModManagerTest, PlayerModIsChosenByTheGenderInItsId)
{
    writePlayerMod(systemRoot() + "/female", "Player_Female");
    writePlayerMod(dlcRoot() + "/male", "player_male");
    awaitTask(manager().initialize());

    // "Player_Female" comes first in the registry and contains the letters "male", yet a male
    // player must get "player_male". The match ignores case, and genders without a MOD of their
    // own get the first player MOD.
    const QList<std::pair<Gender, QString>> cases{
        {Gender::male, "player_male"},
        {Gender::female, "Player_Female"},
        {Gender::other, "Player_Female"},
        {Gender::unspecified, "Player_Female"},
    };
    for (const auto& [gender, expected] : cases) {
        const std::optional<CharacterMod> mod = manager().getPlayerMod(gender);
        ASSERT_TRUE(mod) << enumNameView(gender);
        EXPECT_EQ(mod->metadata.modId, expected) << enumNameView(gender);
    }
    // The id "player" is answered without a gender, so the result is the same as for
    // Gender::unspecified.
    EXPECT_EQ(manager().getModForCharacter("player")->metadata.modId, "Player_Female");
}

TEST_F(ModManagerTest, PlayerModWithoutAGenderNameIsOnlyTheFallback)
{
    // Contains "male" but not in the form "player_male", so it counts as naming no gender and
    // serves both players.
    writePlayerMod(systemRoot() + "/neutral", "male_player");
    // Its id would match a female player exactly, but an invalid MOD is passed over in favour of
    // the fallback.
    writePlayerMod(userRoot() + "/broken", "player_female", {{"min_game_version", "9.0.0"}});
    awaitTask(manager().initialize());

    for (const Gender gender : {Gender::male, Gender::female})
        EXPECT_EQ(manager().getPlayerMod(gender)->metadata.modId, "male_player")
            << enumNameView(gender);
}

TEST_F(ModManagerTest, NoEnabledPlayerModGivesNone)
{
    writePlayerMod(userRoot() + "/broken", "player_male", {{"min_game_version", "9.0.0"}});
    awaitTask(manager().initialize());

    EXPECT_FALSE(manager().getPlayerMod(Gender::male));
    // Unlike other characters, whose invalid MOD is still returned, "player" gives nothing when no
    // protagonist MOD is enabled.
    EXPECT_FALSE(manager().getModForCharacter("player"));
}

} // namespace
} // namespace velmoria
