/*
 * Runs the start-up of the game over its shipped content and checks what it reports, hands over
 * and releases. The initializer reads the system data, scans the MOD folders with progress
 * reports, makes the audio players along the way and passes the finished GameServices to a
 * callback; the tests then find them in game. New games, saves, loads and MOD reloads go through
 * its operations. Tasks run on the fixture's scheduler, whose clock moves only in simulated time,
 * so delays can be checked exactly. Settings and MOD folders that a test writes must be in place
 * before startUp() is called.
 */
#include "core/character_manager.h"
#include "core/game_coordinator.h"
#include "core/game_initializer.h"
#include "core/game_operations.h"
#include "core/game_services.h"
#include "core/mod_manager.h"
#include "core/save_manager.h"
#include "core/shipped_game_fixture.h"
#include "helpers/mod_folder_writer.h"
#include "helpers/qt_printing.h"
#include "helpers/run_task.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "services/audio_service.h"
#include "services/storage_service.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace velmoria {
namespace {

using test::runTask;

class GameInitializerTest : public test::ShippedGameTest {};

TEST_F(GameInitializerTest, StartsUpReportingEachModFolderOnce)
{
    const QStringList steps = startUp();
    ASSERT_NE(game, nullptr);
    // Stops the test on a wrong count, because first() and last() below need a list that is not
    // empty.
    ASSERT_EQ(steps.size(), 6) << steps.join(", ").toStdString();
    EXPECT_EQ(steps.first(), "mod_loading 1/6");
    EXPECT_EQ(steps.last(), "mod_loading 6/6");
    for (const CharacterMod& mod : game->operations().modManager().getAllMods()) {
        EXPECT_TRUE(mod.isValid) << mod.metadata.modId.toStdString();
        EXPECT_TRUE(mod.validationResult.warnings.isEmpty()) << mod.metadata.modId.toStdString();
    }
    // Six MODs are loaded and all are valid, so the two missing from this list are left out for a
    // reason other than validity.
    EXPECT_EQ(game->operations().getAllSelectableModsIncludingInvalid().size(), 4);
    EXPECT_EQ(game->localizations()->localeName(), "ja");

    // A second start-up returns at once without a report.
    EXPECT_TRUE(startUp().isEmpty());
}

// The application root lays its screens out by the system data from the first report of start-up
// on, so it hears of it before the MODs are scanned, and once.
TEST_F(GameInitializerTest, TellsTheSystemDataOnceAsSoonAsItIsRead)
{
    QStringList heard;
    // This initializer replaces the fixture's own to add the third callback. That callback and the
    // progress callback write into one list, which makes the order between them visible.
    initializer = std::make_unique<GameInitializer>(
        scheduler, [this](std::unique_ptr<GameServices> services) { game = std::move(services); },
        [&](const SystemData& data) {
            const ResolutionConfig& design = data.gameConfig.designResolution;
            heard << QStringLiteral("system data %1x%2").arg(design.width).arg(design.height);
        });
    const GameInitializer::StartupProgress progress = [&](const QString& step, const QString&, int,
                                                          int) { heard << step; };
    runTask(scheduler, initializer->initializeWithProgress(progress));
    runTask(scheduler, initializer->initializeWithProgress(progress));

    // One entry for the system data and six for the MOD folders; the second run adds none.
    ASSERT_EQ(heard.size(), 7) << heard.join(", ").toStdString();
    EXPECT_EQ(heard.first(), "system data 1920x1080");
    EXPECT_EQ(heard.count("system data 1920x1080"), 1);
}

TEST_F(GameInitializerTest, ADlcModAtTheFormerPlaceIsMovedAndLoadedAtStartUp)
{
    const QString support = platform.applicationSupportDirectory();
    test::ModFolderWriter(support + "/Velmoria/dlc/mods/extra")
        .writeJson("mod.json", test::samplePlayerModJson(QStringLiteral("extra")));

    startUp();

    QStringList found;
    for (const CharacterMod& mod : game->operations().modManager().getAllMods())
        if (mod.metadata.modId == u"extra")
            found.append(mod.modPath);
    // Comparing the whole list also proves that the MOD was loaded once, from the new place, and
    // not from both.
    EXPECT_EQ(found, QStringList{support + "/dlc/mods/extra"});
    EXPECT_FALSE(QFileInfo::exists(support + "/Velmoria"));
}

TEST_F(GameInitializerTest, StartUpEndsWithoutWaitingForTheAudioPlayersToSettle)
{
    startUp();
    // The players need 50 ms to settle after they are made. Start-up ends before that time is
    // over, though both players already exist.
    EXPECT_LT(scheduler.elapsed(), std::chrono::milliseconds(50));
    EXPECT_TRUE(audioPlugin.isLive(QStringLiteral("bgm_player")));
    EXPECT_TRUE(audioPlugin.isLive(QStringLiteral("voice_player")));

    // The first music waits for what is left of the settle, counted from the players' making.
    runTask(scheduler,
            game->audioService().playBgm(QStringLiteral("assets/bgm/title.mp3"), {.fadeIn = 0.0}));
    const QList<test::AudioCall> plays = audioPlugin.callsOf(QStringLiteral("bgm_player"), "play");
    ASSERT_EQ(plays.size(), 1);
    // The time is read on the scheduler's clock, not from the request: a full settle counted from
    // playBgm would end later than 50 ms if start-up had taken any time. The fade-in of 0 keeps
    // fading out of the measurement.
    EXPECT_EQ(plays.first().at, std::chrono::milliseconds(50));
}

TEST_F(GameInitializerTest, TheProgressCallbackIsReleasedExactlyOnce)
{
    auto screen = std::make_shared<int>(0);
    // A weak pointer counts the owners without being one. A copy of the callback kept anywhere in
    // start-up would hold the count above 1, and one release too many would bring it below.
    const std::weak_ptr<int> watch = screen;
    {
        // The inner scope ends the life of the local callback, so that its captured share is gone
        // before the count is read.
        GameInitializer::StartupProgress progress = [screen](const QString&, const QString&, int,
                                                             int) { ++*screen; };
        runTask(scheduler, initializer->initializeWithProgress(std::move(progress)));
    }
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(*screen, 6);
    // Only this test's own reference is left: the copies inside start-up were each let go once.
    EXPECT_EQ(watch.use_count(), 1);
}

TEST_F(GameInitializerTest, NewGameAndLoadsReleaseTheirProgressCallbackExactlyOnce)
{
    startUp();
    const QStringList chosen{"kotori", "sota"};
    // The empty callback shows that a new game can be prepared without progress reports. The
    // resulting state fills slot 2 and the autosave, which the last two paths below load.
    const GameState saved =
        runTask(scheduler, game->operations().startNewGame({}, protagonist(Gender::female),
                                                           Season::spring, chosen));
    runTask(scheduler,
            game->operations().saveManager()->save(2, saved, QStringLiteral("slot two")));
    runTask(scheduler, game->operations().saveManager()->autoSave(saved));

    using Prepare = std::function<void(GameOperations::GameProgress)>;
    // Each path moves the callback on into the operation, so no copy stays behind in the table to
    // disturb the count.
    const std::pair<const char*, Prepare> paths[] = {
        {"new game",
         [&](GameOperations::GameProgress progress) {
             runTask(scheduler, game->operations().startNewGame(std::move(progress),
                                                                protagonist(Gender::female),
                                                                Season::spring, chosen));
         }},
        {"saved slot",
         [&](GameOperations::GameProgress progress) {
             EXPECT_TRUE(runTask(scheduler, game->operations().loadGame(2, std::move(progress))));
         }},
        {"autosave",
         [&](GameOperations::GameProgress progress) {
             EXPECT_TRUE(runTask(scheduler, game->operations().loadAutoSave(std::move(progress))));
         }},
    };
    for (const auto& [name, prepare] : paths) {
        SCOPED_TRACE(name);
        // A screen's callback keeps its screen: it owns a share of a heap object.
        auto screen = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = screen;
        prepare([screen](double, const QString&) { ++*screen; });
        EXPECT_GT(*screen, 0) << "the preload reported through the callback";
        EXPECT_EQ(watch.use_count(), 1);
    }
}

TEST_F(GameInitializerTest, DisposeDuringALongMusicFadeInLeavesNothingRunningOnTheReleasedAudio)
{
    startUp();
    // The configured fade-in outlasts the dispose's fade-out; the owner frees the services as
    // soon as their dispose has returned.
    const auto music = test::watchTask(
        game->audioService().playBgm(QStringLiteral("assets/bgm/title.mp3"), {.fadeIn = 3.0}));
    scheduler.advance(std::chrono::milliseconds(400));
    ASSERT_FALSE(music->done);

    runTask(scheduler, game->dispose());
    game.reset();
    // Runs every timer that is left after the services are freed. A fade step still pending would
    // then reach the released audio, and a playBgm that never resumed would leave done false.
    while (scheduler.advanceToNextTimer()) {
    }

    EXPECT_TRUE(music->done);
    EXPECT_FALSE(audioPlugin.isLive(QStringLiteral("bgm_player")));
}

TEST_F(GameInitializerTest, ALanguageTheGameDoesNotSpeakStartsInEnglish)
{
    // Saved before start-up, which chooses the language from the settings. The first test starts
    // in Japanese, so English here comes from the unsupported "fr" and is not the ordinary
    // default.
    runTask(scheduler, StorageService().saveSettings(AppSettings{}.copyWith({.language = "fr"})));
    startUp();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->localizations()->localeName(), "en");
}

