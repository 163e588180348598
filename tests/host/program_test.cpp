// The whole program, its real plug-ins and the real application module, against a sound server
// that takes every connection and never answers: Qt Multimedia then waits inside the audio
// players' thread until it gives up on the server (half a minute later) or for ever. Each case
// runs the program in a process of its own, plays to a screen, closes the window as the window
// system would, and reads how the process ended.
#include "host/audio/player_thread.h"
#include "host/program.h"

#include "helpers/await_task.h"
#include "helpers/child_process.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace velmoria {
namespace {

// Set in the process a case starts, naming the screen to close on.
constexpr const char* childVariable = "VELMORIA_SILENT_SOUND_SERVER_CHILD";
// What the child prints just before it asks the window to close.
constexpr const char* closingLine = "closing the window now";

// A sound server on a local socket that accepts every connection and reads what it is sent, but
// never answers a word.
class SilentSoundServer {
public:
    explicit SilentSoundServer(const QString& path)
    {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(),
                    std::min<size_t>(name.size(), sizeof(address.sun_path) - 1));
        listening_ =
            listener_ >= 0 &&
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener_, 16) == 0;
        if (listening_)
            thread_ = std::thread([this] { serve(); });
    }

    ~SilentSoundServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (const int connection : connections_)
            ::close(connection);
        if (listener_ >= 0)
            ::close(listener_);
    }

    bool listening() const { return listening_; }
    int connections() const { return accepted_; }

private:
    void serve()
    {
        while (!stop_) {
            std::vector<pollfd> watched{{listener_, POLLIN, 0}};
            for (const int connection : connections_)
                watched.push_back({connection, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), 100) <= 0)
                continue;
            if (watched[0].revents & POLLIN) {
                const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) {
                    connections_.push_back(connection);
                    ++accepted_;
                }
            }
            char buffer[4096];
            for (size_t i = 1; i < watched.size(); ++i)
                if (watched[i].revents & POLLIN)
                    (void)::read(watched[i].fd, buffer, sizeof buffer);
        }
    }

    int listener_ = -1;
    bool listening_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> connections_; // touched by the serving thread only, until it has ended
    std::thread thread_;
};

// Plays the running program through taps as a player would: each item of the path is tapped a
// moment after it shows, and again while the next one has not shown (a screen takes no tap while
// it enters); once the last one shows, the window is closed as the window system would.
class Player : public QObject {
public:
    explicit Player(QStringList path) : path_(std::move(path))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(100);
    }

private:
    static QQuickWindow* window()
    {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(window))
                return quick;
        return nullptr;
    }

    void step()
    {
        QQuickWindow* shown = window();
        if (shown == nullptr)
            return;
        if (tapped_ && test::findShown(shown->contentItem(), path_.value(next_ + 1)) != nullptr) {
            ++next_;
            tapped_ = false;
            shownSince_.invalidate();
        }
        if (next_ == path_.size() - 1) {
            timer_.stop();
            std::printf("%s\n", closingLine);
            std::fflush(stdout);
            shown->close();
            return;
        }
        QQuickItem* item = test::findShown(shown->contentItem(), path_.at(next_));
        if (item == nullptr || !item->isEnabled()) {
            shownSince_.invalidate();
            return;
        }
        // Past the screen's entrance, and not again while the last tap may still be answered.
        if (!shownSince_.isValid())
            shownSince_.start();
        if (shownSince_.elapsed() < 1000 || (tapped_ && sinceTap_.elapsed() < 1500))
            return;
        test::tap(*item);
        tapped_ = true;
        sinceTap_.start();
    }

    QStringList path_;
    int next_ = 0;
    bool tapped_ = false;
    QTimer timer_;
    QElapsedTimer shownSince_;
    QElapsedTimer sinceTap_;
};

struct CloseCase {
    const char* name;
    // The items tapped on the way; the last one only shows that the screen is there.
    QStringList path;
};

void PrintTo(const CloseCase& closeCase, std::ostream* out)
{
    *out << closeCase.name;
}

class SilentSoundServerTest : public testing::TestWithParam<CloseCase> {};

TEST_P(SilentSoundServerTest, TheProgramEndsSoonAfterTheCloseWithStatusZero)
{
    if (std::getenv(childVariable) != nullptr) {
        Player player(GetParam().path);
        const int status = runProgram(test::gameDir());
        // Reached only when no thread had to be let go, which the parent tells as a failure.
        EXPECT_EQ(status, 0);
        return;
    }

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SilentSoundServer server(folder.filePath("pulse.sock"));
    ASSERT_TRUE(server.listening());
    ASSERT_TRUE(QDir(folder.path()).mkpath("home"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QString::fromUtf8(GetParam().name));
    environment.insert("PULSE_SERVER", "unix:" + folder.filePath("pulse.sock"));
    environment.insert("HOME", folder.filePath("home"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"})
        environment.remove(QString::fromLatin1(name));
    QProcess child;
    test::startThisTestInChild(child, environment);

    // From the close request on, read the time it takes the process to end.
    QByteArray output;
    QElapsedTimer sinceClose;
    QElapsedTimer started;
    started.start();
    while (child.state() != QProcess::NotRunning && started.elapsed() < 180'000) {
        child.waitForReadyRead(50);
        output += child.readAll();
        if (!sinceClose.isValid() && output.contains(closingLine))
            sinceClose.start();
    }
    const bool ended = child.state() == QProcess::NotRunning || child.waitForFinished(0);
    const qint64 closeTook = sinceClose.isValid() ? sinceClose.elapsed() : -1;
    if (!ended)
        child.kill();
    child.waitForFinished();
    output += child.readAll();
    const std::string text = output.toStdString();

    ASSERT_TRUE(ended) << "the program never ends\n" << text;
    ASSERT_TRUE(sinceClose.isValid()) << "the screen never shows\n" << text;
    EXPECT_GT(server.connections(), 0) << "the sound server was never asked";
    EXPECT_NE(text.find("it is left running"), std::string::npos)
        << "the audio players' thread never waited for the server\n"
        << text;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << text;
    EXPECT_EQ(child.exitCode(), 0) << text;
    EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
    // The window goes once the release has waited its limit for the audio (2 s), and the end waits
    // for nothing more: about 2 s in all, under 4 s as a player must see it. The bound leaves room
    // for a busy machine; the end's own wait is held to its limit by the stuck backend's table.
    EXPECT_LT(closeTook, 6000) << text;
    std::printf("The process ended %lld ms after the close request\n",
                static_cast<long long>(closeTook));
}

const CloseCase closeCases[] = {
    {"Title", {"makerLogo", "menuButton0"}},
    {"Calendar",
     {"makerLogo", "menuButton0", "genderFemale", "newGameStartButton", "modTile_heroine_kotori",
      "characterSelectionStartButton", "calendarCloseButton"}},
};

INSTANTIATE_TEST_SUITE_P(Closes, SilentSoundServerTest, testing::ValuesIn(closeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmoria
