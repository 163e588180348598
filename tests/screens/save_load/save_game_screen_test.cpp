/*
 * Takes the save screen through naming, storing, overwriting and its failures, and checks the
 * dialogs, the stored data and the cards. runGame() comes before openSaveScreen(), which hands the
 * running game to the screen. A tap on a slot opens the name dialog, where button 1 stores and
 * button 0 cancels; a further dialog then reports the result. Where timing matters, the tests
 * press a dialog directly and settle later, so that a second press or a closing screen falls
 * within the click.
 */
#include "screens/day/calendar_screen.h"
#include "screens/save_load/save_load_fixture.h"

#include <gtest/gtest.h>

namespace velmoria::test {
namespace {

using SaveGameScreenTest = SaveLoadTest;

// What the cards read when no slot is used; also the base for expected lists, where slot n is at
// index n - 1.
const QStringList tenEmpty(10, QStringLiteral("Empty Slot"));

TEST_F(SaveGameScreenTest, SavesTheTrimmedNameAndTheGameIntoTheSlotAndShowsItAfterSaved)
{
    runGame(newGameState({.currentDay = 4, .currentTime = TimeOfDay::evening}));
    SaveGameScreenState& screen = openSaveScreen();
    EXPECT_FALSE(screen.slotList()->isLoading());
    EXPECT_EQ(cardTitles(*screen.slotList()), tenEmpty);
    EXPECT_EQ(screen.slotList()->autoSaveCard().title, "Not Created");

    screen.tapSlot(3);
    settle();
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(topDialog()->title(), "Save");
    EXPECT_EQ(topDialog()->icon(), "save");
    ASSERT_NE(screen.saveName(), nullptr);
    EXPECT_EQ(screen.saveName()->text(), "Save Data");
    EXPECT_EQ(screen.saveName()->note(), "") << "a free slot has no overwrite note";

    // The padding mixes an ideographic space (U+3000) with ordinary ones, and the stored name must
    // lose both at either end but keep the space inside it.
    screen.saveName()->setText(QStringLiteral("\u3000 Festival eve  "));
    press(1);
    ASSERT_EQ(dialogs.openCount(), 1) << "the name dialog has closed";
    EXPECT_EQ(topDialog()->title(), "Saved");
    EXPECT_EQ(topDialog()->message(), "Game data saved successfully");
    EXPECT_EQ(screen.saveName(), nullptr);
    const std::optional<SaveData> saved = slot(3);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->slotNumber, 3);
    EXPECT_EQ(saved->saveName, "Festival eve");
    EXPECT_EQ(saved->gameState.currentDay, 4);
    EXPECT_EQ(saved->gameState.currentTime, TimeOfDay::evening);

    press(0);
    EXPECT_EQ(dialogs.openCount(), 0);
    QStringList expected = tenEmpty;
    // Slot 3 is at index 2; the other nine titles must stay as they were.
    expected[2] = QStringLiteral("Festival eve");
    EXPECT_EQ(cardTitles(*screen.slotList()), expected) << "the grid reads the lists again";
}

// The stored save is at day 2 and the running game at day 9, so reading the slot back shows
// whether the state was replaced as well as the name.
TEST_F(SaveGameScreenTest, AUsedSlotWarnsThenIsOverwrittenWithoutAnotherQuestion)
{
    const GameState state = newGameState({.currentDay = 2});
    store(5, QStringLiteral("Old one"), state);
    runGame(state.copyWith({.currentDay = 9}));
    SaveGameScreenState& screen = openSaveScreen();
    screen.tapSlot(5);
    settle();
    ASSERT_NE(screen.saveName(), nullptr);
    EXPECT_EQ(screen.saveName()->text(), "Old one");
    EXPECT_EQ(screen.saveName()->note(), "This will overwrite existing save data");
    EXPECT_EQ(topDialog()->icon(), "edit_note");
    screen.saveName()->setText(QStringLiteral("New one"));
    press(1);
    // This already answers the "Saved" dialog. Had a confirmation come between, a dialog would
    // still be open at the end.
    press(0);
    EXPECT_EQ(slot(5)->saveName, "New one");
    EXPECT_EQ(slot(5)->gameState.currentDay, 9);
    EXPECT_EQ(dialogs.openCount(), 0);
}

TEST_F(SaveGameScreenTest, ABlankNameIsRefusedAndTheDialogKeepsItsText)
{
    runGame(newGameState());
    SaveGameScreenState& screen = openSaveScreen();
    // Covers an empty name, ordinary spaces, and an ideographic space with a tab, so a check for
    // emptiness or plain spaces alone would not be enough.
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral("\u3000\t")}) {
        SCOPED_TRACE(blank.toStdString());
        screen.tapSlot(1);
        settle();
        ASSERT_NE(screen.saveName(), nullptr);
        screen.saveName()->setText(blank);
        press(1);
        // Two are open because the error lies over the name dialog, which keeps the blank text for
        // correction.
        ASSERT_EQ(dialogs.openCount(), 2);
        EXPECT_EQ(topDialog()->title(), "Error");
        EXPECT_EQ(topDialog()->message(), "Please enter a save name");
        press(0);
        ASSERT_EQ(dialogs.openCount(), 1);
        EXPECT_EQ(screen.saveName()->text(), blank);
        press(0); // Cancel
        EXPECT_EQ(dialogs.openCount(), 0);
    }
    // The check is on the file itself, so a save written under a blank name would be found too.
    EXPECT_FALSE(QFile::exists(savePath(1)));
}

