#include "core/character_manager.h"
#include "core/game_coordinator.h"
#include "core/game_initializer.h"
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

TEST_F(GameInitializerTest, AccessorsFailUntilStartUpHasMadeTheirObject)
{
    for (const auto& access : std::initializer_list<std::function<void()>>{
             [this] { game->coordinator(); }, [this] { game->audioService(); },
             [this] { game->systemData(); }, [this] { game->getAvailableSeasons(); }}) {
        try {
            access();
            ADD_FAILURE() << "answered before start-up";
        } catch (const VelmoriaException& e) {
            EXPECT_EQ(e.message(), "GameInitializer not initialized");
        }
    }
    EXPECT_THROW(runTask(scheduler, game->reloadMods()), VelmoriaException);
}

TEST_F(GameInitializerTest, StartsUpReportingEachModFolderOnce)
{
    const QStringList steps = startUp();
    ASSERT_TRUE(game->isInitialized());
    ASSERT_EQ(steps.size(), 6) << steps.join(", ").toStdString();
    EXPECT_EQ(steps.first(), "mod_loading 1/6");
    EXPECT_EQ(steps.last(), "mod_loading 6/6");
    for (const CharacterMod& mod : game->modManager().getAllMods()) {
        EXPECT_TRUE(mod.isValid) << mod.metadata.modId.toStdString();
        EXPECT_TRUE(mod.validationResult.warnings.isEmpty()) << mod.metadata.modId.toStdString();
    }
    EXPECT_EQ(game->getAllSelectableModsIncludingInvalid().size(), 4);
    EXPECT_EQ(game->localizations()->localeName(), "ja");

    // A second start-up returns at once without a report.
    EXPECT_TRUE(startUp().isEmpty());
}

// The application root lays its screens out by the system data from the first report of start-up
// on, so it hears of it before the MODs are scanned, and once.
TEST_F(GameInitializerTest, TellsTheSystemDataOnceAsSoonAsItIsRead)
{
    QStringList heard;
    game = std::make_shared<GameInitializer>(scheduler, [&](const SystemData& data) {
        const ResolutionConfig& design = data.gameConfig.designResolution;
        heard << QStringLiteral("system data %1x%2").arg(design.width).arg(design.height);
    });
    const GameInitializer::StartupProgress progress = [&](const QString& step, const QString&, int,
                                                          int) { heard << step; };
    runTask(scheduler, game->initializeWithProgress(progress));
    runTask(scheduler, game->initializeWithProgress(progress));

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
    for (const CharacterMod& mod : game->modManager().getAllMods())
        if (mod.metadata.modId == u"extra")
            found.append(mod.modPath);
    EXPECT_EQ(found, QStringList{support + "/dlc/mods/extra"});
    EXPECT_FALSE(QFileInfo::exists(support + "/Velmoria"));
}

TEST_F(GameInitializerTest, StartUpEndsWithoutWaitingForTheAudioPlayersToSettle)
{
    startUp();
    EXPECT_LT(scheduler.elapsed(), std::chrono::milliseconds(50));
    EXPECT_TRUE(audioPlugin.isLive(QStringLiteral("bgm_player")));
    EXPECT_TRUE(audioPlugin.isLive(QStringLiteral("voice_player")));

    // The first music waits for what is left of the settle, counted from the players' making.
    runTask(scheduler,
            game->audioService().playBgm(QStringLiteral("assets/bgm/title.mp3"), {.fadeIn = 0.0}));
    const QList<test::AudioCall> plays = audioPlugin.callsOf(QStringLiteral("bgm_player"), "play");
    ASSERT_EQ(plays.size(), 1);
    EXPECT_EQ(plays.first().at, std::chrono::milliseconds(50));
}

TEST_F(GameInitializerTest, TheProgressCallbackIsReleasedExactlyOnce)
{
    auto screen = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = screen;
    {
        GameInitializer::StartupProgress progress = [screen](const QString&, const QString&, int,
                                                             int) { ++*screen; };
        runTask(scheduler, game->initializeWithProgress(std::move(progress)));
    }
    ASSERT_TRUE(game->isInitialized());
    EXPECT_EQ(*screen, 6);
    // Only this test's own reference is left: the copies inside start-up were each let go once.
    EXPECT_EQ(watch.use_count(), 1);
}

