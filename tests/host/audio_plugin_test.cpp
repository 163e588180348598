#include "helpers/channel_calls.h"
#include "helpers/child_process.h"
#include "host/audio/audio_plugin.h"

#include "helpers/qt_printing.h"
#include "helpers/warning_log.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <future>
#include <limits>
#include <memory>
#include <optional>

namespace velmoria {
namespace {

using test::EventRecorder;

const QString audioChannel = QStringLiteral("velmoria/audio");

// A silent mono 16-bit PCM WAV file of the given length.
void writeWav(const QString& path, int milliseconds)
{
    constexpr quint32 rate = 8000;
    const QByteArray samples(int(rate * milliseconds / 1000) * 2, '\0');
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    file.write("RIFF");
    out << quint32(36 + samples.size());
    file.write("WAVEfmt ");
    out << quint32(16) << quint16(1) << quint16(1) << rate << rate * 2 << quint16(2) << quint16(16);
    file.write("data");
    out << quint32(samples.size());
    file.write(samples);
}

// A messenger of its own, with an asset folder and sound files in a temporary folder, and the
// calls and events of the audio channel on it. No test needs a sound device: without one the
// media player runs all the same.
class AudioChannelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath("assets/se"));
        writeWav(shortSound, 150);
        writeWav(longSound, 5000);
        writeWav(folder.filePath("assets/se/click.wav"), 100);
    }

    QVariant audio(const QString& method, QVariantMap arguments = {},
                   const QString& playerId = QStringLiteral("p"))
    {
        arguments.insert(QStringLiteral("playerId"), playerId);
        return test::call(messenger, audioChannel, method, arguments);
    }

    std::optional<PlatformException> audioError(const QString& method, QVariantMap arguments = {},
                                                const QString& playerId = QStringLiteral("p"))
    {
        arguments.insert(QStringLiteral("playerId"), playerId);
        return test::callError(messenger, audioChannel, method, arguments);
    }

    QString state(const QString& playerId = QStringLiteral("p"))
    {
        return audio(QStringLiteral("getState"), {}, playerId).toString();
    }

    // The events of one player without its id, as "stateChanged:playing", "completed"...
    QStringList eventsOf(const QString& playerId = QStringLiteral("p")) const
    {
        QStringList names;
        for (const QVariantMap& event : events.events()) {
            if (event.value("playerId") != playerId)
                continue;
            QString name = event.value("event").toString();
            if (event.contains("state"))
                name += ":" + event.value("state").toString();
            names << name;
        }
        return names;
    }

    bool waitForCompletion(const QString& playerId = QStringLiteral("p"))
    {
        return events.waitFor({{"playerId", playerId}, {"event", "completed"}});
    }

    QTemporaryDir folder;
    const QString shortSound = folder.filePath("short.wav");
    const QString longSound = folder.filePath("long.wav");
    Messenger messenger;
    EventRecorder events{messenger, QStringLiteral("velmoria/audio/events")};
};

// The plug-in as the program makes it.
class AudioPluginTest : public AudioChannelTest {
protected:
    AudioPlugin plugin{messenger, folder.filePath("assets/")};
};

TEST_F(AudioPluginTest, PlaysASoundOnceToItsEndReportingEachState)
{
    audio("create");
    EXPECT_EQ(state(), "stopped");
    audio("setVolume", {{"volume", 0.5}});

    EXPECT_FALSE(audio("play", {{"file", shortSound}}).isValid());
    EXPECT_EQ(state(), "playing");
    ASSERT_TRUE(waitForCompletion());

    EXPECT_EQ(state(), "completed");
    EXPECT_EQ(eventsOf(),
              (QStringList{"stateChanged:playing", "stateChanged:completed", "completed"}));
}

TEST_F(AudioPluginTest, ReleaseModeDecidesWhatTheEndOfTheSourceDoes)
{
    struct Case {
        const char* mode; // null: none set
        bool completes;
    };
    const Case cases[] = {{nullptr, true}, {"stop", true}, {"release", true}, {"loop", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "no mode");
        const QString id = QString("player-%1").arg(c.mode ? c.mode : "none");
        audio("create", {}, id);
        if (c.mode)
            audio("setReleaseMode", {{"mode", c.mode}}, id);
        audio("play", {{"file", shortSound}}, id);

        if (!c.completes) {
            test::runEventsFor(450); // three times the sound's length
            EXPECT_EQ(state(id), "playing");
            EXPECT_EQ(eventsOf(id), (QStringList{"stateChanged:playing"}));
            audio("stop", {}, id);
            EXPECT_EQ(state(id), "stopped");
            continue;
        }
        ASSERT_TRUE(waitForCompletion(id));
        EXPECT_EQ(state(id), "completed");
        // A released source is loaded again; the id stays usable until it is disposed.
        audio("resume", {}, id);
        EXPECT_EQ(state(id), "playing");
        ASSERT_TRUE(test::waitUntil([&] {
            return events.count({{"playerId", id}, {"event", "completed"}}) == 2;
        }));
        EXPECT_EQ(state(id), "completed");
    }
}