TEST_F(GameInitializerTest, NewGamesForEachGenderTakeTheirOwnCharactersAndProtagonist)
{
    startUp();
    // An empty excluded id means that there is no absence to check.
    const struct {
        Gender gender;
        QStringList chosen;
        QString excluded;
    } games[] = {
        {Gender::female, {"kotori", "sota", "shiori"}, ""},
        {Gender::male, {"kotori", "tsumugi"}, "sota"},
    };
    for (const auto& c : games) {
        SCOPED_TRACE(enumName(c.gender).toStdString());
        const GameState state =
            runTask(scheduler, game->operations().startNewGame({}, protagonist(c.gender),
                                                               Season::spring, c.chosen));
        EXPECT_EQ(state.player.givenName, protagonist(c.gender).givenName);
        // The protagonist is added under the id "player" without being among the chosen ids.
        EXPECT_TRUE(state.characters.contains("player"));
        for (const QString& id : c.chosen)
            EXPECT_TRUE(state.characters.contains(id)) << id.toStdString();
        if (!c.excluded.isEmpty()) {
            EXPECT_FALSE(state.characters.contains(c.excluded));
        }
    }
}

TEST_F(GameInitializerTest, ASavedSlotAndTheAutosaveLoadBackEqual)
{
    startUp();
    const GameState state =
        runTask(scheduler, game->operations().startNewGame({}, protagonist(Gender::male),
                                                           Season::summer, {"kotori", "shiori"}));
    runTask(scheduler,
            game->operations().saveManager()->save(3, state, QStringLiteral("slot three")));
    runTask(scheduler, game->operations().saveManager()->autoSave(state));

    const auto loaded = runTask(scheduler, game->operations().loadGame(3));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, state);
    const auto autoSaved = runTask(scheduler, game->operations().loadAutoSave());
    ASSERT_TRUE(autoSaved.has_value());
    EXPECT_EQ(*autoSaved, state);
    // Nothing was saved in slot 7: an empty slot gives no state and does not throw.
    EXPECT_EQ(runTask(scheduler, game->operations().loadGame(7)), std::nullopt);
}

