/*
 * Opens the load screen, taps slot cards and the autosave card, and checks what becomes of the
 * navigator stack, the notices and the loaded game. Saves are written before the screen opens,
 * because opening is when the list is read; a file changed later still shows its old card. A tap
 * only starts a load and settle() lets it finish, so checks placed between the two see the load
 * under way. A successful load puts a hub in the load screen's place, while a failed one leaves
 * the screen on top with a notice. The second group comes from location selection, with another
 * game still running underneath.
 */
#include "screens/save_load/save_load_fixture.h"

#include <gtest/gtest.h>

namespace velmoria::test {
namespace {

using LoadGameScreenTest = SaveLoadTest;

// A game some way in: another day, time and place, with changed stats, flags and relationships.
GameState playedOn(const GameState& start)
{
    // The stats are rebuilt from the starting ones, each 7 higher, so a stat of 10 is saved as 17.
    // A load that handed back a fresh game's values would then fail the comparison.
    OrderedMap<QString, CharacterState> characters;
    for (const QString& id : start.characters.keys()) {
        const CharacterState character = start.characters.value(id);
        StatMap stats;
        for (const QString& stat : character.stats.keys())
            stats.insert(stat, character.stats.value(stat) + 7);
        characters.insert(
            id, character.copyWith({.stats = stats, .relationship = Relationship::bestFriend}));
    }
    // Copied before the insert, so the starting flags stay and one is added to them.
    OrderedSet<QString> flags = start.flags;
    flags.insert(QStringLiteral("met_at_the_station"));
    return start.copyWith({.currentDay = 6,
                           .currentTime = TimeOfDay::afternoon,
                           .currentLocation = QStringLiteral("park"),
                           .characters = characters,
                           .flags = flags});
}

// The round trip goes through both screens: the game is saved by way of the name dialog, dropped,
// and read back into a new hub, which is then compared with the state that was saved.
TEST_F(LoadGameScreenTest, ASaveMadeFromARunningGameLoadsFromTheTitleAsItWas)
{
    const GameState played = playedOn(newGameState());
    runGame(played);
    SaveGameScreenState& save = openSaveScreen();
    save.tapSlot(3);
    settle();
    save.saveName()->setText(QStringLiteral("Slot three"));
    // Button 1 stores under the typed name; button 0 then dismisses the "Saved" dialog that
    // follows.
    press(1);
    press(0);
    navigator.popToFirst();
    settle();
    // The game that was saved is destroyed once the stack is back at the title, so the hub checked
    // below must hold one built from the save.
    running.reset();

    LoadGameScreenState& screen = openLoadScreen();
    EXPECT_EQ(cardTitles(*screen.slotList())[2], "Slot three");
    // Reports are copied as they arrive, because the hub replaces the load screen and its loading
    // object can't be asked afterwards.
    QList<QVariant> progress;
    QStringList messages;
    QObject::connect(screen.loading(), &AssetLoadingProgress::changed, [&] {
        progress << screen.loading()->progress();
        messages << screen.loading()->message();
    });
    screen.tapSlot(3);
    // The first report is due inside tapSlot(), before anything settles. The check must stop the
    // test on an empty list, since first() needs an element.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), QVariant(0.0));
    EXPECT_EQ(messages.first(), "Loading assets...");
    settle();

    // A depth of 2 shows that the load screen was replaced; had the hub been pushed above it, the
    // depth would be 3.
    ASSERT_EQ(navigator.depth(), 2) << "title, hub";
    EXPECT_EQ(navigator.routes().first()->screen(), title);
    GameScreenState* hub = top<GameScreenState>();
    ASSERT_NE(hub, nullptr);
    const GameState& loaded = hub->game()->gameState();
    EXPECT_EQ(loaded.currentDay, played.currentDay);
    EXPECT_EQ(loaded.currentTime, played.currentTime);
    EXPECT_EQ(loaded.currentLocation, played.currentLocation);
    EXPECT_EQ(loaded.flags, played.flags);
    EXPECT_EQ(loaded.variables, played.variables);
    EXPECT_EQ(loaded.characters, played.characters) << "stats and relationships";
    EXPECT_EQ(loaded.player, played.player);
    EXPECT_EQ(progress.size(), 1) << "no frame was drawn during the load: its reports waited";
}

TEST_F(LoadGameScreenTest, EmptyCardsAndAnAbsentAutosaveDoNothing)
{
    const GameState state = newGameState();
    store(4, QString(), state); // a nameless save is a free slot
    LoadGameScreenState& screen = openLoadScreen();
    EXPECT_EQ(cardTitles(*screen.slotList()), QStringList(10, QStringLiteral("Empty Slot")));
    EXPECT_EQ(screen.slotList()->autoSaveCard().title, "Not Created");
    // Counted after the screen has opened, so an unchanged number later means that the dead cards
    // did not even click.
    const qsizetype calls = audioPlugin.calls().size();
    // Slot 1 was never written, 4 has the nameless save and 10 is the last free card; 0 and 11 lie
    // just outside the range.
    for (int slot : {1, 4, 10, 0, 11})
        screen.tapSlot(slot);
    screen.tapAutoSave();
    settle();
    EXPECT_FALSE(screen.isLoadingGame());
    EXPECT_EQ(audioPlugin.calls().size(), calls);
    EXPECT_EQ(navigator.depth(), 2);
    EXPECT_EQ(notices.text(), "");
}

TEST_F(LoadGameScreenTest, TheAutosaveLoadsLikeASlot)
{
    // Day 8 marks this state, so the hub's day shows that the autosave is what was loaded.
    runTask(scheduler, game->operations().saveManager()->autoSave(newGameState({.currentDay = 8})));
    LoadGameScreenState& screen = openLoadScreen();
    EXPECT_EQ(screen.slotList()->autoSaveCard().title, "Auto Save");
    screen.tapAutoSave();
    settle();
    ASSERT_NE(top<GameScreenState>(), nullptr);
    EXPECT_EQ(top<GameScreenState>()->game()->gameState().currentDay, 8);
    EXPECT_EQ(navigator.depth(), 2);
}

TEST_F(LoadGameScreenTest, ASaveGoneOrBrokenSinceListingGivesTheNoticeAndTheListAgain)
{
    const struct {
        const char* name;
        // Runs after the list has been read and before the tap. It returns void because
        // ASSERT_TRUE needs that, and a failed assertion leaves just the lambda, not the test.
        std::function<void(const QString& path)> spoil;
        QString notice;
    } cases[] = {
        {"removed", [](const QString& path) { QFile::remove(path); },
         "Failed to load: Save data not found"},
        {"corrupted",
         [](const QString& path) {
             // The text breaks off in the middle of an object. The file closes when the lambda
             // returns, so the damage is on disk before the tap.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("{\"slotNumber\": 2, \"saveName\": ");
         },
         "Failed to load: Save data not found"},
        {"not an object",
         [](const QString& path) {
             // This parses as JSON but is an array, and it ends in the same notice as a missing
             // file.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("[1, 2, 3]");
         },
         "Failed to load: Save data not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing slot 2 again undoes what the previous round did to it.
        store(2, QStringLiteral("Spoilt"), newGameState());
        LoadGameScreenState& screen = openLoadScreen();
        // Without a listed record the tap would count as one on a free slot and the failure would
        // never be reached.
        ASSERT_TRUE(screen.slotList()->record(2));
        c.spoil(savePath(2));
        screen.tapSlot(2);
        settle();
        ASSERT_EQ(top<LoadGameScreenState>(), &screen);
        EXPECT_FALSE(screen.isLoadingGame());
        // An invalid progress value and an empty message mean that the loading view has been
        // reset, not left at its first report.
        EXPECT_FALSE(screen.loading()->progress().isValid());
        EXPECT_EQ(screen.loading()->message(), "");
        EXPECT_EQ(notices.text(), c.notice);
        EXPECT_EQ(notices.tone(), NoticeTone::plain);
        EXPECT_EQ(cardTitles(*screen.slotList())[1], "Spoilt") << "the list as it was read";
        navigator.popToFirst();
        settle();
    }
}

TEST_F(LoadGameScreenTest, AFailureAfterReadingIsShownWithItsText)
{
    store(6, QStringLiteral("Six"), newGameState());
    // Set before the screen opens. The prefix of the notice is translated, while the text of the
    // exception is appended as it is.
    context.localizations = std::make_shared<AppLocalizationsJa>();
    LoadGameScreenState& screen = openLoadScreen();
    // The game is read but its hub cannot be made.
    screens.inGame.hub = [](const ScreenContext&,
                            const GameState&) -> std::unique_ptr<ScreenState> {
        throw VelmoriaException(QStringLiteral("no hub"));
    };
    screen.tapSlot(6);
    settle();
    EXPECT_FALSE(screen.isLoadingGame());
    EXPECT_EQ(notices.text(), "ロードに失敗しました: Exception: no hub");
    EXPECT_EQ(navigator.depth(), 2);
}

TEST_F(LoadGameScreenTest, ASecondTapWhileALoadRunsDoesNothing)
{
    // The two days differ so that the loaded one tells which tap won: day 3 belongs to slot 1, the
    // first tapped.
    store(1, QStringLiteral("One"), newGameState({.currentDay = 3}));
    store(2, QStringLiteral("Two"), newGameState({.currentDay = 4}));
    LoadGameScreenState& screen = openLoadScreen();
    // The same frame: neither tap has been answered yet.
    screen.tapSlot(1);
    screen.tapSlot(2);
    screen.tapSlot(1);
    screen.tapAutoSave();
    settle();
    // Counted through the whole stack, because a second hub hidden beneath the top one would
    // escape a look at the top alone.
    EXPECT_EQ(onStack("velmoria::GameScreenState"), 1);
    EXPECT_EQ(navigator.depth(), 2);
    EXPECT_EQ(top<GameScreenState>()->game()->gameState().currentDay, 3);
}

TEST_F(LoadGameScreenTest, ALoadEndingAfterTheScreenClosedChangesNothing)
{
    store(1, QStringLiteral("One"), newGameState());
    LoadGameScreenState& screen = openLoadScreen();
    screen.tapSlot(1);
    // Confirms that the load is still running when the pop takes its screen away; otherwise the
    // test would prove nothing.
    EXPECT_TRUE(screen.isLoadingGame());
    navigator.pop();
    settle();
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_EQ(navigator.topScreen(), title);
    EXPECT_EQ(notices.text(), "");
}

TEST_F(LoadGameScreenTest, AFailedReadShowsTheNoticeBar)
{
    // The paths fail just while the screen opens and reads its list. On this screen the failure
    // goes to the notice bar and no dialog opens, unlike on the save screen.
    platform.setPathsFailing(true);
    LoadGameScreenState& screen = openLoadScreen();
    platform.setPathsFailing(false);
    EXPECT_EQ(dialogs.openCount(), 0);
    EXPECT_TRUE(notices.text().startsWith(u"Failed to load save data: "))
        << notices.text().toStdString();
    EXPECT_EQ(notices.tone(), NoticeTone::plain);
    EXPECT_FALSE(screen.slotList()->isLoading());
}

// Location selection's header opens the load screen; the loaded game's hub lands above the
// screens of the game that was running, and "Return to Title" later removes them all.
class LoadFromLocationSelectionTest : public InGameTest {};

TEST_F(LoadFromLocationSelectionTest, TheNewHubStandsAboveTheRunningGame)
{
    // The saved game has a male protagonist and is moved to day 12, then a separate game is
    // started, so day 12 in the hub can't come from the running one.
    GameState saved =
        runTask(scheduler, game->operations().startNewGame({}, protagonist(Gender::male),
                                                           Season::autumn, {"kotori"}));
    runTask(scheduler, game->operations().saveManager()->save(7, saved.copyWith({.currentDay = 12}),
                                                              QStringLiteral("Autumn")));
    newGame(Gender::female, {"kotori"}, {.currentTime = TimeOfDay::morning});
    LocationSelectionScreenState& selection = openSelection();
    // Counts the stack up to and including the selection screen. That screen is therefore at index
    // below - 1, which is used further down to show that it was kept.
    const int below = navigator.depth();
    ASSERT_TRUE(selection.isTop()) << navigator.topScreen()->metaObject()->className();
    selection.pressLoad();
    selection.pressLoad();
    settle();
    auto* load = top<LoadGameScreenState>();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(navigator.depth(), below + 1) << "one load screen for two presses";
    load->tapSlot(7);
    settle();
    ASSERT_NE(top<GameScreenState>(), nullptr);
    EXPECT_EQ(top<GameScreenState>()->game()->gameState().currentDay, 12);
    ASSERT_EQ(navigator.depth(), below + 1) << "the load screen replaced, the old game kept";
    EXPECT_EQ(navigator.routes()[below - 1]->screen(), &selection);
    navigator.popToFirst();
    settle();
    EXPECT_EQ(navigator.depth(), 1);
}

TEST_F(LoadFromLocationSelectionTest, TheHeaderButtonsPushTheirScreensAfterTheClick)
{
    newGame(Gender::male, {"kotori"}, {.currentTime = TimeOfDay::morning});
    LocationSelectionScreenState& selection = openSelection();
    ASSERT_TRUE(selection.isTop());
    const int below = navigator.depth();
    // The expected names carry the namespace, because inherits() compares them with the class name
    // in the meta-object.
    const struct {
        const char* name;
        std::function<void()> press;
        const char* pushed;
    } buttons[] = {
        {"load", [&] { selection.pressLoad(); }, "velmoria::LoadGameScreenState"},
        {"settings", [&] { selection.pressSettings(); }, "velmoria::SettingsScreenState"}};
    for (const auto& c : buttons) {
        SCOPED_TRACE(c.name);
        c.press();
        EXPECT_EQ(navigator.depth(), below) << "the click comes first";
        settle();
        ASSERT_EQ(navigator.depth(), below + 1);
        EXPECT_TRUE(navigator.topScreen()->inherits(c.pushed));
        // Covered, the header opens nothing more.
        c.press();
        settle();
        EXPECT_EQ(navigator.depth(), below + 1);
        // Uncovers the selection screen again, so the next button starts from the same depth.
        navigator.pop();
        settle();
        EXPECT_TRUE(selection.isTop());
    }
}

} // namespace
} // namespace velmoria::test
