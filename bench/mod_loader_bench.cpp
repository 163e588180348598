// The start-up MOD scan: the shipped system MODs plus 200 user MODs, each read, validated and
// its scripts preloaded in both languages, as the composition root does it.
#include "core/mod_manager.h"
#include "engine/messenger.h"
#include "engine/method_channel.h"
#include "l10n/app_localizations.h"
#include "models/json_reader.h"
#include "services/file_service.h"
#include "services/mod_loader.h"
#include "services/mod_validator.h"
#include "services/system_loader.h"
#include "utils/asset_root.h"
#include "utils/platform_channels.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace velmoria {
namespace {

constexpr int generatedModCount = 200;
// The shipped MOD that each generated one copies: a full character with portraits, CGs, music,
// events, endings and their scripts.
const QString templateMod = QStringLiteral("heroine_kotori");

// The platform's folders, answered from temporary folders as the host's paths plug-in would.
class BenchPlatform {
public:
    BenchPlatform()
    {
        MethodChannel(messenger_, channels::paths)
            .setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
                if (call.method == u"getDocumentsDirectory")
                    result.success(documents_.path());
                else if (call.method == u"getApplicationSupportDirectory")
                    result.success(support_.path());
                else
                    result.notImplemented();
            });
        setPlatformMessenger(&messenger_);
    }
    ~BenchPlatform() { setPlatformMessenger(nullptr); }

    QString userModRoot() const { return documents_.path() + QStringLiteral("/Velmoria/mods"); }

private:
    Messenger messenger_;
    QTemporaryDir documents_;
    QTemporaryDir support_;
};

void copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).path());
    std::error_code error;
    // Hard links give every copy the real file sizes without the disk space.
    std::filesystem::create_hard_link(from.toStdString(), to.toStdString(), error);
    if (error && !QFile::copy(from, to))
        qFatal("cannot copy %s", qPrintable(from));
}

void writeModCopy(const QString& source, const QString& target, int number)
{
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString relative = QDir(source).relativeFilePath(from);
        if (relative != u"mod.json") {
            copyFile(from, target + u'/' + relative);
            continue;
        }
        QFile manifestFile(from);
        if (!manifestFile.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(from));
        Json manifest = json::parseObject(manifestFile.readAll());
        manifest["mod_id"] = QStringLiteral("bench_mod_%1").arg(number);
        manifest["mod_name"] = QStringLiteral("Bench MOD %1").arg(number);
        manifest["is_official"] = false;
        QFile out(target + QStringLiteral("/mod.json"));
        if (!QDir().mkpath(target) || !out.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(target));
        out.write(json::write(manifest));
    }
}

void BM_ScanLoadAndValidateMods(benchmark::State& state)
{
    const GameConfig config = QCoro::waitFor(SystemLoader().loadGameConfig());
    qsizetype modCount = 0;
    qsizetype validCount = 0;
    for (auto _ : state) {
        ModManager manager(std::make_unique<ModLoader>(FileService(),
                                                       ModValidator(FileService(), config),
                                                       lookupAppLocalizations(QLocale("ja"))));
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
    BenchPlatform benchPlatform;
    const QString source = QStringLiteral(VELMORIA_SOURCE_DIR "/data/mods/") + templateMod;
    for (int number = 1; number <= generatedModCount; ++number)
        writeModCopy(source,
                     benchPlatform.userModRoot() + QStringLiteral("/bench_mod_%1").arg(number),
                     number);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
