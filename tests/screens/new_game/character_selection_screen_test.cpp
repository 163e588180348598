/*
 * Tests MOD selection for a new game in two layers. The first tests call the free functions for
 * subtitles, tiles and ticks with hand-made MODs and need no game. The fixture tests start the
 * shipped game, walk through the new-game screen and press start on the selection screen, then
 * look at the navigator, the game state, the notices and the settings on disk. Two rules run
 * through both layers: ticks keep the order in which they were made, and of several MODs for one
 * character at most one is ticked.
 */
#include "screens/new_game/character_selection_screen.h"

#include "core/mod_manager.h"
#include "helpers/mod_folder_writer.h"
#include "helpers/qt_printing.h"
#include "screens/day/game_screen.h"
#include "screens/in_game_fixture.h"
#include "screens/new_game/new_game_screen.h"
#include "screens/screen_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace velmoria::test {
namespace {

// A listed MOD as the tables need it: a character of the id (none when empty), valid unless it
// has errors.
CharacterMod mod(const QString& modId, const QString& characterId = {},
                 QList<ValidationError> errors = {}, QList<ValidationWarning> warnings = {})
{
    CharacterMod listed;
    listed.metadata.modId = modId;
    // The name is derived from the id, so tests can tell it from the id: "broken" shows as
    // "broken_ja". No English name is set, so the English tiles show this one too.
    listed.metadata.modName = modId + QStringLiteral("_ja");
    listed.metadata.isOfficial = true;
    if (!characterId.isEmpty()) {
        Character character;
        character.id = characterId;
        listed.metadata.character = character;
    }
    // Has to come before the lists are moved further down, since errors is read here. A MOD with
    // one error ends up invalid and not enabled, and its result agrees; warnings do not affect
    // validity.
    listed.isValid = errors.isEmpty();
    listed.isEnabled = listed.isValid;
    listed.validationResult.isValid = listed.isValid;
    listed.validationResult.errors = std::move(errors);
    listed.validationResult.warnings = std::move(warnings);
    return listed;
}

ValidationError error(const char* code)
{
    // Only the code is set. The message stays empty, so a text shown for such a finding has to
    // come from the code.
    return {QString::fromLatin1(code), {}, std::nullopt, std::nullopt, std::nullopt};
}

ValidationWarning warning(const char* code)
{
    return {QString::fromLatin1(code), {}, std::nullopt, std::nullopt, std::nullopt};
}

// The order of the rules is: untested version, then DLC, then official or user MOD. The official
// flag still changes the wording of a DLC, but not its colour.
TEST(CharacterSelectionTiles, SubtitlesFollowTheFirstRuleThatHolds)
{
    // Takes the MOD by value, so the flags are set on a copy and untested can be used without
    // being altered.
    const auto withFlags = [](CharacterMod listed, bool official, bool dlc) {
        listed.metadata.isOfficial = official;
        listed.metadata.isDlc = dlc;
        return listed;
    };
    // The decisive warning is deliberately the second one, so a check of the first warning alone
    // would not find it.
    const CharacterMod untested =
        mod("u", "u", {}, {warning("NO_ENDINGS_DEFINED"), warning("VERSION_UNTESTED")});
    const struct {
        const char* name;
        CharacterMod listed;
        const char* english;
        const char* japanese;
        QRgb colour;
    } cases[] = {
        {"untested over the type", withFlags(untested, true, true), "Untested Version",
         "動作未確認のバージョン", 0xFFFFB74D},
        {"official DLC", withFlags(mod("a", "a"), true, true), "Official MOD DLC", "公式MOD DLC",
         0xFFFFC107},
        // Installed from a package: a DLC, though not official.
        {"unofficial DLC", withFlags(mod("a", "a"), false, true), "DLC", "DLC", 0xFFFFC107},
        {"user", withFlags(mod("a", "a"), false, false), "User MOD", "ユーザーMOD", 0xFFE0E0E0},
        {"official", withFlags(mod("a", "a"), true, false), "Official MOD", "公式MOD", 0xFF90CAF9},
        {"other warnings keep the type",
         withFlags(mod("a", "a", {}, {warning("EMPTY_EVENT_SCRIPT")}), true, false), "Official MOD",
         "公式MOD", 0xFF90CAF9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The English subtitle is compared with its colour, which is written as alpha, red, green,
        // blue with full alpha. The Japanese line below compares the text only.
        EXPECT_EQ(buildModSubtitle(c.listed, AppLocalizationsEn()),
                  (ModSubtitle{c.english, QColor::fromRgba(c.colour)}));
        EXPECT_EQ(buildModSubtitle(c.listed, AppLocalizationsJa())->text, c.japanese);
    }
}

// Four MODs give each tile a different mix: a plain one, one with an error, one with a warning,
// and a user MOD for the same character as the first.
TEST(CharacterSelectionTiles, TilesShowNameValidityFindingsTicksAndSharedCharacters)
{
    CharacterMod named = mod("kotori", "kotori");
    named.metadata.modName = "春日ことり";
    named.metadata.modNameEn = "Kotori <b>Kasuga</b>";
    CharacterMod broken = mod("broken", "broken", {error("INVALID_AUTHOR")});
    CharacterMod warned = mod("warned", "warned", {}, {warning("EMPTY_EVENT_SCRIPT")});
    CharacterMod remake = mod("my_kotori", "kotori");
    remake.metadata.isOfficial = false;
    const QList<CharacterMod> mods{named, broken, warned, remake};
    // Ticks hold MOD ids, not character ids. "kotori" therefore ticks the first tile and leaves
    // "my_kotori" unticked, although both are for the character "kotori".
    const OrderedSet<QString> selected{"warned", "kotori"};

    const QList<ModTile> english = buildModTiles(mods, selected, AppLocalizationsEn());
    ASSERT_EQ(english.size(), 4);
    // Markup stays text: the view shows names as plain text.
    EXPECT_EQ(english[0].name, "Kotori <b>Kasuga</b>");
    EXPECT_EQ(english[1].name, "broken_ja");
    EXPECT_EQ(buildModTiles(mods, selected, AppLocalizationsJa())[0].name, "春日ことり");

    // One row per MOD in list order. Findings means errors or warnings, so the broken MOD has both
    // flags, while the warned one has findings without errors and stays valid and ticked.
    const struct {
        bool valid, hasErrors, hasFindings, ticked;
    } expected[] = {{true, false, false, true},
                    {false, true, true, false},
                    {true, false, true, true},
                    {true, false, false, false}};
    for (qsizetype i = 0; i < english.size(); ++i) {
        SCOPED_TRACE(english[i].modId.toStdString());
        EXPECT_EQ(english[i].valid, expected[i].valid);
        EXPECT_EQ(english[i].hasErrors, expected[i].hasErrors);
        EXPECT_EQ(english[i].hasFindings, expected[i].hasFindings);
        EXPECT_EQ(english[i].ticked, expected[i].ticked);
    }
    EXPECT_TRUE(english[1].alert.hasErrors);
    // The error was built with an empty message, so this sentence is looked up from the code
    // INVALID_AUTHOR.
    EXPECT_EQ(english[1].alert.errorLines, QStringList{"Author name is empty"});
    EXPECT_FALSE(english[2].alert.hasErrors);
    EXPECT_EQ(english[2].alert.warningHeading, "Warnings (1 found)");
    // Both MODs of the one character name each other.
    EXPECT_EQ(english[0].sharedCharacterNote,
              "Same character as \"my_kotori_ja\": only one of the two can be selected");
    EXPECT_EQ(english[3].sharedCharacterNote,
              "Same character as \"Kotori <b>Kasuga</b>\": only one of the two can be selected");
    // No other MOD in the list has this character, so there is nothing to note.
    EXPECT_EQ(english[1].sharedCharacterNote, "");

    // Three MODs of one character: each names the other two, and one of them may be chosen.
    CharacterMod third = remake;
    // A copy of the remake, so the character stays "kotori" and only the MOD id and name differ.
    third.metadata.modId = QStringLiteral("third");
    third.metadata.modName = QStringLiteral("third_ja");
    const QList<ModTile> three =
        buildModTiles({named, remake, third}, selected, AppLocalizationsEn());
    // With more than one other MOD the names are joined in list order, and the wording changes
    // from "one of the two" to "one of them".
    EXPECT_EQ(three[0].sharedCharacterNote,
              "Same character as \"my_kotori_ja\", \"third_ja\": only one of them can be selected");
    EXPECT_EQ(buildModTiles({named, remake, third}, selected, AppLocalizationsJa())[0]
                  .sharedCharacterNote,
              "「my_kotori_ja」「third_ja」と同じキャラクターです。どれか一つだけ選択できます");
}

// Stored ids may be out of date, so each is checked against the MODs listed now. Ids that are
// unknown or belong to an invalid MOD are dropped without disturbing the order of the rest.
TEST(CharacterSelectionTicks, PreselectionKeepsListedValidIdsOnceInStoredOrder)
{
    const QList<CharacterMod> mods{mod("a", "a"), mod("b", "b"), mod("bad", "bad", {error("X")}),
                                   mod("c", "c"), mod("a2", "a")};
    // Repeated ids keep their first place: b, c, b, b gives b, c. For a shared character the later
    // id wins and takes its own place: "a" is ticked, then "b", then "a2" pushes out "a", which
    // leaves b, a2.
    const struct {
        const char* name;
        QStringList stored;
        QStringList expected;
    } cases[] = {
        {"nothing stored", {}, {}},
        {"stored order", {"c", "a"}, {"c", "a"}},
        {"stale ids", {"gone", "b", "old"}, {"b"}},
        {"invalid now", {"bad", "c"}, {"c"}},
        {"duplicates", {"b", "c", "b", "b"}, {"b", "c"}},
        {"two MODs of one character: the later stays", {"a", "b", "a2"}, {"b", "a2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preselectMods(mods, c.stored).values(), c.expected);
    }
}

// A single run of clicks in which each expectation builds on the ones before it, so the lines
// cannot be reordered or removed one at a time.
TEST(CharacterSelectionTicks, TogglingKeepsTickOrderAndOneModPerCharacter)
{
    const QList<CharacterMod> mods{mod("a", "a"), mod("b", "b"), mod("bad", "bad", {error("X")}),
                                   mod("a2", "a")};
    OrderedSet<QString> ticks;
    // Feeds the result of one toggle into the next, as the function returns a new set instead of
    // changing the one it is given.
    const auto toggle = [&](const char* modId) {
        ticks = toggleModSelection(ticks, mods, modId);
        return ticks.values();
    };
    EXPECT_EQ(toggle("b"), QStringList({"b"}));
    EXPECT_EQ(toggle("a"), QStringList({"b", "a"}));
    // An invalid MOD and, in the next line, an id that is not listed leave the ticks as they are.
    EXPECT_EQ(toggle("bad"), QStringList({"b", "a"}));
    EXPECT_EQ(toggle("unknown"), QStringList({"b", "a"}));
    // "a2" has the same character as "a", so "a" is unticked and "a2" goes to the end rather than
    // into the place of "a".
    EXPECT_EQ(toggle("a2"), QStringList({"b", "a2"}));
    EXPECT_EQ(toggle("b"), QStringList({"a2"}));
    // Unticking and ticking again moves "b" behind "a2", because its old place is not remembered.
    // The last toggle then swaps "a2" for "a" and gives b, a.
    EXPECT_EQ(toggle("b"), QStringList({"a2", "b"}));
    EXPECT_EQ(toggle("a"), QStringList({"b", "a"}));
}

// MOD selection over the shipped game, reached from the new-game screen above a stand-in for
// the title.
class CharacterSelectionTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        navigator.push(std::make_unique<StandInScreen>(context));
        QObject::connect(&navigator, &Navigator::replaced, &navigator, [this] { ++replacements; });
    }

    void TearDown() override
    {
        navigator.popToFirst();
        settle();
        frames.presentFrame();
        settle();
        ScreenTest::TearDown();
    }

    // Replacements of the top screen so far.
    int replacements = 0;

    // A female protagonist's names typed on the new-game screen, then on to MOD selection.
    CharacterSelectionScreenState& reachSelection()
    {
        navigator.push(std::make_unique<NewGameScreenState>(context));
        settle();
        auto* form = top<NewGameScreenState>();
        // The gender is chosen before the names are typed; the settings later file them under it,
        // as last_used_player_names.female.
        form->chooseGender(true);
        settle();
        form->setFamilyName("星野");
        form->setGivenName("美月");
        form->setNickname("みづ");
        form->pressStart();
        settle();
        // The navigator owns the screen, so the reference is good only until that screen is
        // replaced or popped.
        return *top<CharacterSelectionScreenState>();
    }

    QString settingsPath() const
    {
        return platform.documentsDirectory() + QStringLiteral("/Velmoria/settings.json");
    }

    // Reads the file itself rather than the settings object, so a test sees what was really
    // written. A file that cannot be opened reads as an empty object.
    Json storedSettings() const
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return Json::object();
        return json::parseObject(file.readAll());
    }

    static QStringList ids(const QList<CharacterMod>& mods)
    {
        QStringList list;
        for (const CharacterMod& listed : mods)
            list << listed.metadata.modId;
        return list;
    }
};

// Follows one new game from the ticks to the hub, then starts a second one to see that the choice
// was remembered.
TEST_F(CharacterSelectionTest, ANewGameWithTwoHeroinesLandsOnTheHubAtDayOneInTickOrder)
{
    CharacterSelectionScreenState& selection = reachSelection();
    EXPECT_FALSE(selection.isLoading());
    // Protagonist MODs are not offered.
    EXPECT_EQ(ids(selection.mods()),
              QStringList({"hero_sota", "heroine_tsumugi", "heroine_shiori", "heroine_kotori"}));
    EXPECT_TRUE(selection.selectedModIds().isEmpty());
    // With no tick there is nothing to start with. The button becomes available through the ticks
    // below.
    EXPECT_FALSE(selection.startEnabled());
    EXPECT_EQ(selection.countLine(), "Selected: 0 character(s)");

    selection.toggleMod("heroine_shiori");
    selection.toggleMod("heroine_kotori");
    EXPECT_EQ(selection.countLine(), "Selected: 2 character(s)");
    ASSERT_TRUE(selection.startEnabled());
    // Counted from here, so replacements on the way to this screen do not matter and the two
    // presses together must add exactly one.
    const int replacedBefore = replacements;
    selection.pressStart();
    // A second press while the first start runs does nothing.
    selection.pressStart();
    settle();

    ASSERT_EQ((replacements - replacedBefore), 1);
    auto* hub = top<GameScreenState>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(navigator.depth(), 2);
    const GameState& state = hub->game()->gameState();
    EXPECT_EQ(state.currentDay, 1);
    EXPECT_EQ(state.season, Season::spring);
    // These are character ids, while the ticks and the stored list hold MOD ids. The heroines come
    // in the order of the ticks and the player is last.
    EXPECT_EQ(state.characters.keys(), QStringList({"shiori", "kotori", "player"}));
    EXPECT_EQ(state.player.familyName, "星野");
    EXPECT_EQ(state.player.nickname, "みづ");
    EXPECT_EQ(state.player.gender, Gender::female);

    const Json stored = storedSettings();
    EXPECT_EQ(stored["last_selected_mod_ids"], Json::array({"heroine_shiori", "heroine_kotori"}));
    EXPECT_EQ(stored["last_used_player_names"]["female"]["given_name"], "美月");

    // The next new game ticks the same MODs, in the same order, and prefills the names.
    navigator.popToFirst();
    // The hub has been popped, so hub and state must not be used from here on.
    settle();
    frames.presentFrame();
    settle();
    CharacterSelectionScreenState& again = reachSelection();
    EXPECT_EQ(again.selectedModIds(), QStringList({"heroine_shiori", "heroine_kotori"}));
}

// The failure comes late, when the game is ready and only its hub is lacking. The screen has to
// return to a state from which the user can start again.
TEST_F(CharacterSelectionTest, AFailedStartShowsARedNoticeAndKeepsTheTicks)
{
    CharacterSelectionScreenState& selection = reachSelection();
    selection.toggleMod("heroine_kotori");
    // The game is prepared but its hub cannot be made: the start fails after the ticks are stored.
    screens.inGame.hub = [](const ScreenContext&,
                            const GameState&) -> std::unique_ptr<ScreenState> {
        // The text given here reappears in the notice, behind "Failed to start game: Exception: ".
        throw VelmoriaException(QStringLiteral("no hub"));
    };
    selection.pressStart();
    ASSERT_TRUE(runUntil([this] { return notices.isShown(); }));
    // Compares addresses: it has to be the same screen with its ticks, not a new one of the same
    // kind.
    EXPECT_EQ(top<CharacterSelectionScreenState>(), &selection);
    EXPECT_FALSE(selection.isStarting());
    // The loading display is emptied along with the starting flag, so no message or progress from
    // the failed start stays behind.
    EXPECT_EQ(selection.loading()->message(), "");
    EXPECT_FALSE(selection.loading()->progress().isValid());
    EXPECT_EQ(selection.selectedModIds(), QStringList{"heroine_kotori"});
    EXPECT_TRUE(selection.startEnabled());
    EXPECT_TRUE(notices.isShown());
    EXPECT_EQ(notices.tone(), NoticeTone::red);
    EXPECT_EQ(notices.text(), "Failed to start game: Exception: no hub");
    // The choice is stored before the hub is made, so it is on disk even though no game was
    // started.
    EXPECT_EQ(storedSettings()["last_selected_mod_ids"], Json::array({"heroine_kotori"}));
}

// Here the failure comes earlier than in the test above, while the choice is being stored.
TEST_F(CharacterSelectionTest, AFailedWriteOfTheChoiceShowsARedNoticeAndStartsNothing)
{
    CharacterSelectionScreenState& selection = reachSelection();
    selection.toggleMod("heroine_kotori");
    platform.setPathsFailing(true);
    selection.pressStart();
    ASSERT_TRUE(runUntil([this] { return notices.isShown(); }));
    // The paths may work again only after the notice has appeared, because the start goes on after
    // pressStart() has returned. They must work before the second press, which is expected to
    // reach the hub.
    platform.setPathsFailing(false);
    EXPECT_EQ(top<CharacterSelectionScreenState>(), &selection);
    EXPECT_FALSE(selection.isStarting());
    EXPECT_EQ(selection.selectedModIds(), QStringList{"heroine_kotori"});
    EXPECT_TRUE(notices.isShown());
    EXPECT_EQ(notices.tone(), NoticeTone::red);
    // Only the opening words are fixed, as the rest is the text of the failure itself.
    EXPECT_TRUE(notices.text().startsWith("Failed to start game: "))
        << notices.text().toStdString();
    // The user may try again.
    selection.pressStart();
    settle();
    EXPECT_NE(top<GameScreenState>(), nullptr);
}

// The invalid MOD is tried both ways in which a tick can arise: from the stored choice and from a
// click.
TEST_F(CharacterSelectionTest, ModsWithErrorsAreListedButNeverTicked)
{
    // SetUp() has already started the game. The engine is restarted and startUp() is called again
    // once the folder is written, so that the new MOD is among those listed.
    restartEngine();
    const QString users = platform.documentsDirectory() + "/Velmoria/mods";
    ModFiles brokenFiles{sampleModJson("broken"),
                         sampleCharacterJson("broken"),
                         eventsFileJson({}),
                         {},
                         {"portraits/spring/casual/normal.png"}};
    // The sample is otherwise left as it is, and the empty author gives the single error expected
    // at the end.
    brokenFiles.modJson["author"] = "";
    ModFolderWriter(users + "/broken").write(brokenFiles);
    // Opening a QFile for writing does not create folders, so the one that holds the settings has
    // to exist first.
    QDir().mkpath(platform.documentsDirectory() + "/Velmoria");
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"last_selected_mod_ids": ["broken", "heroine_kotori"]})");
    // Closing writes out what is still buffered, before the settings are read back from the same
    // path.
    file.close();
    startUp();
    // Has to run before reachSelection(), because the selection screen takes its first ticks from
    // the loaded settings.
    runTask(scheduler, settings.loadSettings());

    CharacterSelectionScreenState& selection = reachSelection();
    // The user's MOD comes after the shipped ones.
    ASSERT_EQ(ids(selection.mods()).last(), "broken");
    EXPECT_EQ(selection.selectedModIds(), QStringList{"heroine_kotori"});
    selection.toggleMod("broken");
    EXPECT_EQ(selection.selectedModIds(), QStringList{"heroine_kotori"});
    const ModTile& tile = selection.tiles()->values().last();
    EXPECT_FALSE(tile.valid);
    EXPECT_TRUE(tile.hasErrors);
    EXPECT_EQ(tile.alert.errorLines, QStringList{"Author name is empty"});
}

