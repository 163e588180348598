/*
 * Answers the platform's path and audio channels in-process and fills a folder with numbered
 * copies of one MOD, so that a benchmark can run the real start-up without a host. The constructor
 * installs its messenger for the whole process, so a BenchPlatform has to exist before
 * startServices runs and outlive whatever still calls through that messenger. Failures while
 * copying files end the program through qFatal.
 */
#include "bench_support.h"

#include "core/game_initializer.h"
#include "core/game_services.h"
#include "engine/method_channel.h"
#include "models/json_reader.h"
#include "platform/platform_channels.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QCoroTask>

#include <filesystem>

namespace velmoria::bench {

namespace {

void copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).path());
    std::error_code error;
    // Hard links give every copy the real file sizes without the disk space.
    std::filesystem::create_hard_link(from.toStdString(), to.toStdString(), error);
    // Linking fails across file systems, for example, and a plain copy then takes over. Neither
    // overwrites, so a target that already exists ends in qFatal.
    if (error && !QFile::copy(from, to))
        qFatal("cannot copy %s", qPrintable(from));
}

void writeModCopy(const QString& source, const QString& target, int number)
{
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString relative = QDir(source).relativeFilePath(from);
        // The path is relative to the source, so only the manifest in the top folder matches; a
        // mod.json deeper down is linked like any other file.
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
        // Written as a new file: writing through a hard link would change the shipped manifest as
        // well.
        QFile out(target + QStringLiteral("/mod.json"));
        if (!QDir().mkpath(target) || !out.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(target));
        out.write(json::write(manifest));
    }
}

} // namespace

BenchPlatform::BenchPlatform()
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
    MethodChannel(messenger_, channels::audio)
        .setMethodCallHandler([](const MethodCall& call, const MethodResult& result) {
            result.success(call.method == u"getState" ? QVariant(QStringLiteral("stopped"))
                                                      : QVariant());
        });
    setPlatformMessenger(&messenger_);
}

BenchPlatform::~BenchPlatform()
{
    // Runs before the members are destroyed, so the process never holds a pointer to a dead
    // messenger.
    setPlatformMessenger(nullptr);
}

void writeModCopies(const QString& shippedMod, const QString& root, int count)
{
    for (int number = 1; number <= count; ++number)
        writeModCopy(shippedMod, root + QStringLiteral("/bench_mod_%1").arg(number), number);
}

std::unique_ptr<GameServices> startServices(Scheduler& scheduler)
{
    std::unique_ptr<GameServices> made;
    GameInitializer startUp(
        scheduler, [&made](std::unique_ptr<GameServices> services) { made = std::move(services); });
    // Blocks in a local event loop until the task ends; the callback has filled `made` by then, or
    // the result stays null.
    QCoro::waitFor(startUp.initializeWithProgress());
    return made;
}

} // namespace velmoria::bench