TEST_F(AudioPluginTest, PauseResumeAndStopMoveTheStateOneStepEach)
{
    audio("create");
    audio("play", {{"file", longSound}});
    audio("pause");
    EXPECT_EQ(state(), "paused");
    audio("pause");
    audio("resume");
    EXPECT_EQ(state(), "playing");
    audio("seek", {{"positionMs", 1000}});
    EXPECT_EQ(state(), "playing");
    audio("stop");
    EXPECT_EQ(state(), "stopped");
    audio("pause"); // nothing is playing: nothing to pause
    EXPECT_EQ(state(), "stopped");
    test::drainEvents();

    EXPECT_EQ(eventsOf(), (QStringList{"stateChanged:playing", "stateChanged:paused",
                                       "stateChanged:playing", "stateChanged:stopped"}));
}

TEST_F(AudioPluginTest, ASeekRightAfterPlayIsKeptWhileTheSourceLoads)
{
    audio("create");
    QElapsedTimer clock;
    clock.start();
    audio("play", {{"file", longSound}});
    audio("seek", {{"positionMs", 4900}});

    // From 4.9 s on, the five-second sound ends long before it could have played through.
    ASSERT_TRUE(waitForCompletion());
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST_F(AudioPluginTest, PlaysAnAssetByItsPathInsideTheAssetFolder)
{
    audio("create");
    audio("play", {{"asset", "se/click.wav"}});
    EXPECT_EQ(state(), "playing");
    EXPECT_TRUE(waitForCompletion());
}

TEST_F(AudioPluginTest, ACallOnAPlayerThatIsNotThereAnswersDisposed)
{
    const QList<std::pair<QString, QVariantMap>> calls = {
        {"setReleaseMode", {{"mode", "loop"}}},
        {"setVolume", {{"volume", 1.0}}},
        {"play", {{"file", shortSound}}},
        {"pause", {}},
        {"resume", {}},
        {"stop", {}},
        {"seek", {{"positionMs", 0}}},
        {"dispose", {}},
        {"getState", {}},
    };
    audio("create", {}, "disposed-while-playing");
    audio("play", {{"file", longSound}}, "disposed-while-playing");
    audio("dispose", {}, "disposed-while-playing");

    for (const QString id : {"never-created", "disposed-while-playing"}) {
        for (const auto& [method, arguments] : calls) {
            SCOPED_TRACE((id + " " + method).toStdString());
            const auto error = audioError(method, arguments, id);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), "disposed");
            EXPECT_EQ(error->message(), "disposed");
        }
    }
    // A disposed id can be created anew.
    audio("create", {}, "disposed-while-playing");
    EXPECT_EQ(state("disposed-while-playing"), "stopped");
}

TEST_F(AudioPluginTest, CreateOnALiveIdReplacesItsPlayer)
{
    audio("create");
    audio("play", {{"file", longSound}});
    audio("create");

    EXPECT_EQ(state(), "stopped");
    audio("play", {{"file", shortSound}});
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(state(), "completed");
}

TEST_F(AudioPluginTest, BadCallsFailWithTheirCodeAndChangeNothing)
{
    struct Case {
        const char* method;
        QVariantMap arguments;
        const char* code;
    };
    const Case cases[] = {
        {"play", {}, "invalid_argument"},
        {"play", {{"file", shortSound}, {"asset", "se/click.wav"}}, "invalid_argument"},
        {"play", {{"file", "short.wav"}}, "invalid_argument"},
        {"play", {{"file", folder.filePath("missing.wav")}}, "not_found"},
        {"play", {{"asset", "se/missing.wav"}}, "not_found"},
        {"play", {{"file", 42}}, "invalid_argument"},
        {"setReleaseMode", {{"mode", "forever"}}, "invalid_argument"},
        {"setReleaseMode", {}, "invalid_argument"},
        {"setVolume", {{"volume", "loud"}}, "invalid_argument"},
        {"setVolume", {{"volume", std::numeric_limits<double>::quiet_NaN()}}, "invalid_argument"},
        {"seek", {}, "invalid_argument"},
        {"rewind", {}, "unimplemented"},
    };
    audio("create");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const auto error = audioError(c.method, c.arguments);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code) << error->message().toStdString();
        EXPECT_EQ(state(), "stopped");
    }
    const auto noId = test::callError(messenger, audioChannel, "create");
    ASSERT_TRUE(noId);
    EXPECT_EQ(noId->code(), "invalid_argument");
}