// Two MODs offer the character "kotori", so the id alone does not say whose data to use. The
// ticked MOD has to decide, not the order of the list.
TEST_F(CharacterSelectionTest, ANewGameTakesTheCharacterFromTheTickedModOfTwoWithOneId)
{
    restartEngine();
    // A user MOD that remakes a shipped heroine under a MOD id of its own.
    ModFolderWriter(platform.documentsDirectory() + "/Velmoria/mods/my_kotori")
        .write({sampleModJson("my_kotori"),
                sampleCharacterJson("kotori"),
                eventsFileJson({}),
                {},
                {"portraits/spring/casual/normal.png"}});
    // Runs after the folder is written, so the remake is found beside the shipped heroine.
    startUp();
    CharacterSelectionScreenState& selection = reachSelection();
    ASSERT_TRUE(ids(selection.mods()).contains("my_kotori"));
    selection.toggleMod("heroine_kotori");
    selection.toggleMod("my_kotori");
    // The second tick has pushed out the shipped MOD, so the game starts with the remake alone.
    EXPECT_EQ(selection.selectedModIds(), QStringList{"my_kotori"});
    selection.pressStart();
    settle();
    ASSERT_NE(top<GameScreenState>(), nullptr);
    // "Test" is the family name in the sample character written above, so it shows that the data
    // came from the remake. The next check asks the same of the MOD manager, which has to name the
    // ticked MOD as the character's source.
    EXPECT_EQ(game->operations().characterManager()->getCharacter("kotori")->familyNameEn, "Test");
    EXPECT_EQ(game->operations().modManager().getModForCharacter("kotori")->metadata.modId,
              "my_kotori");
}

} // namespace
} // namespace velmoria::test
