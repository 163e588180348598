// Times the start of the real game to its title, offscreen, and the memory it holds there.
//
// Each run is a process of its own: this program starts itself as a probe that runs the real host
// window and application module (QT_QPA_PLATFORM=offscreen) with a fresh home folder, so that the
// settings, saves and MOD folders start empty. The probe taps the maker splash as soon as it shows,
// as a player would, and reports when the splash was first drawn, when it handed over to the title
// screen and when the title was first drawn, with VmRSS at that frame. The figures:
//   to splash    from starting the process to the first frame of the splash;
//   to title     from the splash handing over to the first frame of the title;
//   start        the two together: the start to the title without the splash's own time;
//   cpu          the processor time of all the probe's threads over those two spans, which a
//                busy machine inflates far less than the wall times;
//   rss          resident memory at the title.
// Medians over --runs runs (5 by default), with the shipped content and with the shipped content
// plus 200 generated MODs in the user's MOD folder; --warm also times starts that find the home
// folder of an earlier start.
//   title_start_bench [--runs N] [--warm]
#include "bench_support.h"
#include "engine/app_loader.h"
#include "host/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace velmoria::bench {
namespace {

constexpr int generatedModCount = 200;
constexpr const char* probeArgument = "--probe";
// A probe that has not reached the title by then has failed.
constexpr int probeLimitMs = 60000;

// The monotonic clock, which parent and probe share.
qint64 nowNs()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// User and system time of every thread of this process.
qint64 processCpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& time) {
        return qint64(time.tv_sec) * 1000000000 + qint64(time.tv_usec) * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

qint64 residentKb()
{
    // A file of /proc has no size: read it whole rather than asking for its end.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).simplified().split(' ').first().toLongLong();
    }
    return -1;
}

// --- The probe: the real program's start, watched from outside the module --------------------

// Follows the navigator's top screen by its class and properties only: the probe knows the module
// no better than the host does.
class Probe : public QObject {
    Q_OBJECT

public:
    explicit Probe(QQuickView& view) : view_(view)
    {
        connect(&view, &QQuickWindow::frameSwapped, this, &Probe::frameShown, Qt::QueuedConnection);
        QTimer::singleShot(probeLimitMs, this, [] {
            std::fprintf(stderr, "title_start_bench: no title within a minute\n");
            std::_Exit(1);
        });
    }

private slots:
    void frameShown()
    {
        const qint64 now = nowNs();
        watchNavigator();
        QObject* screen = topScreen();
        if (!screen)
            return;
        const QByteArray kind = screen->metaObject()->className();
        if (!splashShown_ && kind == "velmoria::ManufacturerScreenState" &&
            !screen->property("loading").toBool()) {
            splashShown_ = now;
            cpuToSplash_ = processCpuNs();
            // A player's tap anywhere on the splash.
            QMetaObject::invokeMethod(screen, "tap");
            return;
        }
        if (splashEnded_ && kind == "velmoria::HomeScreenState" &&
            screen->property("titleViewShown").toBool() &&
            view_.rootObject()->findChild<QQuickItem*>(QStringLiteral("titleBackground"))) {
            const qint64 cpu = cpuToSplash_ + processCpuNs() - cpuAtSplashEnd_;
            std::printf("%lld %lld %lld %lld %lld\n", static_cast<long long>(*splashShown_),
                        static_cast<long long>(*splashEnded_), static_cast<long long>(now),
                        static_cast<long long>(residentKb()), static_cast<long long>(cpu));
            std::fflush(stdout);
            // The run is measured; the game's close is not.
            std::_Exit(0);
        }
    }

    void navigatorChanged()
    {
        QObject* screen = topScreen();
        if (splashShown_ && !splashEnded_ && screen &&
            QByteArray(screen->metaObject()->className()) == "velmoria::HomeScreenState") {
            splashEnded_ = nowNs();
            cpuAtSplashEnd_ = processCpuNs();
        }
    }

private:
    QObject* navigator() const
    {
        QQuickItem* root = view_.rootObject();
        return root ? root->property("navigator").value<QObject*>() : nullptr;
    }

    QObject* topScreen() const
    {
        QObject* stack = navigator();
        QObject* route = stack ? stack->property("top").value<QObject*>() : nullptr;
        return route ? route->property("screen").value<QObject*>() : nullptr;
    }

    void watchNavigator()
    {
        QObject* stack = navigator();
        if (!stack || stack == watched_)
            return;
        watched_ = stack;
        const QMetaObject* meta = stack->metaObject();
        QMetaObject::connect(stack, meta->indexOfSignal("changed()"), this,
                             metaObject()->indexOfSlot("navigatorChanged()"));
    }

