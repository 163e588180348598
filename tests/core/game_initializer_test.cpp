#include "core/character_manager.h"
#include "core/game_coordinator.h"
#include "core/game_initializer.h"
#include "core/mod_manager.h"
#include "core/save_manager.h"
#include "core/shipped_game_fixture.h"
#include "helpers/qt_printing.h"
#include "helpers/run_task.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "services/audio_service.h"
#include "services/storage_service.h"
#include "style/responsive_helper.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

using test::runTask;

class GameInitializerTest : public test::ShippedGameTest {};

TEST_F(GameInitializerTest, AccessorsFailUntilStartUpHasMadeTheirObject)
{
    for (const auto& access : std::initializer_list<std::function<void()>>{
             [] { gameInitializer.coordinator(); }, [] { gameInitializer.audioService(); },
             [] { gameInitializer.systemData(); }, [] { gameInitializer.getAvailableSeasons(); }}) {
        try {
            access();
            ADD_FAILURE() << "answered before start-up";
        } catch (const VelmoriaException& e) {
            EXPECT_EQ(e.message(), "GameInitializer not initialized");
        }
    }
    EXPECT_THROW(runTask(scheduler, gameInitializer.reloadMods()), VelmoriaException);
}

TEST_F(GameInitializerTest, StartsUpReportingEachModFolderOnce)
{
    ResponsiveHelper::setDesignResolution(QSizeF(640, 480));
    const QStringList steps = startUp();
    ASSERT_TRUE(gameInitializer.isInitialized());
    // Every screen's canvas takes the configured design resolution from now on.
    const ResolutionConfig& design = gameInitializer.systemData().gameConfig.designResolution;
    EXPECT_EQ(ResponsiveHelper::getDesignResolution(), QSizeF(design.width, design.height));
    ASSERT_EQ(steps.size(), 6) << steps.join(", ").toStdString();
    EXPECT_EQ(steps.first(), "mod_loading 1/6");
    EXPECT_EQ(steps.last(), "mod_loading 6/6");
    for (const CharacterMod& mod : gameInitializer.modManager().getAllMods()) {
        EXPECT_TRUE(mod.isValid) << mod.metadata.modId.toStdString();
        EXPECT_TRUE(mod.validationResult.warnings.isEmpty()) << mod.metadata.modId.toStdString();
    }
    EXPECT_EQ(gameInitializer.getAllSelectableModsIncludingInvalid().size(), 4);
    EXPECT_EQ(gameInitializer.localizations()->localeName(), "ja");

    // A second start-up returns at once without a report.
    EXPECT_TRUE(startUp().isEmpty());
}

TEST_F(GameInitializerTest, TheProgressCallbackIsReleasedExactlyOnce)
{
    auto screen = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = screen;
    {
        GameInitializer::StartupProgress progress = [screen](const QString&, const QString&, int,
                                                             int) { ++*screen; };
        runTask(scheduler, gameInitializer.initializeWithProgress(std::move(progress)));
    }
    ASSERT_TRUE(gameInitializer.isInitialized());
    EXPECT_EQ(*screen, 6);
    // Only this test's own reference is left: the copies inside start-up were each let go once.
    EXPECT_EQ(watch.use_count(), 1);
}

