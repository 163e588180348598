// Times the start of the game as a player sees it: from the moment the program is started, the X
// display is captured over and over and each picture sorted by what it shows, until the title
// is there. Reports, for each run and as the median, when the progress view first showed and when
// the title did. Nothing in the game is asked or changed for it.
//
// Runs on an X display of its own, with the game as the command after "--", for instance:
//   xvfb-run -s "-ac -screen 0 1280x720x24" start_up_frames --runs 5 -- game/velmoria
// and for another user (the display has no access control, so that user may draw on it):
//   ... start_up_frames --runs 5 -- runuser -u NAME -- /copy/of/game/velmoria
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

enum class View { dark, progress, splash, title };

const char* viewName(View view)
{
    switch (view) {
    case View::dark:
        return "dark";
    case View::progress:
        return "progress";
    case View::splash:
        return "splash";
    case View::title:
        return "title";
    }
    return "";
}

// The progress view is light text on black, the splash a white card and the title a blue sky;
// a window not drawn yet is black.
View classify(const QImage& image)
{
    qint64 samples = 0;
    qint64 light = 0;
    qint64 white = 0;
    qint64 sky = 0;
    for (int y = 0; y < image.height(); y += 4) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 4) {
            const int red = qRed(line[x]);
            const int green = qGreen(line[x]);
            const int blue = qBlue(line[x]);
            ++samples;
            light += red + green + blue > 300;
            white += red > 235 && green > 235 && blue > 235;
            sky += blue > 150 && blue > red + 25;
        }
    }
    if (sky * 10 > samples)
        return View::title;
    if (white * 5 > samples)
        return View::splash;
    if (light * 2000 > samples)
        return View::progress;
    return View::dark;
}

struct Run {
    std::optional<qint64> progress;
    std::optional<qint64> title;
};

View shownNow(QScreen* screen)
{
    return classify(screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32));
}

// Ends the game and whatever wraps it: a wrapper such as runuser passes SIGTERM on to its child,
// which SIGKILL would leave running.
void end(QProcess& game)
{
    if (game.processId() <= 0)
        return;
    const auto group = -pid_t(game.processId());
    ::kill(group, SIGTERM);
    if (!game.waitForFinished(10000)) {
        ::kill(group, SIGKILL);
        game.waitForFinished(60000);
    }
}

Run measure(const QStringList& command, qint64 limitMs, const QString& pictures)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // The window of the run before is gone first.
    QElapsedTimer wait;
    wait.start();
    while (shownNow(screen) != View::dark && wait.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    QProcess game;
    game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game.setStandardOutputFile(QProcess::nullDevice());
    // A group of its own, so that the game goes too when the command only wraps it.
    game.setChildProcessModifier([] { ::setpgid(0, 0); });
    QElapsedTimer clock;
    clock.start();
    game.start(command.first(), command.mid(1));

    Run run;
    std::optional<View> shown;
    while (!run.title && clock.elapsed() < limitMs) {
        const qint64 at = clock.elapsed();
        const QImage picture =
            screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        const View view = classify(picture);
        if (view != shown) {
            std::fprintf(stderr, "  %6lld ms %s\n", at, viewName(view));
            if (!pictures.isEmpty())
                picture.save(QDir(pictures).filePath(
                    QStringLiteral("%1-%2.png").arg(at, 6, 10, QChar(u'0')).arg(viewName(view))));
            shown = view;
        }
        if (view == View::progress && !run.progress)
            run.progress = at;
        if (view == View::title)
            run.title = at;
        QCoreApplication::processEvents();
    }
    end(game);
    return run;
}

QString text(std::optional<qint64> ms)
{
    return ms ? QString::number(*ms) : QStringLiteral("-");
}

std::optional<qint64> median(std::vector<qint64> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    int runs = 5;
    qint64 limitMs = 120000;
    QString pictures;
    while (arguments.size() >= 2 && arguments.first() != QLatin1String("--")) {
        const QString option = arguments.takeFirst();
        const QString value = arguments.takeFirst();
        if (option == QLatin1String("--runs"))
            runs = value.toInt();
        else if (option == QLatin1String("--limit-ms"))
            limitMs = value.toLongLong();
        else if (option == QLatin1String("--pictures"))
            pictures = value; // a folder that keeps the first picture of each view
    }
    if (arguments.size() < 2 || arguments.first() != QLatin1String("--") || runs < 1) {
        std::fprintf(stderr, "usage: start_up_frames [--runs N] [--limit-ms MS] [--pictures DIR] "
                             "-- program [arguments]\n");
        return 2;
    }
    const QStringList command = arguments.mid(1);

    std::vector<qint64> progress;
    std::vector<qint64> title;
    for (int i = 1; i <= runs; ++i) {
        std::fprintf(stderr, "run %d\n", i);
        const Run run = measure(command, limitMs, pictures);
        if (run.progress)
            progress.push_back(*run.progress);
        if (run.title)
            title.push_back(*run.title);
        std::printf("run %d: progress view at %s ms, title at %s ms\n", i,
                    qPrintable(text(run.progress)), qPrintable(text(run.title)));
    }
    std::printf("median of %d runs: progress view at %s ms, title at %s ms\n", runs,
                qPrintable(text(median(progress))), qPrintable(text(median(title))));
    return progress.size() == std::size_t(runs) && title.size() == std::size_t(runs) ? 0 : 1;
}