TEST_F(AudioPluginTest, DataThatCannotBeDecodedIsReportedOnceAsAnErrorEvent)
{
    const QString broken = folder.filePath("broken.wav");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no sound at all");
    file.close();

    audio("create");
    audio("play", {{"file", broken}});
    ASSERT_TRUE(events.waitFor({{"playerId", "p"}, {"event", "error"}}));
    test::runEventsFor(100);

    EXPECT_EQ(state(), "stopped");
    EXPECT_EQ(events.count({{"event", "error"}}), 1);
    const auto error =
        std::find_if(events.events().begin(), events.events().end(),
                     [](const QVariantMap& e) { return e.value("event") == "error"; });
    EXPECT_FALSE(error->value("message").toString().isEmpty());
    EXPECT_EQ(eventsOf().last(), "stateChanged:stopped");
}

// A sound server that does not answer: making a player waits until the test lets it go (or a
// minute has passed), as Qt Multimedia waits for such a server before it gives up.
class StalledBackendTest : public AudioChannelTest {
protected:
    ~StalledBackendTest() override { letGo(); }

    void letGo()
    {
        if (!released.exchange(true))
            gate.release();
    }

    // A call sent now, to be awaited later.
    PendingReply send(const QString& method, QVariantMap arguments = {},
                      const QString& playerId = QStringLiteral("p"))
    {
        arguments.insert(QStringLiteral("playerId"), playerId);
        return messenger.send(audioChannel, MethodCall{method, arguments});
    }

    // Before the plug-in: its thread may still be in the factory when the test ends.
    QSemaphore gate;
    std::atomic<bool> released{false};
    std::atomic<int> beingMade{0};
    AudioPlugin plugin{messenger, folder.filePath("assets/"),
                       [this](const QString& id, host::AudioPlayer::EventSink sink) {
                           ++beingMade;
                           // Once let go, every player after it passes too.
                           if (gate.tryAcquire(1, 60000))
                               gate.release();
                           --beingMade;
                           return host::AudioPlayer::make(id, std::move(sink));
                       }};
};

TEST_F(StalledBackendTest, TheUiThreadKeepsAnsweringWhileAPlayerIsBeingMade)
{
    audio("create");
    ASSERT_TRUE(test::waitUntil([&] { return beingMade == 1; }, 60000));

    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    EXPECT_TRUE(test::waitUntil([&] { return timerFired; }, 60000));
    // Other players are created, and calls on ids that are not there fail, all meanwhile.
    EXPECT_FALSE(audio("create", {}, "other").isValid());
    const auto error = audioError("getState", {}, "never-created");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), "disposed");
    EXPECT_EQ(beingMade, 1);

    letGo();
    EXPECT_EQ(state(), "stopped");
    EXPECT_EQ(state("other"), "stopped");
}

