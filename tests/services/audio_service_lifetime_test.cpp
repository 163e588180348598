#include "helpers/qt_printing.h"
#include "services/audio_test_fixture.h"

#include <memory>

namespace velmoria {
namespace {

using namespace std::chrono_literals;

const QString trackA = QStringLiteral("assets/bgm/a.mp3");
const QString trackB = QStringLiteral("assets/bgm/b.mp3");

class AudioLifetimeTest : public test::AudioServiceTest {};

// The composition root destroys the service as soon as its dispose has returned. Unlike the
// fixture's own service, this one dies before the virtual clock runs out what was under way.
TEST_F(AudioLifetimeTest, ServiceDestroyedRightAfterDisposeLeavesNothingBehind)
{
    struct Case {
        const char* name;
        // Unset: playback begins only when the test says so.
        std::optional<std::chrono::milliseconds> buffering;
        std::function<QCoro::Task<>(AudioService&)> operation;
        // How far the operation gets before the close.
        std::chrono::milliseconds closeAfter;
    };
    const Case cases[] = {
        {"music fading in for longer than the dispose's fade-out", 0ms,
         [](AudioService& s) { return s.playBgm(trackA, {.fadeIn = 3.0}); }, 400ms},
        {"music waiting for playback to begin", std::nullopt,
         [](AudioService& s) { return s.playBgm(trackA, {.fadeIn = 0.3}); }, 1000ms},
        {"music change fading the old track out", 0ms,
         [](AudioService& s) -> QCoro::Task<> {
             const BgmPlayOptions unfaded{.fadeIn = 0.0};
             co_await s.playBgm(trackA, unfaded);
             const BgmPlayOptions slow{.fadeIn = 3.0, .fadeOut = 3.0};
             co_await s.playBgm(trackB, slow);
         },
         1000ms},
        {"effect fading in", 0ms, [](AudioService& s) { return s.playSe("door", {.fadeIn = 3.0}); },
         400ms},
        {"voice line fading in", 0ms,
         [](AudioService& s) { return s.playVoice("assets/voice/a.ogg", std::nullopt, 3.0, 0.0); },
         400ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio.setBufferingDelay(c.buffering);
        audio.clearCalls();
        auto doomed = std::make_unique<AudioService>(scheduler, content);
        const auto operation = test::watchTask(c.operation(*doomed));
        scheduler.advance(c.closeAfter);
        ASSERT_FALSE(operation->done);

        run(doomed->dispose());
        doomed.reset();
        const QStringList atRelease = audio.trace();
        while (scheduler.advanceToNextTimer()) {
        }

        EXPECT_TRUE(operation->done);
        EXPECT_EQ(audio.trace(), atRelease) << "no call on a player after the release";
        for (const QString& id : audio.createdPlayers())
            EXPECT_FALSE(audio.isLive(id)) << id.toStdString();
    }
}

// A close while the platform is still creating a player: the dispose waits for the operation,
// so that the player it gets is released rather than left behind, and plays nothing.
TEST_F(AudioLifetimeTest, DisposeDuringAPlayersCreationReleasesThatPlayer)
{
    struct Case {
        const char* name;
        // Whether the music and voice players exist before, so that the effect's own is the
        // one being created.
        bool initialized;
        std::function<QCoro::Task<>(AudioService&)> operation;
    };
    const Case cases[] = {
        {"music", false, [](AudioService& s) { return s.playBgm(trackA, {.fadeIn = 0.0}); }},
        {"voice line", false,
         [](AudioService& s) { return s.playVoice("assets/voice/a.ogg", std::nullopt, 0.0, 0.0); }},
        {"effect before the first players", false,
         [](AudioService& s) { return s.playSe("door"); }},
        {"effect", true, [](AudioService& s) { return s.playSe("door"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doomed = std::make_unique<AudioService>(scheduler, content);
        if (c.initialized)
            run(doomed->initialize());
        audio.clearCalls();
        // The creation is asked for; the platform has not answered yet.
        const auto operation = test::watchTask(c.operation(*doomed));
        const auto disposal = test::watchTask(doomed->dispose());
        while (!disposal->done && scheduler.advanceToNextTimer()) {
        }
        ASSERT_TRUE(disposal->done);
        doomed.reset();
        while (scheduler.advanceToNextTimer()) {
        }

        EXPECT_TRUE(operation->done);
        for (const QString& id : audio.createdPlayers()) {
            EXPECT_FALSE(audio.isLive(id)) << id.toStdString();
            EXPECT_TRUE(audio.callsOf(id, "play").isEmpty()) << id.toStdString();
        }
    }
}

} // namespace
} // namespace velmoria
