// A whole game through the screens, from the splash to the staff roll and back to the title.
#include "playthrough/play_through_fixture.h"

namespace velmoria::test {
namespace {

using T = TimeOfDay;

TEST_F(PlayThroughTest, AWholeGameThroughTheScreensFromTheSplashToTheTitle)
{
    ASSERT_NO_FATAL_FAILURE(launch(AppSettings{}.copyWith({.textSpeed = 1.0})));

    // ---- Start-up, the splash tapped, the title ----
    ASSERT_TRUE(runUntil([&] { return top<ManufacturerScreenState>() != nullptr; }))
        << where() << ": the splash never shows";
    ASSERT_TRUE(tapItem(QStringLiteral("makerLogo")));
    ASSERT_TRUE(runUntil([&] {
        const auto* title = top<HomeScreenState>();
        return title && title->titleViewShown() && !stackBusy();
    })) << where()
        << ": the title never shows";
    const QPointer<HomeScreenState> firstTitle = top<HomeScreenState>();
    EXPECT_EQ(app->state().settingsProvider()->textSpeed(), 1.0);

    // ---- New Game: the form, then MOD selection ----
    Player player;
    player.familyName = QStringLiteral("春野");
    player.givenName = QStringLiteral("陽菜");
    player.nickname = QStringLiteral("ひな");
    player.gender = Gender::female;
    ASSERT_NO_FATAL_FAILURE(
        newGameThroughTheScreens(player, "summer", {"heroine_kotori", "heroine_shiori"}));
    const GameState start = state();
    EXPECT_EQ(start.player.familyName, player.familyName);
    EXPECT_EQ(start.player.givenName, player.givenName);
    EXPECT_EQ(start.player.nickname, player.nickname);
    EXPECT_EQ(start.player.gender, Gender::female);
    EXPECT_EQ(start.season, Season::summer);
    EXPECT_EQ(QStringList(start.characters.keys()), (QStringList{"kotori", "shiori", "player"}));

    decisions = festivalWithBothGirls();
    // Saved as Wednesday begins, loaded again on Friday morning: Wednesday and Thursday are
    // played twice, by the same decisions.
    saveOnDay = 3;
    loadAt = Moment{5, T::morning};
    ASSERT_TRUE(
        playUntil([&] { return top<StaffRollScreenState>() != nullptr; }, "the staff roll"));
    const GameState final = state();

    // ---- The staff roll, then the title once more ----
    ASSERT_TRUE(wheelIntoWindow(QStringLiteral("returnToTitleButton")));
    ASSERT_TRUE(tapItem(QStringLiteral("returnToTitleButton")));
    ASSERT_TRUE(runUntil([&] {
        const auto* title = top<HomeScreenState>();
        return title && title->titleViewShown() && !stackBusy();
    })) << where()
        << ": the title never comes back";

    // Every decision played where the table put it, the endings last in their order.
    EXPECT_EQ(journal(), (QStringList{
                             "player_prologue@1/afterDayChange:toast",
                             "kotori_first_meet@1/morning:yes",
                             "shiori_library_meet@1/afternoon:stars",
                             "player_morning@2/earlyMorning",
                             "kotori_stall_plan@2/evening:crepes",
                             "shiori_rooftop@3/afternoon:stay,yes",
                             "player_morning@5/earlyMorning",
                             // Loaded: back to Wednesday as it began.
                             "shiori_rooftop@3/afternoon:stay,yes",
                             "player_morning@5/earlyMorning",
                             "kotori_invite@5/evening:yes",
                             "player_saturday@6/afterDayChange",
                             "shiori_cafe@6/afternoon:warm",
                             "player_festival_morning@7/earlyMorning",
                             "kotori_festival_date@7/evening",
                             "shiori_festival@7/night:yes",
                             "player_ending_opening@8/afterDayChange",
                         }));
    EXPECT_EQ(endingsPlayed(), (QStringList{"kotori_end_friendship", "shiori_end_true"}));
    EXPECT_EQ(calendars, (QList<std::int64_t>{1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(loadedFrom, "day 5, morning, velmoria::LocationSelectionScreenState");
    const std::optional<SaveData> saved =
        runTask(scheduler, StorageService().loadSaveData(savedSlot));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->saveName, savedName);
    EXPECT_EQ(saved->gameState.currentDay, 3);

    // The state the endings were read from. Kotori stays a girl's best friend; Shiori, whose
    // promise under the stars was kept, is dating.
    EXPECT_EQ(standing(final, "kotori"), "affection=30 intimacy=45 trust=5 bestFriend");
    EXPECT_EQ(standing(final, "shiori"), "affection=47 intimacy=37 trust=36 dating");
    EXPECT_EQ(QStringList(final.flags.begin(), final.flags.end()),
              (QStringList{"prologue_done", "kotori_helper", "kotori_met", "shiori_met",
                           "kotori_stall_done", "shiori_star_promise", "shiori_rooftop_done",
                           "kotori_date_promised_festival", "shiori_cafe_done",
                           "kotori_date_completed_festival", "shiori_festival_done",
                           "ending_opening_completed"}));
    EXPECT_EQ(final.variables.value("breakfast"), Json("toast"));
    EXPECT_EQ(final.variables.value("festival_stall"), Json("crepes"));
    EXPECT_EQ(final.player.gender, Gender::female);

    // The settings file remembers the names typed for a girl and keeps the text speed.
    const AppSettings stored = runTask(scheduler, StorageService().loadSettings());
    ASSERT_TRUE(stored.lastUsedPlayerNames.has_value());
    const LastUsedPlayerName* names = stored.lastUsedPlayerNames->find(Gender::female);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->familyName, player.familyName);
    EXPECT_EQ(names->givenName, player.givenName);
    EXPECT_EQ(names->nickname, player.nickname);
    EXPECT_EQ(stored.textSpeed, 1.0);

    EXPECT_TRUE(QFileInfo::exists(platform.documentsDirectory() +
                                  QStringLiteral("/Velmoria/saves/autosave.json")));

    // One title screen, made anew, with one page in the view; the game has gone.
    EXPECT_EQ(navigator().depth(), 1);
    EXPECT_NE(top<HomeScreenState>(), firstTitle.data());
    EXPECT_EQ(stackDepth(), 1);
    EXPECT_EQ(hub(), nullptr);

    noteNewWarnings();
    EXPECT_EQ(warningSteps, QStringList());
}

TEST_F(PlayThroughTest, AfterTheFestivalMorningOfALoadedGameLocationSelectionIsNotDarkened)
{
    ASSERT_NO_FATAL_FAILURE(launch(AppSettings{}.copyWith({.textSpeed = 1.0})));
    ASSERT_TRUE(runUntil([&] { return top<ManufacturerScreenState>() != nullptr; }));
    ASSERT_TRUE(tapItem(QStringLiteral("makerLogo")));
    ASSERT_TRUE(untilTheTitle());
    // The slot as saved at the calendar of day 7, the festival's.
    GameOperations& game = app->state().services()->operations();
    Player player;
    player.familyName = QStringLiteral("春野");
    player.givenName = QStringLiteral("陽太");
    player.gender = Gender::male;
    const GameState start =
        runTask(scheduler, game.startNewGame({}, player, Season::spring, {"kotori"}));
    OrderedSet<QString> flags = start.flags;
    flags.insert(QStringLiteral("prologue_done"));
    runTask(scheduler, game.saveManager()->save(savedSlot,
                                                start.copyWith({.currentDay = 7,
                                                                .dayOfWeek = DayOfWeek::sunday,
                                                                .currentTime = T::afterDayChange,
                                                                .flags = flags}),
                                                savedName));

    ASSERT_TRUE(tapItem(QStringLiteral("menuButton1")));
    ASSERT_TRUE(runUntil([&] { return top<LoadGameScreenState>() != nullptr; }, 1min));
    ASSERT_TRUE(tapItem(QStringLiteral("slotCard%1").arg(savedSlot)));
    ASSERT_TRUE(playUntil(
        [&] {
            const auto* selection = top<LocationSelectionScreenState>();
            return selection && selection->listShown() && state().currentTime == T::morning;
        },
        "location selection after the festival morning"));
    EXPECT_EQ(journal(), QStringList{"player_festival_morning@7/earlyMorning"});
    EXPECT_EQ(calendars, QList<std::int64_t>{7});

    // Every time of the day, and whatever is on it, shows at full strength.
    QQuickItem* list = waitForItem(QStringLiteral("locationList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shownOpacity(*list), 1.0);
    ASSERT_TRUE(tapItem(QStringLiteral("skipButton")));
    ASSERT_NE(waitForDialog(), nullptr);
    ASSERT_TRUE(tapItem(QStringLiteral("dialogButton1")));
    ASSERT_TRUE(runUntil([&] {
        const auto* selection = top<LocationSelectionScreenState>();
        return selection && selection->listShown() && !stackBusy() &&
               state().currentTime == T::afternoon;
    }));
    list = waitForItem(QStringLiteral("locationList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shownOpacity(*list), 1.0);
}

TEST_F(PlayThroughTest, ADoubleClickOnReturnToTitleOpensNothingOnTheTitle)
{
    ASSERT_NO_FATAL_FAILURE(launch(AppSettings{}.copyWith({.textSpeed = 1.0})));
    ASSERT_TRUE(runUntil([&] { return top<ManufacturerScreenState>() != nullptr; }));
    ASSERT_TRUE(tapItem(QStringLiteral("makerLogo")));
    ASSERT_TRUE(untilTheTitle());
    QList<QRectF> menu;
    for (int i = 0; i < 4; ++i) {
        QQuickItem* entry = waitForItem(QStringLiteral("menuButton%1").arg(i));
        ASSERT_NE(entry, nullptr);
        menu << sceneRect(*entry);
    }

    // The credits' button stands at the foot of the window: over the title's lowest entry.
    StaffRollConfig credits;
    credits.sections = {
        {QStringLiteral("企画"), QStringLiteral("Planning"), {QStringLiteral("A")}}};
    navigator().push(std::make_unique<StaffRollScreenState>(app->context(), credits));
    QQuickItem* button = waitForItem(QStringLiteral("returnToTitleButton"));
    ASSERT_NE(button, nullptr);
    QRectF both;
    for (const QRectF& entry : std::as_const(menu)) {
        if (sceneRect(*button).intersected(entry).height() > both.height())
            both = sceneRect(*button).intersected(entry);
    }
    ASSERT_GT(both.height(), 10) << "the credits' button lies over no entry of the title";

    // The first click leaves for the title; the second, pressed before the title appeared, is
    // handled only once its entrance is over, as on a slow machine.
    platformClick(harness.window(), both.center(), 100000, 100080);
    ASSERT_TRUE(runUntil([&] { return top<HomeScreenState>() != nullptr; }, 1s));
    frame(500ms);
    frame(500ms);
    ASSERT_TRUE(top<HomeScreenState>()->titleViewShown());
    ASSERT_FALSE(stackBusy());
    platformClick(harness.window(), both.center(), 100200, 100260);
    runUntil([] { return false; }, 2s);
    EXPECT_NE(top<HomeScreenState>(), nullptr) << where();
    EXPECT_EQ(navigator().depth(), 1);

    // A click of its own, later, opens the entry's screen.
    platformClick(harness.window(), both.center(), 102000, 102080);
    EXPECT_TRUE(runUntil([&] { return navigator().depth() == 2; }, 2s)) << where();
}

} // namespace
} // namespace velmoria::test