TEST_F(StalledBackendTest, APlayerWithoutItsOutputYetAnswersCallsAndReportsNothingFalse)
{
    audio("create");
    ASSERT_TRUE(test::waitUntil([&] { return beingMade == 1; }, 60000));

    // Each call answers as the protocol says without waiting for the sound server.
    EXPECT_FALSE(audio("setReleaseMode", {{"mode", "loop"}}).isValid());
    EXPECT_FALSE(audio("setVolume", {{"volume", 0.5}}).isValid());
    EXPECT_FALSE(audio("play", {{"file", longSound}}).isValid());
    EXPECT_FALSE(audio("pause").isValid());
    EXPECT_FALSE(audio("resume").isValid());
    EXPECT_FALSE(audio("seek", {{"positionMs", 1000}}).isValid());
    const auto missing = audioError("play", {{"asset", "se/missing.wav"}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code(), "not_found");
    // Its state is not guessed: the answer waits until the player can tell.
    PendingReply reply = send("getState");
    test::runEventsFor(100);
    EXPECT_FALSE(reply.await_ready());
    EXPECT_EQ(beingMade, 1);
    EXPECT_TRUE(events.events().isEmpty());

    letGo();
    ASSERT_TRUE(test::waitUntil([&] { return reply.await_ready(); }, 60000));
    EXPECT_EQ(reply.await_resume().toString(), "playing");
    // What was asked, in order, once it could be done: no error and no end of a looping sound.
    test::runEventsFor(100);
    EXPECT_EQ(eventsOf(),
              (QStringList{"stateChanged:playing", "stateChanged:paused", "stateChanged:playing"}));
    audio("stop");
    EXPECT_EQ(state(), "stopped");
}

TEST_F(StalledBackendTest, NothingOfAPlayerReplacedOrDisposedReachesTheApplication)
{
    // Both are gone before their sound server answers; what they did then is never told.
    audio("create", {}, "replaced");
    audio("create", {}, "disposed");
    ASSERT_TRUE(test::waitUntil([&] { return beingMade == 1; }, 60000));
    for (const QString id : {"replaced", "disposed"})
        audio("play", {{"file", longSound}}, id);
    audio("create", {}, "replaced");
    audio("dispose", {}, "disposed");

    letGo();
    EXPECT_EQ(state("replaced"), "stopped");
    test::runEventsFor(200);
    EXPECT_TRUE(events.events().isEmpty());
    const auto error = audioError("getState", {}, "disposed");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), "disposed");
}

// A sound system that never lets go of a player being made, as a sink that waits for ever on a
// lock would. Each case runs in a process of its own, which the stuck thread outlives until its
// exit: the plug-in's end waits for the stuck work until endLimit after it began, then lets the
// thread go and says so.
struct StuckCase {
    const char* name;
    // How long the work has been stuck when the plug-in ends.
    std::chrono::milliseconds stuckFor;
    // How long the end may then wait at most, and at least.
    std::chrono::milliseconds endAtLeast;
    std::chrono::milliseconds endAtMost;
};

void PrintTo(const StuckCase& stuckCase, std::ostream* out)
{
    *out << stuckCase.name;
}

class StuckAudioBackend : public testing::TestWithParam<StuckCase> {};

TEST_P(StuckAudioBackend, TheEndWaitsForAStuckPlayerThreadUntilTheLimitThenLetsItGo)
{
    constexpr const char* childVariable = "VELMORIA_STUCK_AUDIO_CHILD";
    const StuckCase& stuck = GetParam();
    if (std::getenv(childVariable) != nullptr) {
        Messenger messenger;
        std::atomic<bool> entered{false};
        int letGo = 0;
        auto plugin = std::make_unique<AudioPlugin>(
            messenger, QDir::tempPath(),
            [&entered](const QString&,
                       host::AudioPlayer::EventSink) -> std::unique_ptr<host::AudioPlayer> {
                entered = true;
                std::promise<void> never;
                never.get_future().wait();
                return nullptr;
            },
            [&letGo] { ++letGo; });
        QElapsedTimer sinceCreate;
        sinceCreate.start();
        test::call(messenger, audioChannel, "create", {{"playerId", "p"}});
        ASSERT_TRUE(test::waitUntil([&] { return entered.load(); }, 60000));
        ASSERT_TRUE(test::waitUntil([&] { return sinceCreate.elapsed() >= stuck.stuckFor.count(); },
                                    60000));
        test::WarningLog warnings;
        QElapsedTimer ending;
        ending.start();
        plugin.reset();
        // From the create for the full wait; a thread stuck that long already is not waited for.
        EXPECT_GE(sinceCreate.elapsed(), stuck.endAtLeast.count());
        EXPECT_LT(ending.elapsed(), stuck.endAtMost.count());
        EXPECT_EQ(letGo, 1);
        EXPECT_EQ(warnings.lines().size(), 1) << warnings.lines().join('\n').toStdString();
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    QProcess child;
    test::startThisTestInChild(child, environment);
    ASSERT_TRUE(child.waitForFinished(120000)) << "the program never ends";
    const std::string output = QString::fromUtf8(child.readAll()).toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
}

using std::chrono::milliseconds;
constexpr milliseconds endLimit = host::PlayerThread::endLimit;

// The upper bounds leave room for a busy machine.
const StuckCase stuckCases[] = {
    {"JustStuck", milliseconds(0), endLimit, endLimit + milliseconds(30000)},
    {"StuckPastTheLimit", endLimit + milliseconds(200), endLimit + milliseconds(200), endLimit},
};

INSTANTIATE_TEST_SUITE_P(Ends, StuckAudioBackend, testing::ValuesIn(stuckCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmoria
