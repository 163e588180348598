/*
 * Checks how the player character is built from player MODs, both for a new game and for a loaded
 * save. A fixture test writes MOD folders below the fake platform's documents directory, has
 * loadMods scan them, then calls the coordinator and compares the returned GameState with the
 * shared character registry. Files must therefore be on disk before loadMods runs, and loadMods
 * must run before the coordinator calls, since it replaces the MOD manager and the coordinator.
 * The last test needs none of this and works on a CharacterManager of its own.
 */
#include "async/scheduler.h"
#include "core/engine_fixture.h"
#include "core/mod_manager.h"
#include "core/player_text_replacer.h"
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/named_pipe.h"
#include "helpers/qt_printing.h"
#include "l10n/app_localizations.h"
#include "platform/asset_root.h"
#include "services/mod_loader.h"
#include "services/mod_validator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace velmoria {
namespace {

using test::awaitTask;
using test::character;

// Player MODs in the user MOD root of a fake platform, and no system MODs: the asset root is an
// empty folder for the length of a test.
class NewGameTest : public test::EngineTest {
protected:
    // The current root is read in the initialiser list, before the body replaces it, so the
    // destructor can put the same path back.
    NewGameTest() : previousAssetRoot(assetRoot()) { setAssetRoot(emptyAssets.path()); }
    // The body runs before the members are destroyed, so the global root has left emptyAssets by
    // the time that folder is deleted.
    ~NewGameTest() override { setAssetRoot(previousAssetRoot); }

    // For the id "diary" the script path is "scripts/diary.json". The tests write no such script,
    // so an event is listed without its script being there.
    static Json playerEvent(const QString& id)
    {
        return Json{{"id", id}, {"type", "story"}, {"script_file", "scripts/" + id + ".json"}};
    }

    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this function:
    // the failure is recorded, but the calling test goes on.
    void writeFile(const QString& path, const QByteArray& content) const
    {
        // Opening a file does not create missing folders, so the path to it is made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // WriteOnly truncates an existing file, which lets a test write the same MOD again in a
        // loop.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Takes the events file as raw bytes so that tests can write broken JSON. The id serves as
    // folder name, mod_id and mod_name at once; the tests pair "player_female" with female
    // protagonists and "player_male" with male ones.
    void writePlayerMod(const QString& id, const QByteArray& eventsFile) const
    {
        const QString folder = platform.documentsDirectory() + "/Velmoria/mods/" + id;
        const Json manifest{{"mod_id", id},
                            {"mod_name", id},
                            {"author", "Tests"},
                            {"min_game_version", "1.0.0"},
                            {"max_game_version", "1.0.0"},
                            {"events_metadata_file", "events.json"},
                            {"is_player_mod", true}};
        writeFile(folder + "/mod.json", json::write(manifest));
        writeFile(folder + "/events.json", eventsFile);
    }

    // Wraps well-formed events as {"events": [...]} and passes the bytes to the overload above.
    // Callers spell out QStringList so that the call cannot mean the raw-bytes overload.
    void writePlayerMod(const QString& id, const QStringList& eventIds) const
    {
        Json events = Json::array();
        for (const QString& eventId : eventIds)
            events.push_back(playerEvent(eventId));
        writePlayerMod(id, json::write(Json{{"events", events}}));
    }

    // Scans the MOD roots into a new registry and rebuilds the coordinator over it.
    void loadMods()
    {
        auto loader =
            std::make_unique<ModLoader>(FileService{}, ModValidator(FileService{}, config, {}),
                                        lookupAppLocalizations(QLocale("en")), scheduler);
        modManager = std::make_shared<ModManager>(std::move(loader));
        // The scan is a task, so it has to finish before the MODs are listed.
        awaitTask(modManager->initialize());
        // An invalid MOD stops the helper here, before rebuild. Without this check, it could look
        // like a player that merely has no events.
        for (const CharacterMod& mod : modManager->getAllMods())
            ASSERT_TRUE(mod.isValid) << mod.metadata.modId.toStdString();
        rebuild();
    }

    // Reads the registry, not a game state. The result is empty both when there is no player
    // character and when it has no events, so tests that expect an empty list also check
    // contains("player").
    QStringList playerEventIds() const
    {
        QStringList result;
        if (const std::optional<Character> self = characters->getCharacter("player"))
            for (const EventDefinition& each : self->events)
                result.append(each.id);
        return result;
    }

    // Fills only the "female" entry, the one that counts for a female protagonist. The character
    // is taken by value, so the caller's own stays as it was.
    static Character withInitialStats(Character base, const Json& femaleEntry)
    {
        base.initialStats.insert("female", femaleEntry);
        return base;
    }

    test::FakePlatform platform;
    QTemporaryDir emptyAssets;
    QString previousAssetRoot;
    QtScheduler scheduler;
};

TEST_F(NewGameTest, ANewGameHasTheChosenCharactersThenThePlayerEachUnlocked)
{
    writePlayerMod("player_female", QStringList{"diary"});
    loadMods();
    const Player hana = test::player(Gender::female, "Mori", "Hana");
    const Character kotori = withInitialStats(character("kotori", Gender::female),
                                              Json{{"affection", 5}, {"relationship", "friend"}});
    const Character shiori =
        withInitialStats(character("shiori", Gender::female), Json{{"relationship", "sweetheart"}});

    // The player is not in the list given to startNewGame, yet appears in its state. Each test
    // that starts a game makes this call first.
    coordinator->reloadPlayerCharacterSync(hana);
    const GameState state =
        coordinator->startNewGame("my_room_female", hana, Season::summer, {kotori, shiori});

    // Compares the order as well as the ids: the chosen characters as given, then the player.
    EXPECT_EQ(state.characters.keys(), (QStringList{"kotori", "shiori", "player"}));
    for (const auto& [id, each] : state.characters) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(each.isUnlocked);
        EXPECT_EQ(each.characterId, id);
    }
    // The "relationship" key is no stat: from {affection 5, relationship friend} only affection
    // reaches the stats, and the rest sets the relationship.
    EXPECT_EQ(state.characters.find("kotori")->stats, (StatMap{{"affection", 5}}));
    EXPECT_EQ(state.characters.find("kotori")->relationship, Relationship::friend_);
    // "sweetheart" does not carry over as a starting relationship: Shiori begins as an
    // acquaintance, just like the player, who has no initial entry.
    EXPECT_EQ(state.characters.find("shiori")->relationship, Relationship::acquaintance);
    EXPECT_TRUE(state.characters.find("player")->stats.isEmpty());
    EXPECT_EQ(state.characters.find("player")->relationship, Relationship::acquaintance);

    EXPECT_EQ(state.enabledModIds.values(), QStringList{"player_female"});
    EXPECT_EQ(state.currentDay, 1);
    EXPECT_EQ(state.currentTime, TimeOfDay::afterDayChange);
    EXPECT_EQ(state.dayOfWeek, config.startDayOfWeek);
    EXPECT_EQ(state.season, Season::summer);
    EXPECT_EQ(state.currentLocation, "my_room_female");
    EXPECT_EQ(state.player, hana);
    // The only MOD written holds neither of them, so it is starting the game that registers the
    // chosen characters.
    EXPECT_TRUE(characters->contains("kotori"));
    EXPECT_TRUE(characters->contains("shiori"));

    const Character self = *characters->getCharacter("player");
    // The same two names are ordered by language: family name first in Japanese, given name first
    // in English.
    EXPECT_EQ(self.getFullName("ja"), "Mori Hana");
    EXPECT_EQ(self.getFullName("en"), "Hana Mori");
    EXPECT_EQ(self.descriptionJa, "主人公");
    EXPECT_EQ(self.descriptionEn, "Player");
    EXPECT_EQ(self.gender, Gender::female);
    EXPECT_EQ(self.getRelationshipTypeForPlayer(Gender::male), RelationshipType::friendship);
    EXPECT_EQ(self.getRelationshipTypeForPlayer(Gender::female), RelationshipType::friendship);
    EXPECT_EQ(playerEventIds(), QStringList{"diary"});
}

TEST_F(NewGameTest, ANewGameAndALoadBothSkipOnlyTheBadEntriesOfThePlayersEvents)
{
    // Three bad entries stand between and after two good ones: a number, an event without
    // script_file and one of type "picnic". "second" is kept only if reading goes on past a bad
    // entry.
    Json events = Json::array();
    events.push_back(playerEvent("first"));
    events.push_back(42);
    events.push_back(Json{{"id", "no_script"}, {"type", "story"}});
    events.push_back(playerEvent("second"));
    events.push_back(Json{{"id", "bad_type"}, {"type", "picnic"}, {"script_file", "x.json"}});
    writePlayerMod("player_female", json::write(Json{{"events", events}}));
    loadMods();
    const Player hana = test::player(Gender::female);

    coordinator->reloadPlayerCharacterSync(hana);
    coordinator->startNewGame("my_room_female", hana, Season::spring, {});
    EXPECT_EQ(playerEventIds(), (QStringList{"first", "second"}));

    // Replaces what the new game registered, so the next check covers what
    // ensurePlayerCharacterExists builds for a save.
    characters->resetTo(modManager->getAllCharacters());
    const GameState saved = withCharacters(newState(), {character("kotori", Gender::female)});
    const GameState loaded = coordinator->ensurePlayerCharacterExists(saved);
    EXPECT_EQ(playerEventIds(), (QStringList{"first", "second"}));
    EXPECT_EQ(loaded.characters.keys(), (QStringList{"kotori", "player"}));
}

TEST_F(NewGameTest, AnUnreadableEventsFileGivesAPlayerWithoutEvents)
{
    // The four files are JSON that breaks off, a list at the top level, "events" as an object and
    // no "events" at all. In each case the MOD still passes the check in loadMods and the player
    // exists.
    for (const QByteArray& file : {QByteArray("{\"events\": "), QByteArray("[1, 2]"),
                                   QByteArray("{\"events\": {\"id\": \"x\"}}"), QByteArray("{}")}) {
        SCOPED_TRACE(file.toStdString());
        writePlayerMod("player_female", file);
        loadMods();
        coordinator->reloadPlayerCharacterSync(test::player(Gender::female));
        EXPECT_TRUE(characters->contains("player"));
        EXPECT_TRUE(playerEventIds().isEmpty());
    }
}

TEST_F(NewGameTest, AnEventsFileThatIsNoRegularFileInsideTheModGivesAPlayerWithoutEvents)
{
    const QString folder = platform.documentsDirectory() + "/Velmoria/mods/player_female";
    const QString events = folder + "/events.json";
    const QString outside = platform.documentsDirectory() + "/outside.json";
    // This file is well formed on purpose: if the link were followed, "stolen" would turn up among
    // the player's events.
    writeFile(outside, json::write(Json{{"events", Json::array({playerEvent("stolen")})}}));
    const std::function<bool()> replacements[] = {
        [&] { return QFile::link(outside, events); },
        [&] { return test::makeNamedPipe(events); },
    };
    for (const auto& replace : replacements) {
        // The MOD loads with an events file of its own, swapped before the protagonist is built.
        writePlayerMod("player_female", QStringList{"own"});
        loadMods();
        // Neither a link nor a pipe can be created while the old file still holds the name.
        ASSERT_TRUE(QFile::remove(events));
        ASSERT_TRUE(replace());
        // Opening a named pipe for reading blocks until a writer comes, so a reload that opened it
        // would hang. The watchdog has to exist before the reload starts.
        const test::PipeWatchdog watchdog({events});
        coordinator->reloadPlayerCharacterSync(test::player(Gender::female));
        EXPECT_FALSE(watchdog.fired());
        EXPECT_TRUE(characters->contains("player"));
        EXPECT_TRUE(playerEventIds().isEmpty());
        // Otherwise the next round's writeFile would write through the link into outside.json, or
        // open the pipe.
        QFile::remove(events);
    }
}

TEST_F(NewGameTest, GamesOneAfterAnotherNeverShowAnEarlierProtagonist)
{
    writePlayerMod("player_female", QStringList{"her_diary"});
    writePlayerMod("player_male", QStringList{"his_diary", "his_walk"});
    loadMods();
    Character kotori = character("kotori", Gender::female);
    kotori.descriptionEn = "Childhood friend of {{player.given_name}}.";
    // Keeps Kotori with her placeholder intact. Each game personalises a copy; starting from
    // Hana's copy would leave nothing to replace for Ren.
    const QList<Character> modCharacters{kotori};
    characters->resetTo(modCharacters);

    // A game with a female protagonist personalises Kotori for her.
    const Player hana = test::player(Gender::female, "Mori", "Hana");
    coordinator->reloadPlayerCharacterSync(hana);
    coordinator->startNewGame("my_room_female", hana, Season::spring,
                              {PlayerTextReplacer::replaceCharacterPlaceholders(kotori, hana, {})});
    EXPECT_EQ(characters->getCharacter("kotori")->descriptionEn, "Childhood friend of Hana.");
    EXPECT_EQ(playerEventIds(), QStringList{"her_diary"});

    // Back at the title, a save of a male protagonist is loaded: the registry starts again from
    // the MODs' characters and the player character becomes his.
    const Player ren = test::player(Gender::male, "Kato", "Ren");
    characters->resetTo(modCharacters);
    GameState saved =
        GameState::initial({}, "my_room_male", ren, Season::spring, DayOfWeek::friday);
    // Returns the state with Kotori added and puts her in the registry too, as the check of her
    // description below shows.
    saved = coordinator->registerCharacter(
        saved, PlayerTextReplacer::replaceCharacterPlaceholders(kotori, ren, saved.variables));
    const GameState loaded = coordinator->ensurePlayerCharacterExists(saved);

    EXPECT_EQ(characters->getCharacter("kotori")->descriptionEn, "Childhood friend of Ren.");
    EXPECT_EQ(characters->getCharacter("player")->getFullName("en"), "Ren Kato");
    EXPECT_EQ(characters->getCharacter("player")->gender, Gender::male);
    EXPECT_EQ(playerEventIds(), (QStringList{"his_diary", "his_walk"}));
    EXPECT_EQ(loaded.characters.keys(), (QStringList{"kotori", "player"}));
}

TEST_F(NewGameTest, WithoutAPlayerModNoPlayerCharacterLingers)
{
    loadMods();
    // Left over from an earlier game.
    characters->registerCharacter(character("player", Gender::female, {test::event("old")}));
    const Player ren = test::player(Gender::male);

    // Has to remove the leftover, not just skip building a new player character.
    coordinator->reloadPlayerCharacterSync(ren);
    EXPECT_FALSE(characters->contains("player"));
    const GameState state = coordinator->startNewGame("my_room_male", ren, Season::spring,
                                                      {character("kotori", Gender::female)});
    EXPECT_EQ(state.characters.keys(), QStringList{"kotori"});
    // With no player MOD, the state comes back equal, without a "player" entry.
    EXPECT_EQ(coordinator->ensurePlayerCharacterExists(state), state);
}

TEST_F(NewGameTest, ALoadedPlayerStateIsAddedOrUnlockedInItsPlace)
{
    writePlayerMod("player_female", QStringList{"diary"});
    loadMods();
    GameState saved = withCharacters(newState(), {character("kotori", Gender::female)});
    OrderedMap<QString, CharacterState> states = saved.characters;
    // The final false marks the player as locked. Placing the entry before Shiori makes its
    // position visible: removing and appending it would give kotori, shiori, player.
    states.insert(
        "player",
        CharacterState{"player", {{"courage", 4}}, Relationship::friend_, {}, std::nullopt, false});
    states.insert("shiori", GameCoordinator::startingState(character("shiori", Gender::female),
                                                           Gender::female));
    saved = saved.copyWith({.characters = states});

    const GameState loaded = coordinator->ensurePlayerCharacterExists(saved);
    EXPECT_EQ(loaded.characters.keys(), (QStringList{"kotori", "player", "shiori"}));
    const CharacterState& self = *loaded.characters.find("player");
    EXPECT_TRUE(self.isUnlocked);
    EXPECT_EQ(self.stats, (StatMap{{"courage", 4}}));
    EXPECT_EQ(self.relationship, Relationship::friend_);

    // A second call changes nothing once the player is present and unlocked.
    EXPECT_EQ(coordinator->ensurePlayerCharacterExists(loaded), loaded);
}

TEST(CharacterManager, RegistersInPlaceRemovesAndStartsAgain)
{
    CharacterManager manager({character("a", Gender::female), character("b", Gender::male)});
    Character renamed = character("a", Gender::female);
    renamed.givenNameEn = "Renamed";
    // The id "a" is already registered, so this replaces the character instead of adding a second
    // one.
    manager.registerCharacter(renamed);
    manager.registerCharacter(character("player", Gender::male));
    EXPECT_EQ(manager.getCharacter("a")->givenNameEn, "Renamed");

    manager.removeCharacter("b");
    EXPECT_FALSE(manager.getCharacter("b"));
    // Removing an unknown id must do nothing.
    manager.removeCharacter("missing");

    manager.resetTo({character("a", Gender::female), character("c", Gender::female)});
    // The helper uses the id as the given name, so "a" shows that the renamed character was
    // dropped by the reset.
    EXPECT_EQ(manager.getCharacter("a")->givenNameEn, "a");
    EXPECT_FALSE(manager.contains("player"));
    EXPECT_TRUE(manager.contains("c"));
}

} // namespace
} // namespace velmoria
