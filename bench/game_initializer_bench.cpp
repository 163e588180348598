// Start-up of the composition root over the shipped content plus 200 generated MODs, and the
// listing of the events that may play at a location that a thousand events share.
#include "async/scheduler.h"
#include "bench_support.h"
#include "core/character_manager.h"
#include "core/event_engine.h"
#include "core/game_coordinator.h"
#include "core/game_operations.h"
#include "core/game_services.h"
#include "core/mod_manager.h"
#include "platform/asset_root.h"
#include "services/file_service.h"
#include "services/mod_loader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <qcoro/qcorotask.h>

#include <malloc.h>

#include <optional>

namespace velmoria {
namespace {

constexpr int generatedModCount = 200;
constexpr int eventCount = 1000;

void BM_StartUp(benchmark::State& state)
{
    QtScheduler scheduler;
    qsizetype mods = 0;
    for (auto _ : state) {
        std::unique_ptr<GameServices> root = bench::startServices(scheduler);
        mods = root->operations().modManager().getAllMods().size();
        // Tearing down belongs to the end of a run, not to its start.
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.counters["mods"] = double(mods);
}

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What the event-script cache holds per byte of script JSON: the heap that the shipped MODs'
// event scripts take in an empty cache once kept as a scan keeps them (per_json_byte), and once
// every one of them has also been played in both languages (played_per_json_byte).
void BM_ScriptCacheFootprint(benchmark::State& state)
{
    QtScheduler scheduler;
    const std::unique_ptr<GameServices> services = bench::startServices(scheduler);
    GameOperations& root = services->operations();
    ModLoader& loader = root.modManager().modLoader();
    // In use on every arena, not only this thread's.
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return double(info.uordblks + info.hblkhd);
    };
    double keptBytes = 0;
    double playedBytes = 0;
    double jsonBytes = 0;
    QList<CharacterMod> characters;
    QList<std::pair<const CharacterMod*, QString>> scripts;
    for (const CharacterMod& mod : root.modManager().getAllMods())
        if (mod.isSystemMod && mod.metadata.character)
            characters.append(mod);
    for (const CharacterMod& mod : characters) {
        QSet<QString> paths;
        for (const EventDefinition& event : mod.metadata.character->events)
            paths.insert(event.scriptFile);
        for (const QString& path : paths) {
            jsonBytes += double(QFileInfo(mod.modPath + u'/' + path).size());
            scripts.append({&mod, path});
        }
    }
    for (auto _ : state) {
        loader.clearEventScriptCache();
        const double before = heapInUse();
        for (const CharacterMod& mod : characters)
            QCoro::waitFor(loader.preloadAllEventScripts(mod, mod.metadata.character));
        keptBytes = heapInUse() - before;
        for (const auto& [mod, path] : scripts)
            for (const char* language : {"ja", "en"})
                QCoro::waitFor(loader.loadEventScript(*mod, path, QLocale(language)));
        playedBytes = heapInUse() - before;
    }
    state.counters["json_MB"] = jsonBytes / 1e6;
    state.counters["cache_MB"] = keptBytes / 1e6;
    state.counters["per_json_byte"] = keptBytes / jsonBytes;
    state.counters["played_per_json_byte"] = playedBytes / jsonBytes;
}

BENCHMARK(BM_ScriptCacheFootprint)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every JSON file under the folder, in the order of the listing.
QStringList jsonFilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator entries(folder, {QStringLiteral("*.json")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        files.append(entries.next());
    return files;
}

// The JSON files a start-up reads, by folder: the system configuration as one group, then each
// MOD folder of the shipped and the user root with every JSON file it holds (manifest,
// character, events and every event and ending script).
struct StartUpGroup {
    // The MOD folder; empty for the configuration, which no size limit walks.
    QString modFolder;
    QStringList jsonFiles;
};

QList<StartUpGroup> startUpFiles(const QString& userModRoot)
{
    QList<StartUpGroup> groups{
        {QString(), jsonFilesUnder(QStringLiteral(VELMORIA_SOURCE_DIR "/assets/configs"))}};
    for (const QString& root : {QStringLiteral(VELMORIA_SOURCE_DIR "/data/mods"), userModRoot})
        for (const QFileInfo& folder : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            groups.append({folder.filePath(), jsonFilesUnder(folder.filePath())});
    return groups;
}

// The floor under BM_StartUp: each file a start-up needs read and parsed once, one folder per
// task on the same thread pool the start-up uses. With `walkModFolders`, each MOD folder is also
// walked once, as the MOD size limit needs it: the least that the validator's size step reads.
void BM_ReadAndParseFloor(benchmark::State& state, const QString& userModRoot, bool walkModFolders)
{
    const QList<StartUpGroup> groups = startUpFiles(userModRoot);
    qint64 bytes = 0;
    qsizetype fileCount = 0;
    for (const StartUpGroup& group : groups) {
        fileCount += group.jsonFiles.size();
        for (const QString& path : group.jsonFiles)
            bytes += QFileInfo(path).size();
    }
    const FileService files;
    for (auto _ : state) {
        QtConcurrent::blockingMap(groups, [&](const StartUpGroup& group) {
            if (walkModFolders && !group.modFolder.isEmpty())
                benchmark::DoNotOptimize(files.listTreeSync(group.modFolder));
            for (const QString& path : group.jsonFiles)
                if (!files.readJsonFileSync(path))
                    qFatal("cannot read %s", qPrintable(path));
        });
    }
    state.counters["files"] = double(fileCount);
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["threads"] = double(QThreadPool::globalInstance()->maxThreadCount());
}

// A character whose thousand events all wait at the school in the morning; half of them hold.
Character characterWithManyEvents(const Character& base)
{
    Character character = base;
    character.events.clear();
    for (int i = 0; i < eventCount; ++i) {
        Json definition = {{"id", "bench_event_" + std::to_string(i)},
                           {"type", "story"},
                           {"script_file", "scripts/kotori_lunch.json"},
                           {"priority", i % 7},
                           {"required_conditions",
                            {{"time", {"morning"}},
                             {"locations", {"school"}},
                             {"day", {{{"operator", i % 2 ? ">=" : "=="}, {"value", 1}}}}}}};
        character.events.append(EventDefinition::fromJson(definition));
    }
    return character;
}

void BM_EventListingAtALocation(benchmark::State& state)
{
    QtScheduler scheduler;
    const std::unique_ptr<GameServices> services = bench::startServices(scheduler);
    GameOperations& root = services->operations();
    const auto base = root.characterManager()->getCharacter(QStringLiteral("kotori"));
    const Character busy = characterWithManyEvents(*base);

    auto characters = std::make_shared<CharacterManager>(QList<Character>{busy});
    const SystemData& system = services->systemData();
    auto engine = std::make_shared<EventEngine>(characters, system.gameConfig.statusConfig,
                                                system.gameConfig.relationshipConfig);
    GameCoordinator coordinator(characters, root.locationManager(), engine,
                                std::shared_ptr<ModManager>(&root.modManager(), [](ModManager*) {}),
                                system.gameConfig);
    Player player;
    player.familyName = QStringLiteral("春野");
    player.givenName = QStringLiteral("陽太");
    GameState game =
        coordinator.startNewGame(QStringLiteral("school"), player, Season::spring, {busy});
    game = game.copyWith({.currentTime = TimeOfDay::morning});

    qsizetype listed = 0;
    for (auto _ : state) {
        const QList<EventWithCharacter> events = coordinator.getAvailableEvents(game);
        listed = events.size();
        benchmark::DoNotOptimize(events);
    }
    state.counters["listed"] = double(listed);
}

BENCHMARK(BM_EventListingAtALocation)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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
    bench::writeModCopies(QStringLiteral(VELMORIA_SOURCE_DIR "/data/mods/heroine_kotori"),
                          benchPlatform.userModRoot(), generatedModCount);

    for (const bool walk : {false, true})
        benchmark::RegisterBenchmark(walk ? "BM_WalkReadAndParseFloor" : "BM_ReadAndParseFloor",
                                     BM_ReadAndParseFloor, benchPlatform.userModRoot(), walk)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