TEST_F(GameInitializerTest, NewGameAndLoadsReleaseTheirProgressCallbackExactlyOnce)
{
    startUp();
    const QStringList chosen{"kotori", "sota"};
    const GameState saved =
        runTask(scheduler, gameInitializer.startNewGame({}, protagonist(Gender::female),
                                                        Season::spring, chosen));
    runTask(scheduler, gameInitializer.saveManager().save(2, saved, QStringLiteral("slot two")));
    runTask(scheduler, gameInitializer.saveManager().autoSave(saved));

    using Prepare = std::function<void(GameInitializer::GameProgress)>;
    const std::pair<const char*, Prepare> paths[] = {
        {"new game",
         [&](GameInitializer::GameProgress progress) {
             runTask(scheduler,
                     gameInitializer.startNewGame(std::move(progress), protagonist(Gender::female),
                                                  Season::spring, chosen));
         }},
        {"saved slot",
         [&](GameInitializer::GameProgress progress) {
             EXPECT_TRUE(runTask(scheduler, gameInitializer.loadGame(2, std::move(progress))));
         }},
        {"autosave",
         [&](GameInitializer::GameProgress progress) {
             EXPECT_TRUE(runTask(scheduler, gameInitializer.loadAutoSave(std::move(progress))));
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
    // The configured fade-in outlasts the dispose's fade-out; the root frees the service as soon
    // as its dispose has returned.
    const auto music = test::watchTask(gameInitializer.audioService().playBgm(
        QStringLiteral("assets/bgm/title.mp3"), {.fadeIn = 3.0}));
    scheduler.advance(std::chrono::milliseconds(400));
    ASSERT_FALSE(music->done);

    runTask(scheduler, gameInitializer.dispose());
    while (scheduler.advanceToNextTimer()) {
    }

    EXPECT_TRUE(music->done);
    EXPECT_FALSE(audioPlugin.isLive(QStringLiteral("bgm_player")));
}

TEST_F(GameInitializerTest, ALanguageTheGameDoesNotSpeakStartsInEnglish)
{
    runTask(scheduler, StorageService().saveSettings(AppSettings{}.copyWith({.language = "fr"})));
    startUp();
    ASSERT_TRUE(gameInitializer.isInitialized());
    EXPECT_EQ(gameInitializer.localizations()->localeName(), "en");
}

TEST_F(GameInitializerTest, NewGamesForEachGenderTakeTheirOwnCharactersAndProtagonist)
{
    startUp();
    const struct {
        Gender gender;
        QStringList chosen;
        QString excluded;
    } games[] = {
        {Gender::female, {"kotori", "sota", "shiori"}, ""},
        {Gender::male, {"kotori", "tsumugi"}, "sota"},
    };
    for (const auto& game : games) {
        SCOPED_TRACE(enumName(game.gender).toStdString());
        const GameState state =
            runTask(scheduler, gameInitializer.startNewGame({}, protagonist(game.gender),
                                                            Season::spring, game.chosen));
        EXPECT_EQ(state.player.givenName, protagonist(game.gender).givenName);
        EXPECT_TRUE(state.characters.contains("player"));
        for (const QString& id : game.chosen)
            EXPECT_TRUE(state.characters.contains(id)) << id.toStdString();
        if (!game.excluded.isEmpty()) {
            EXPECT_FALSE(state.characters.contains(game.excluded));
        }
    }
}

TEST_F(GameInitializerTest, ASavedSlotAndTheAutosaveLoadBackEqual)
{
    startUp();
    const GameState state =
        runTask(scheduler, gameInitializer.startNewGame({}, protagonist(Gender::male),
                                                        Season::summer, {"kotori", "shiori"}));
    runTask(scheduler, gameInitializer.saveManager().save(3, state, QStringLiteral("slot three")));
    runTask(scheduler, gameInitializer.saveManager().autoSave(state));

    const auto loaded = runTask(scheduler, gameInitializer.loadGame(3));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, state);
    const auto autoSaved = runTask(scheduler, gameInitializer.loadAutoSave());
    ASSERT_TRUE(autoSaved.has_value());
    EXPECT_EQ(*autoSaved, state);
    EXPECT_EQ(runTask(scheduler, gameInitializer.loadGame(7)), std::nullopt);
}

TEST_F(GameInitializerTest, ReloadReplacesTheCharacterSideAndDisposeReleasesAudio)
{
    startUp();
    const auto coordinatorBefore = gameInitializer.coordinator();
    runTask(scheduler, gameInitializer.reloadMods());
    EXPECT_NE(gameInitializer.coordinator(), coordinatorBefore);
    EXPECT_EQ(gameInitializer.modManager().getAllMods().size(), 6);

    runTask(scheduler, gameInitializer.dispose());
    EXPECT_THROW(gameInitializer.audioService(), VelmoriaException);
    EXPECT_THROW(gameInitializer.assetPreloader(), VelmoriaException);
    EXPECT_NO_THROW(gameInitializer.coordinator());
}

TEST_F(GameInitializerTest, TwoDisposesAtOnceReleaseEachServiceOnce)
{
    startUp();
    // A close request while the engine is already being released, for instance.
    runTask(scheduler, []() -> QCoro::Task<> {
        QCoro::Task<> first = gameInitializer.dispose();
        QCoro::Task<> second = gameInitializer.dispose();
        co_await first;
        co_await second;
    }());
    EXPECT_THROW(gameInitializer.audioService(), VelmoriaException);
    EXPECT_THROW(gameInitializer.assetPreloader(), VelmoriaException);
}

TEST_F(GameInitializerTest, ADisposeDuringStartUpReleasesWhatTheStartUpMakes)
{
    // The window closed while the MODs are still being checked.
    runTask(scheduler, []() -> QCoro::Task<> {
        QCoro::Task<> startUp = gameInitializer.initializeWithProgress();
        QCoro::Task<> dispose = gameInitializer.dispose();
        co_await startUp;
        co_await dispose;
    }());
    EXPECT_THROW(gameInitializer.audioService(), VelmoriaException);
    EXPECT_THROW(gameInitializer.assetPreloader(), VelmoriaException);
}

} // namespace
} // namespace velmoria
