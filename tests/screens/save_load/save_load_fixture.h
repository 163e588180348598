#pragma once

#include "helpers/qt_printing.h"
#include "screens/day/game_screen.h"
#include "screens/in_game_fixture.h"
#include "screens/save_load/load_game_screen.h"
#include "screens/save_load/save_game_screen.h"

#include <QDir>
#include <QFile>
#include <QPointer>

namespace velmoria::test {

// The save and load screens over the shipped game, above a stand-in for the title, with the
// saves in the fake platform's documents folder.
class SaveLoadTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        auto standIn = std::make_unique<StandInScreen>(context);
        title = standIn.get();
        navigator.push(std::move(standIn));
    }

    // The order matters: the screens above the title leave, a frame is presented and the remaining
    // work settles before the running game, to which save screens point, is destroyed.
    void TearDown() override
    {
        navigator.popToFirst();
        settle();
        frames.presentFrame();
        settle();
        running.reset();
        ScreenTest::TearDown();
    }

    GameState newGameState(const GameState::Changes& changes = {})
    {
        GameState start =
            runTask(scheduler, game->operations().startNewGame({}, protagonist(Gender::female),
                                                               Season::summer, {"kotori"}));
        return start.copyWith(changes);
    }

    // A running game as the hub would hold it.
    GameProvider& runGame(const GameState& state)
    {
        // Destroys the game of an earlier call, so a reference returned by that call must not be
        // used afterwards.
        running = runningGame(state);
        return *running;
    }

    SaveGameScreenState& openSaveScreen()
    {
        auto screen =
            std::make_unique<SaveGameScreenState>(context, QPointer<GameProvider>(running.get()));
        // The pointer is kept before the move hands the screen to the navigator; being a QPointer,
        // it turns null when the screen is destroyed.
        saveScreen = screen.get();
        navigator.push(std::move(screen));
        settle();
        return *saveScreen;
    }

    LoadGameScreenState& openLoadScreen()
    {
        std::unique_ptr<ScreenState> screen = screens.make(routes::load, context);
        loadScreen = qobject_cast<LoadGameScreenState*>(screen.get());
        navigator.push(std::move(screen));
        settle();
        return *loadScreen;
    }

    // Writes a save as the game would.
    void store(std::int64_t slot, const QString& name, const GameState& state)
    {
        runTask(scheduler, game->operations().saveManager()->save(slot, state, name));
    }

    QString savePath(std::int64_t slot) const
    {
        return platform.documentsDirectory() + QStringLiteral("/Velmoria/saves/") +
               StorageService::saveFileName(slot);
    }

    std::optional<SaveData> slot(std::int64_t number)
    {
        return runTask(scheduler, game->storageService().loadSaveData(number));
    }

    DialogRoute* topDialog() const
    {
        return dialogs.openCount() ? dialogs.openDialogs().last() : nullptr;
    }

    void press(int button)
    {
        // A failed assertion leaves this helper alone; the calling test goes on.
        ASSERT_NE(topDialog(), nullptr);
        topDialog()->press(button);
        settle();
    }

    // The titles of the ten cards, in order.
    static QStringList cardTitles(SaveSlotList& list)
    {
        QStringList titles;
        for (const SaveSlotCardData& card : list.cards())
            titles << card.title;
        return titles;
    }

    int onStack(const char* className) const
    {
        int count = 0;
        // Each match adds 1 and a route without a screen adds 0. Subclasses of the named class
        // count as well.
        for (PageRoute* route : navigator.routes())
            count += route->screen() && route->screen()->inherits(className);
        return count;
    }

    ScreenState* title = nullptr;
    std::unique_ptr<GameProvider> running;
    QPointer<SaveGameScreenState> saveScreen;
    QPointer<LoadGameScreenState> loadScreen;
};

} // namespace velmoria::test
