// The start-up MOD scan: the shipped system MODs plus 200 user MODs, each read, validated and
// its scripts preloaded in both languages, as the composition root does it.
#include "async/scheduler.h"
#include "bench_support.h"
#include "core/mod_manager.h"
#include "l10n/app_localizations.h"
#include "models/json_reader.h"
#include "platform/asset_root.h"
#include "services/file_service.h"
#include "services/mod_loader.h"
#include "services/mod_validator.h"
#include "services/system_loader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <memory>

namespace velmoria {
namespace {

constexpr int generatedModCount = 200;
// The shipped MOD that each generated one copies: a full character with portraits, CGs, music,
// events, endings and their scripts.
const QString templateMod = QStringLiteral("heroine_kotori");

void BM_ScanLoadAndValidateMods(benchmark::State& state)
{
    const SystemData system = QCoro::waitFor(SystemLoader().loadSystemData());
    qsizetype modCount = 0;
    qsizetype validCount = 0;
    QtScheduler scheduler;
    for (auto _ : state) {
        ModManager manager(std::make_unique<ModLoader>(
            FileService(), ModValidator(FileService(), system.gameConfig, system.listedLocationIds),
            lookupAppLocalizations(QLocale("ja")), scheduler));
        QCoro::waitFor(manager.initialize());
        const QList<CharacterMod> mods = manager.getAllMods();
        modCount = mods.size();
        validCount = std::count_if(mods.cbegin(), mods.cend(),
                                   [](const CharacterMod& mod) { return mod.isValid; });
        benchmark::DoNotOptimize(mods);
    }
    state.counters["mods"] = double(modCount);
    state.counters["valid"] = double(validCount);
    // Seconds per MOD, shown in the unit of the report.
    state.counters["per_mod"] =
        benchmark::Counter(double(modCount), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

BENCHMARK(BM_ScanLoadAndValidateMods)
    ->Unit(benchmark::kMillisecond)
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
    bench::writeModCopies(QStringLiteral(VELMORIA_SOURCE_DIR "/data/mods/") + templateMod,
                          benchPlatform.userModRoot(), generatedModCount);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