TEST_F(GameInitializerTest, ReloadReplacesTheCharacterSideAndDisposeReleasesAudio)
{
    startUp();
    const auto coordinatorBefore = game->operations().coordinator();
    runTask(scheduler, game->operations().reloadMods());
    EXPECT_NE(game->operations().coordinator(), coordinatorBefore);
    // The count is still six, so the reload replaced the list of MODs and did not append to it.
    EXPECT_EQ(game->operations().modManager().getAllMods().size(), 6);

    runTask(scheduler, game->dispose());
    EXPECT_TRUE(game->audioService().isDisposed());
    EXPECT_FALSE(audioPlugin.isLive(QStringLiteral("bgm_player")));
    EXPECT_FALSE(audioPlugin.isLive(QStringLiteral("voice_player")));
    // Dispose releases the audio but leaves the operations usable until the owner frees the
    // services.
    EXPECT_NE(game->operations().coordinator(), nullptr);
}

TEST_F(GameInitializerTest, TwoDisposesAtOnceReleaseEachServiceOnce)
{
    startUp();
    // A close request while the engine is already being released, for instance.
    runTask(scheduler, [](GameServices& services) -> QCoro::Task<> {
        QCoro::Task<> first = services.dispose();
        QCoro::Task<> second = services.dispose();
        co_await first;
        co_await second;
    }(*game));
    for (const QString player : {"bgm_player", "voice_player"}) {
        EXPECT_EQ(audioPlugin.callsOf(player, "dispose").size(), 1) << player.toStdString();
        EXPECT_FALSE(audioPlugin.isLive(player)) << player.toStdString();
    }
}