    QQuickView& view_;
    QObject* watched_ = nullptr;
    std::optional<qint64> splashShown_;
    std::optional<qint64> splashEnded_;
    qint64 cpuToSplash_ = 0;
    qint64 cpuAtSplashEnd_ = 0;
};

// What the host's main() does, with the probe watching the window.
int runProbe(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmoria"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmoria"));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    MainWindow window(QStringLiteral(VELMORIA_GAME_DIR));
    const LoadedApp app = AppLoader::load(QStringLiteral(VELMORIA_GAME_DIR));
    if (!app) {
        std::fprintf(stderr, "title_start_bench: %s\n", qPrintable(app.error));
        return 1;
    }
    Probe probe(window.view());
    if (!app.main(window.engineHost()))
        return 1;
    return QApplication::exec();
}

// --- The parent: fresh folders, runs and medians ---------------------------------------------

struct Run {
    double toSplashMs;
    double toTitleMs;
    double startMs;
    double cpuMs;
    double residentMb;
};

std::optional<Run> startOnce(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_DOCUMENTS_DIR", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));

    QProcess probe;
    probe.setProcessEnvironment(environment);
    const qint64 started = nowNs();
    probe.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(probeArgument)});
    // The platform's warnings of a machine without sound or display are shown only on failure.
    if (!probe.waitForFinished(2 * probeLimitMs) || probe.exitCode() != 0) {
        std::fprintf(stderr, "%s", probe.readAllStandardError().constData());
        return std::nullopt;
    }
    const QList<QByteArray> fields = probe.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 5)
        return std::nullopt;
    const auto ms = [](qint64 from, qint64 to) { return double(to - from) / 1e6; };
    const qint64 splash = fields[0].toLongLong();
    const qint64 ended = fields[1].toLongLong();
    const qint64 title = fields[2].toLongLong();
    return Run{ms(started, splash), ms(ended, title), ms(started, splash) + ms(ended, title),
               fields[4].toDouble() / 1e6, fields[3].toDouble() / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A home folder with nothing of the game's in it, or the user's MOD folder filled.
std::unique_ptr<QTemporaryDir> freshHome(int mods)
{
    auto home = std::make_unique<QTemporaryDir>();
    if (!home->isValid())
        qFatal("cannot make a temporary folder");
    if (mods > 0)
        writeModCopies(QStringLiteral(VELMORIA_GAME_DIR "/data/mods/heroine_kotori"),
                       home->filePath(QStringLiteral("Documents/Velmoria/mods")), mods);
    return home;
}

bool report(const char* name, int mods, int runs, bool warm)
{
    std::unique_ptr<QTemporaryDir> kept;
    if (warm) {
        kept = freshHome(mods);
        if (!startOnce(kept->path()))
            return false;
    }
    std::vector<double> toSplash, toTitle, start, cpu, resident;
    for (int i = 0; i < runs; ++i) {
        std::unique_ptr<QTemporaryDir> fresh = warm ? nullptr : freshHome(mods);
        const std::optional<Run> run = startOnce(warm ? kept->path() : fresh->path());
        if (!run) {
            std::fprintf(stderr, "title_start_bench: the %s run failed\n", name);
            return false;
        }
        toSplash.push_back(run->toSplashMs);
        toTitle.push_back(run->toTitleMs);
        start.push_back(run->startMs);
        cpu.push_back(run->cpuMs);
        resident.push_back(run->residentMb);
    }
    std::printf("%-22s %6d %10.1f %10.1f %10.1f %10.1f %9.1f\n", name, runs, median(toSplash),
                median(toTitle), median(start), median(cpu), median(resident));
    std::fflush(stdout);
    return true;
}

int runBench(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    int runs = 5;
    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    if (runsAt >= 0 && runsAt + 1 < arguments.size())
        runs = std::max(1, arguments[runsAt + 1].toInt());
    const bool warm = arguments.contains(QStringLiteral("--warm"));

    std::printf(
        "medians, ms and MB      runs  to splash   to title      start        cpu    rss MB\n");
    bool good = report("shipped, fresh", 0, runs, false) &&
                report("+200 MODs, fresh", generatedModCount, runs, false);
    if (warm)
        good = good && report("shipped, warm", 0, runs, true) &&
               report("+200 MODs, warm", generatedModCount, runs, true);
    return good ? 0 : 1;
}

} // namespace
} // namespace velmoria::bench

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], velmoria::bench::probeArgument) == 0)
            return velmoria::bench::runProbe(argc, argv);
    return velmoria::bench::runBench(argc, argv);
}

#include "title_start_bench.moc"