TEST_F(GameInitializerTest, NewGameAndLoadsReleaseTheirProgressCallbackExactlyOnce)
{
    startUp();
    const QStringList chosen{"kotori", "sota"};
    const GameState saved = runTask(
        scheduler, game->startNewGame({}, protagonist(Gender::female), Season::spring, chosen));
    runTask(scheduler, game->saveManager()->save(2, saved, QStringLiteral("slot two")));
    runTask(scheduler, game->saveManager()->autoSave(saved));

    using Prepare = std::function<void(GameInitializer::GameProgress)>;
    const std::pair<const char*, Prepare> paths[] = {
        {"new game",
         [&](GameInitializer::GameProgress progress) {
             runTask(scheduler, game->startNewGame(std::move(progress), protagonist(Gender::female),
                                                   Season::spring, chosen));
         }},
        {"saved slot",
         [&](GameInitializer::GameProgress progress) {
             EXPECT_TRUE(runTask(scheduler, game->loadGame(2, std::move(progress))));
         }},
        {"autosave",
         [&](GameInitializer::GameProgress progress) {
             EXPECT_TRUE(runTask(scheduler, game->loadAutoSave(std::move(progress))));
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
    const auto music = test::watchTask(
        game->audioService().playBgm(QStringLiteral("assets/bgm/title.mp3"), {.fadeIn = 3.0}));
    scheduler.advance(std::chrono::milliseconds(400));
    ASSERT_FALSE(music->done);

    runTask(scheduler, game->dispose());
    while (scheduler.advanceToNextTimer()) {
    }

    EXPECT_TRUE(music->done);
    EXPECT_FALSE(audioPlugin.isLive(QStringLiteral("bgm_player")));
}

TEST_F(GameInitializerTest, ALanguageTheGameDoesNotSpeakStartsInEnglish)
{
    runTask(scheduler, StorageService().saveSettings(AppSettings{}.copyWith({.language = "fr"})));
    startUp();
    ASSERT_TRUE(game->isInitialized());
    EXPECT_EQ(game->localizations()->localeName(), "en");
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
    for (const auto& c : games) {
        SCOPED_TRACE(enumName(c.gender).toStdString());
        const GameState state = runTask(
            scheduler, game->startNewGame({}, protagonist(c.gender), Season::spring, c.chosen));
        EXPECT_EQ(state.player.givenName, protagonist(c.gender).givenName);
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
        runTask(scheduler, game->startNewGame({}, protagonist(Gender::male), Season::summer,
                                              {"kotori", "shiori"}));
    runTask(scheduler, game->saveManager()->save(3, state, QStringLiteral("slot three")));
    runTask(scheduler, game->saveManager()->autoSave(state));

    const auto loaded = runTask(scheduler, game->loadGame(3));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, state);
    const auto autoSaved = runTask(scheduler, game->loadAutoSave());
    ASSERT_TRUE(autoSaved.has_value());
    EXPECT_EQ(*autoSaved, state);
    EXPECT_EQ(runTask(scheduler, game->loadGame(7)), std::nullopt);
}

TEST_F(GameInitializerTest, ReloadReplacesTheCharacterSideAndDisposeReleasesAudio)
{
    startUp();
    const auto coordinatorBefore = game->coordinator();
    runTask(scheduler, game->reloadMods());
    EXPECT_NE(game->coordinator(), coordinatorBefore);
    EXPECT_EQ(game->modManager().getAllMods().size(), 6);

    runTask(scheduler, game->dispose());
    EXPECT_THROW(game->audioService(), VelmoriaException);
    EXPECT_THROW(game->assetPreloader(), VelmoriaException);
    EXPECT_NO_THROW(game->coordinator());
}

TEST_F(GameInitializerTest, TwoDisposesAtOnceReleaseEachServiceOnce)
{
    startUp();
    // A close request while the engine is already being released, for instance.
    runTask(scheduler, [](GameInitializer& root) -> QCoro::Task<> {
        QCoro::Task<> first = root.dispose();
        QCoro::Task<> second = root.dispose();
        co_await first;
        co_await second;
    }(*game));
    EXPECT_THROW(game->audioService(), VelmoriaException);
    EXPECT_THROW(game->assetPreloader(), VelmoriaException);
}

TEST_F(GameInitializerTest, ADisposeDuringStartUpReleasesWhatTheStartUpMakes)
{
    // The window closed while the MODs are still being checked.
    runTask(scheduler, [](GameInitializer& root) -> QCoro::Task<> {
        QCoro::Task<> startUp = root.initializeWithProgress();
        QCoro::Task<> dispose = root.dispose();
        co_await startUp;
        co_await dispose;
    }(*game));
    EXPECT_THROW(game->audioService(), VelmoriaException);
    EXPECT_THROW(game->assetPreloader(), VelmoriaException);
}

TEST_F(GameInitializerTest, AFailedScanKeepsNoAudioServiceAndReleasesItsPlayers)
{
    // The players are made while the MODs are read; the scan fails when its progress does.
    const GameInitializer::StartupProgress failing = [](const QString&, const QString&, int, int) {
        throw VelmoriaException(QStringLiteral("progress failed"));
    };
    try {
        runTask(scheduler, game->initializeWithProgress(failing));
        ADD_FAILURE() << "start-up went on after the scan failed";
    } catch (const VelmoriaException& e) {
        EXPECT_EQ(e.message(), "progress failed");
    }
    EXPECT_FALSE(game->isInitialized());
    EXPECT_THROW(game->audioService(), VelmoriaException);
    EXPECT_EQ(audioPlugin.createdPlayers(), QStringList({"bgm_player", "voice_player"}));
    EXPECT_FALSE(audioPlugin.isLive(QStringLiteral("bgm_player")));
    EXPECT_FALSE(audioPlugin.isLive(QStringLiteral("voice_player")));

    // A second start-up runs every step again and succeeds.
    startUp();
    EXPECT_TRUE(game->isInitialized());
    EXPECT_TRUE(audioPlugin.isLive(QStringLiteral("bgm_player")));
}

} // namespace
} // namespace velmoria