// The window closed, or the root went, while the MODs are still being checked.
TEST_F(GameInitializerTest, AStartUpEndingAfterACloseOrItsInitializerReleasesWhatItMakes)
{
    // close() returns a value when it interrupts a running start-up and none when nothing is
    // running, as the end of this test shows.
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"closed", [this] { EXPECT_TRUE(initializer->close().has_value()); }},
        {"initializer gone", [this] { initializer.reset(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        // Each ending needs a new initializer, because the previous round closed or destroyed it.
        // Clearing the calls keeps the dispose count of 1 to this round alone.
        restartGame();
        audioPlugin.clearCalls();
        runTask(scheduler,
                [](GameInitializer& startUp, const std::function<void()>& end) -> QCoro::Task<> {
                    QCoro::Task<> starting = startUp.initializeWithProgress();
                    // The second ending destroys the initializer that startUp refers to, so
                    // nothing after this call may use startUp. The task itself must still run to
                    // its end without it.
                    end();
                    co_await std::move(starting);
                }(*initializer, end));
        EXPECT_EQ(game, nullptr) << "nothing is handed over";
        for (const QString player : {"bgm_player", "voice_player"}) {
            EXPECT_EQ(audioPlugin.callsOf(player, "dispose").size(), 1) << player.toStdString();
            EXPECT_FALSE(audioPlugin.isLive(player)) << player.toStdString();
        }
    }
    // Once closed, a start-up does nothing.
    restartGame();
    EXPECT_FALSE(initializer->close().has_value());
    startUp();
    EXPECT_EQ(game, nullptr);
}

TEST_F(GameInitializerTest, AFailedScanKeepsNoAudioServiceAndReleasesItsPlayers)
{
    // The players are made while the MODs are read; the scan fails when its progress does.
    const GameInitializer::StartupProgress failing = [](const QString&, const QString&, int, int) {
        // Thrown at the first report, this passes out through the scan and the awaiting task and
        // reaches the test unchanged.
        throw VelmoriaException(QStringLiteral("progress failed"));
    };
    try {
        runTask(scheduler, initializer->initializeWithProgress(failing));
        ADD_FAILURE() << "start-up went on after the scan failed";
    } catch (const VelmoriaException& e) {
        EXPECT_EQ(e.message(), "progress failed");
    }
    EXPECT_EQ(game, nullptr);
    // Both players had been made before the failure came out, so the checks below prove a release
    // and not merely that none existed.
    EXPECT_EQ(audioPlugin.createdPlayers(), QStringList({"bgm_player", "voice_player"}));
    EXPECT_FALSE(audioPlugin.isLive(QStringLiteral("bgm_player")));
    EXPECT_FALSE(audioPlugin.isLive(QStringLiteral("voice_player")));

    // A second start-up runs every step again and succeeds.
    startUp();
    // A failed start-up is not remembered as done, unlike a successful one, which makes later
    // calls return at once.
    EXPECT_NE(game, nullptr);
    EXPECT_TRUE(audioPlugin.isLive(QStringLiteral("bgm_player")));
}

} // namespace
} // namespace velmoria