TEST_F(SaveGameScreenTest, StoreWithABlankNamePressedTwiceOpensOneError)
{
    runGame(newGameState());
    SaveGameScreenState& screen = openSaveScreen();
    screen.tapSlot(1);
    settle();
    ASSERT_NE(screen.saveName(), nullptr);
    screen.saveName()->setText(QStringLiteral(" "));
    // Both presses before the first click has played.
    DialogRoute* nameDialog = topDialog();
    // Pressed through the kept pointer, since the press() helper settles after each call and the
    // second press would then reach the error dialog.
    nameDialog->press(1);
    nameDialog->press(1);
    settle();
    ASSERT_EQ(dialogs.openCount(), 2);
    EXPECT_EQ(topDialog()->title(), "Error");
    press(0);
    ASSERT_EQ(dialogs.openCount(), 1);
    // The same dialog object is uncovered again, not a new one made in its place.
    EXPECT_EQ(topDialog(), nameDialog);
    // Once it has closed, Store asks again.
    press(1);
    ASSERT_EQ(dialogs.openCount(), 2);
    EXPECT_EQ(topDialog()->title(), "Error");
    press(0);
    press(0); // Cancel
    EXPECT_EQ(dialogs.openCount(), 0);
}

TEST_F(SaveGameScreenTest, AFailedWriteIsReportedOverTheOpenDialogAndSaveCanRunOnlyOnceAtATime)
{
    runGame(newGameState());
    SaveGameScreenState& screen = openSaveScreen();
    // A file where the saves folder belongs: no save can be written.
    const QString folder = platform.documentsDirectory() + QStringLiteral("/Velmoria/saves");
    // The folder has to go before a plain file can take its name. The block below closes that file
    // at its end, leaving it in place as the obstacle.
    QDir(folder).removeRecursively();
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    screen.tapSlot(2);
    settle();
    screen.saveName()->setText(QStringLiteral("Mine"));
    press(1);
    // The failure is shown above the name dialog, so the typed name survives and Store can be
    // tried again.
    ASSERT_EQ(dialogs.openCount(), 2);
    EXPECT_EQ(topDialog()->title(), "Save Failed");
    EXPECT_TRUE(topDialog()->message().startsWith(u"Failed to save: "))
        << topDialog()->message().toStdString();
    press(0);
    ASSERT_EQ(dialogs.openCount(), 1);
    EXPECT_EQ(screen.saveName()->text(), "Mine");

    // With the obstacle gone the folder is still absent, so the next save has to manage without
    // one already there.
    ASSERT_TRUE(QFile::remove(folder));
    // Save twice within one save: one write, one "Saved", the name dialog closed once.
    DialogRoute* nameDialog = topDialog();
    nameDialog->press(1);
    nameDialog->press(1);
    settle();
    // A second write would have left another dialog or a failure here; the one open dialog is
    // "Saved".
    ASSERT_EQ(dialogs.openCount(), 1);
    EXPECT_EQ(topDialog()->title(), "Saved");
    EXPECT_EQ(slot(2)->saveName, "Mine");
    press(0);
    EXPECT_EQ(dialogs.openCount(), 0);
}

