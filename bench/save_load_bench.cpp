// Save and load of a slot holding a day-5 game of the shipped story, through the composition
// root's save manager as the save and load screens use it. The write keeps its flush to disk, so
// the save's wall time holds one flush; its CPU time is what the game spends on it.
#include "async/scheduler.h"
#include "bench_support.h"
#include "core/event_engine.h"
#include "core/game_coordinator.h"
#include "core/game_operations.h"
#include "core/game_services.h"
#include "core/save_manager.h"
#include "platform/asset_root.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velmoria {
namespace {

constexpr std::int64_t slot = 3;

const QStringList shippedCharacters = {QStringLiteral("kotori"), QStringLiteral("shiori"),
                                       QStringLiteral("tsumugi"), QStringLiteral("sota")};

// A new game with every shipped character, played to the morning of day 5: at each time of day
// the player goes to the first place where an event may play and plays it, so flags, stats,
// completions and cooldowns build up as they do for a player.
GameState playToDayFive(GameOperations& root)
{
    GameCoordinator& coordinator = *root.coordinator();
    const EventEngine& engine = *root.eventEngine();
    Player player;
    player.familyName = QStringLiteral("春野");
    player.givenName = QStringLiteral("陽太");
    QList<Character> characters;
    for (const QString& id : shippedCharacters)
        if (const auto character = root.characterManager()->getCharacter(id))
            characters.append(*character);
    GameState game =
        coordinator.startNewGame(QStringLiteral("school"), player, Season::spring, characters);
    while (game.currentDay < 5) {
        QList<EventWithCharacter> events;
        for (const Location& location : coordinator.getAvailableLocations(game)) {
            const GameState there = game.copyWith({.currentLocation = location.id});
            events = coordinator.getAvailableEvents(there);
            if (!events.isEmpty()) {
                game = there;
                break;
            }
        }
        if (!events.isEmpty()) {
            const EventWithCharacter& first = events.first();
            game = engine.markEventCompleted(game, first.character->id, first.event->id);
            game = engine.applyStatChanges(game, first.character->id,
                                           {{QStringLiteral("affection"), 3}});
            game = engine.setFlags(game, {first.character->id + u'_' + first.event->id});
        }
        game = coordinator.advanceTime(game);
    }
    return game;
}

void saveSlot(benchmark::State& state, const SaveManager& saves, const GameState& game,
              const QString& savedFile)
{
    for (auto _ : state)
        QCoro::waitFor(saves.save(slot, game, QStringLiteral("Day 5")));
    state.counters["bytes"] = double(QFileInfo(savedFile).size());
    state.counters["events"] = double(game.completedEvents.size());
}

void loadSlot(benchmark::State& state, const SaveManager& saves, const GameState& game,
              const QString&)
{
    QCoro::waitFor(saves.save(slot, game, QStringLiteral("Day 5")));
    for (auto _ : state) {
        const std::optional<GameState> loaded = QCoro::waitFor(saves.load(slot));
        if (!loaded || loaded->completedEvents != game.completedEvents)
            state.SkipWithError("the slot did not read back");
        benchmark::DoNotOptimize(loaded);
    }
}

} // namespace
} // namespace velmoria

int main(int argc, char** argv)
{
    using namespace velmoria;
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    // The source tree holds the shipped MODs and the configuration, as the game's folder does.
    setAssetRoot(QStringLiteral(VELMORIA_SOURCE_DIR));
    bench::BenchPlatform benchPlatform;
    QtScheduler scheduler;
    const std::unique_ptr<GameServices> services = bench::startServices(scheduler);
    const GameState dayFive = playToDayFive(services->operations());
    const SaveManager& saves = *services->operations().saveManager();
    const QString savedFile =
        QDir(benchPlatform.userModRoot())
            .filePath(QStringLiteral("../saves/") + StorageService::saveFileName(slot));
    for (const auto& [name, run] :
         {std::pair{"BM_SaveSlot", &saveSlot}, std::pair{"BM_LoadSlot", &loadSlot}})
        benchmark::RegisterBenchmark(name, run, std::cref(saves), std::cref(dayFive), savedFile)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