TEST_F(SaveGameScreenTest, TheAutosaveCardOnlyShowsItsNoticeAndNeverSaves)
{
    runGame(newGameState());
    // The round without an autosave must come first, because the one written in the second round
    // stays in storage.
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "an autosave" : "no autosave");
        if (exists)
            runTask(scheduler, game->operations().saveManager()->autoSave(newGameState()));
        SaveGameScreenState& screen = openSaveScreen();
        EXPECT_EQ(screen.slotList()->autoSaveCard().title, exists ? "Auto Save" : "Not Created");
        screen.tapAutoSave();
        settle();
        ASSERT_EQ(dialogs.openCount(), 1);
        EXPECT_EQ(topDialog()->title(), "Auto Save");
        EXPECT_EQ(topDialog()->message(),
                  "Auto save is saved automatically. Manual editing is not allowed.");
        EXPECT_EQ(screen.saveName(), nullptr);
        // Taken once the notice is open, so the later increase belongs to the OK button's click.
        const qsizetype calls = audioPlugin.calls().size();
        // Pressed directly, without the settle() in the press() helper, to see that the notice is
        // still open while the click plays.
        topDialog()->press(0);
        EXPECT_EQ(dialogs.openCount(), 1) << "the OK closes after its click";
        settle();
        EXPECT_GT(audioPlugin.calls().size(), calls);
        EXPECT_EQ(dialogs.openCount(), 0);
        screen.pressBack();
        settle();
        EXPECT_EQ(navigator.depth(), 1);
    }
    // The autosave of the second round is not part of this result, so an empty one means that no
    // numbered slot was written.
    EXPECT_TRUE(runTask(scheduler, game->storageService().getAllSaveData()).isEmpty());
}

TEST_F(SaveGameScreenTest, AFailedReadShowsLoadFailedAndTheScreenStillSaves)
{
    runGame(newGameState());
    // Fails the paths just for the reading done on opening; they work again before the save below,
    // which must succeed.
    platform.setPathsFailing(true);
    SaveGameScreenState& screen = openSaveScreen();
    platform.setPathsFailing(false);
    ASSERT_EQ(dialogs.openCount(), 1);
    EXPECT_EQ(topDialog()->title(), "Load Failed");
    EXPECT_TRUE(topDialog()->message().startsWith(u"Failed to load save data: "))
        << topDialog()->message().toStdString();
    press(0);
    EXPECT_FALSE(screen.slotList()->isLoading());
    EXPECT_EQ(cardTitles(*screen.slotList()), tenEmpty);
    screen.tapSlot(10);
    settle();
    // The name field is left untouched, so slot 10 is stored under the suggested "Save Data", seen
    // at index 9 below.
    press(1);
    EXPECT_EQ(topDialog()->title(), "Saved");
    EXPECT_TRUE(slot(10));
    press(0);
    EXPECT_EQ(cardTitles(*screen.slotList())[9], "Save Data");
}

TEST_F(SaveGameScreenTest, TheCalendarsSaveButtonOpensTheScreenOverTheSameGame)
{
    GameProvider& provider = runGame(newGameState());
    auto calendar =
        std::make_unique<CalendarScreenState>(context, QPointer<GameProvider>(&provider));
    // Taken before the move, after which the unique_ptr is empty and the navigator holds the
    // screen.
    QPointer<CalendarScreenState> shown = calendar.get();
    navigator.push(std::move(calendar));
    settle();
    shown->pressSave();
    shown->pressSave();
    EXPECT_TRUE(shown->isTop()) << "the click comes first";
    settle();
    ASSERT_NE(top<SaveGameScreenState>(), nullptr);
    // Both presses came before the first click ended, and the whole stack is searched so that a
    // hidden second save screen would count.
    EXPECT_EQ(onStack("velmoria::SaveGameScreenState"), 1) << "a second press opens nothing";
    top<SaveGameScreenState>()->pressBack();
    settle();
    EXPECT_EQ(top<CalendarScreenState>(), shown.data());
}

TEST_F(SaveGameScreenTest, WorkEndingAfterTheScreenClosedShowsNothing)
{
    runGame(newGameState());
    SaveGameScreenState& screen = openSaveScreen();
    screen.tapSlot(4);
    settle();
    screen.saveName()->setText(QStringLiteral("Late"));
    // Store is pressed but not settled, so the write has not been made when the pop removes the
    // screen; slot 4 must then stay empty.
    topDialog()->press(1);
    // The click is still playing when the screen goes.
    navigator.pop();
    settle();
    EXPECT_EQ(dialogs.openCount(), 0);
    EXPECT_FALSE(slot(4));
}

} // namespace
} // namespace velmoria::test
