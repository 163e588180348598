/*
 * Drives the service's music channel against a recording fake audio plug-in in virtual time, so
 * that the order, the values and the exact milliseconds of the player calls can all be compared. A
 * test either runs a request to its end or starts it and moves the clock by hand, then reads the
 * calls recorded for the music player. Clearing the recording separates the set-up from the part
 * under test, and times are measured from a value of now() taken there. Tests that need an
 * untouched service build another over the same fakes, and its music player has the same id.
 */
#include "helpers/qt_printing.h"
#include "services/audio_test_fixture.h"

namespace velmoria {
namespace {

using test::AudioCall;

const QString bgm = QStringLiteral("bgm_player");
const QString voice = QStringLiteral("voice_player");
const QString trackA = QStringLiteral("assets/bgm/a.mp3");
const QString trackB = QStringLiteral("assets/bgm/b.mp3");
const QString trackC = QStringLiteral("assets/bgm/c.mp3");

class AudioBgmTest : public test::AudioServiceTest {
protected:
    // Leaves out the fade-in only: a track that is already playing still gets its default
    // fade-out. The call also takes virtual time, for the settling of new players and the 100 ms
    // after the start, so callers take their time base after it.
    void playUnfaded(AudioService& target, const QString& track)
    {
        run(target.playBgm(track, {.fadeIn = 0.0}));
    }

    QList<AudioCall> bgmCalls(const QString& method) const { return audio.callsOf(bgm, method); }

    // Lists the sources in the order they were asked for, failed attempts included. The path
    // "assets/bgm/a.mp3" shows up here as "play(asset:bgm/a.mp3)".
    QStringList bgmPlays() const
    {
        QStringList plays;
        for (const AudioCall& call : bgmCalls("play"))
            plays.append(call.text());
        return plays;
    }
};

TEST_F(AudioBgmTest, FirstTrackStartsSilentAndFadesInAfterTheFixedWaits)
{
    run(service.playBgm(trackA, {.fadeIn = 0.3}));

    const QStringList start{"create", "setVolume(0)", "setReleaseMode(loop)",
                            "play(asset:bgm/a.mp3)", "getState"};
    EXPECT_EQ(bgmTrace().mid(0, start.size()), start);
    EXPECT_EQ(bgmCalls("play").first().at.count(), 50) << "after the players have settled";

    // 21 steps of 15 ms from 100 ms after the start; the last step waits too.
    const QList<AudioCall> fade = bgmCalls("setVolume").mid(1);
    // The first volume call, the silent start, was cut off above. A fade of 0.3 s has 20 intervals
    // of 15 ms and sets the volume at both ends, which makes 21 calls.
    ASSERT_EQ(fade.size(), 21);
    for (int i = 0; i <= 20; ++i) {
        EXPECT_DOUBLE_EQ(fade[i].volume(), i / 20.0) << i;
        EXPECT_EQ(fade[i].at.count(), 150 + 15 * i) << i;
    }
    // The last step is set at 150 + 15 * 20 = 450 ms and is followed by one more wait of 15 ms.
    EXPECT_EQ(now(), 465);
    EXPECT_EQ(service.currentBgmPath(), trackA);
    EXPECT_EQ(audio.state(bgm), "playing");
}

TEST_F(AudioBgmTest, PlayersMadeAheadSettleWhileTheirOwnerGoesOn)
{
    // Made without waiting; the first track waits only for what is left of the settle.
    const struct {
        // Asked at once, the track waits the full 50 ms; asked after 30 ms, the remaining 20;
        // asked after 200 ms, nothing, so it plays at 200.
        int askedAfterMs;
        int playsAtMs;
    } cases[] = {{0, 50}, {30, 50}, {200, 200}};
    for (const auto& example : cases) {
        SCOPED_TRACE(example.askedAfterMs);
        audio.clearCalls();
        AudioService ahead(scheduler, content);
        // The clock runs on from one case to the next, so each case measures from its own
        // creation.
        const qint64 made = now();
        run(ahead.createPlayers());
        EXPECT_EQ(now(), made);
        EXPECT_EQ(audio.callsOf(bgm, "create").size(), 1);
        EXPECT_EQ(audio.callsOf(voice, "create").size(), 1);
        scheduler.advance(std::chrono::milliseconds(example.askedAfterMs));

        playUnfaded(ahead, trackA);
        ASSERT_EQ(bgmCalls("play").size(), 1);
        EXPECT_EQ(bgmCalls("play").first().at.count() - made, example.playsAtMs);
        EXPECT_EQ(audio.callsOf(bgm, "create").size(), 1) << "made once";
        // Releases this round's players before the next service creates some under the same ids.
        run(ahead.dispose());
    }
}

TEST_F(AudioBgmTest, ChangeFadesOutPausesAndStartsTheNextTrackAudibly)
{
    playUnfaded(service, trackA);
    audio.clearCalls();
    const qint64 begin = now();

    run(service.playBgm(trackB, {.fadeIn = 0.0}));

    // 21 steps of 25 ms down to silence, the stop, 150 ms, then the new track at full volume.
    const QList<AudioCall> calls = audio.calls();
    // Counts the calls on all players: 21 volume steps, the stop and the three calls that start
    // the new track. An unfaded start asks for no state, unlike a faded one.
    ASSERT_EQ(calls.size(), 25) << audio.trace().join('\n').toStdString();
    for (int k = 0; k <= 20; ++k) {
        EXPECT_DOUBLE_EQ(calls[k].volume(), (20 - k) / 20.0) << k;
        EXPECT_EQ(calls[k].at.count() - begin, 25 * k) << k;
    }
    EXPECT_EQ(calls[21].text(), "stop");
    EXPECT_EQ(calls[21].at.count() - begin, 525);
    EXPECT_EQ(calls[22].text(), "setVolume(1)");
    EXPECT_EQ(calls[23].text(), "setReleaseMode(loop)");
    EXPECT_EQ(calls[24].text(), "play(asset:bgm/b.mp3)");
    // The fade-out ends at 21 * 25 = 525 ms, and the pause of 150 ms after the stop brings the
    // start to 675.
    EXPECT_EQ(calls[24].at.count() - begin, 675);
    EXPECT_EQ(now() - begin, 775) << "100 ms after the start";
    EXPECT_EQ(audio.volume(bgm), 1.0);
}

// A faded stop leaves the player itself at volume 0. An unfaded start has no steps that would
// raise it again, so it must set the volume outright or the track would be silent.
TEST_F(AudioBgmTest, UnfadedStartAfterAFadedStopPlaysAtTheChannelVolume)
{
    service.setBgmVolume(0.8);
    run(service.playBgm(trackA));
    run(service.stopBgm());
    EXPECT_EQ(audio.volume(bgm), 0.0);
    const qint64 stopped = now();

    run(service.playBgm(trackB, {.fadeIn = 0.0}));

    // The starting time is inclusive. The last silent step of the fade-out comes before the stop
    // has finished, so it is not among these values.
    const QList<double> volumes = volumesOf(bgm, stopped);
    // Without this check an empty list would pass the loop below unnoticed.
    ASSERT_FALSE(volumes.isEmpty());
    for (double volume : volumes)
        EXPECT_DOUBLE_EQ(volume, 0.8);
    EXPECT_EQ(service.bgmTemporaryVolume(), 1.0);
}

// There is one waiting place, not a queue: C overwrites B, which is dropped without a sound, while
// A runs through its whole start first.
TEST_F(AudioBgmTest, RequestsDuringAChangeWaitAndOnlyTheLatestRuns)
{
    const auto first = start(service.playBgm(trackA));
    const auto second = start(service.playBgm(trackB));
    const auto third = start(service.playBgm(trackC, {.volume = 0.5, .fadeIn = 0.0}));
    EXPECT_FALSE(first->done);
    EXPECT_TRUE(second->done) << "a waiting request returns at once";
    EXPECT_TRUE(third->done);

    // The outcome of C is already done although its track has not started, so waiting for it would
    // prove nothing. Running out every timer covers the work that is left.
    while (scheduler.advanceToNextTimer()) {
    }

    EXPECT_EQ(bgmPlays(), (QStringList{"play(asset:bgm/a.mp3)", "play(asset:bgm/c.mp3)"}));
    EXPECT_GE(bgmCalls("stop").first().at.count(), 465) << "C waits until A's fade-in is over";
    EXPECT_EQ(service.currentBgmPath(), trackC);
    EXPECT_EQ(audio.volume(bgm), 0.5) << "with the arguments C was given";
}

TEST_F(AudioBgmTest, ARequestDuringTheFadeOutPlaysInPlaceOfTheTrackThatWasToFollow)
{
    playUnfaded(service, trackA);
    audio.clearCalls();
    const auto toB = start(service.playBgm(trackB));
    // The fade-out and its last wait take 525 ms, so 200 ms lands well inside it.
    scheduler.advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(bgmCalls("stop").isEmpty()) << "A still fades out";
    const auto toC = start(service.playBgm(trackC, {.fadeIn = 0.0}));

    while (scheduler.advanceToNextTimer()) {
    }

    EXPECT_TRUE(toB->done);
    EXPECT_TRUE(toC->done);
    EXPECT_EQ(bgmPlays(), QStringList{"play(asset:bgm/c.mp3)"});
    // C takes over the change that B began. A second stop would mean that B had started, or that A
    // was faded out twice.
    EXPECT_EQ(bgmCalls("stop").size(), 1);
    EXPECT_EQ(service.currentBgmPath(), trackC);
    EXPECT_EQ(audio.volume(bgm), 1.0);
}

// Asking for the track that is playing just applies the new volume, without a stop or a fade. A
// paused track is different: the same request starts it from the beginning.
TEST_F(AudioBgmTest, SameTrackGoesOnUnlessPaused)
{
    playUnfaded(service, trackA);
    audio.clearCalls();

    run(service.playBgm(trackA, {.volume = 0.4}));
    EXPECT_EQ(bgmTrace(), QStringList{"setVolume(0.4)"}) << "not restarted";

    run(service.pauseBgm());
    audio.clearCalls();
    const qint64 begin = now();
    run(service.playBgm(trackA, {.fadeIn = 0.0, .fadeOut = 0.0}));
    EXPECT_EQ(bgmTrace(), (QStringList{"stop", "setVolume(0.4)", "setReleaseMode(loop)",
                                       "play(asset:bgm/a.mp3)"}))
        << "restarted, keeping the factor its volume set";
    // With no fade-out, what remains between the stop and the start is the fixed pause of 150 ms.
    EXPECT_EQ(bgmCalls("play").first().at.count() - begin, 150);
    EXPECT_FALSE(service.isBgmPaused());
}

TEST_F(AudioBgmTest, IdWithoutPathLeavesTheMusicAlone)
{
    playUnfaded(service, trackA);
    audio.clearCalls();
    // A bare file name is ignored before anything is touched, so the running track is not even
    // faded out.
    run(service.playBgm("title.mp3"));
    EXPECT_TRUE(audio.calls().isEmpty());
    EXPECT_EQ(service.currentBgmPath(), trackA);
}

TEST_F(AudioBgmTest, UnplayableTrackRestoresThePreviousOne)
{
    playUnfaded(service, trackA);
    // This failure is tied to the source, so the previous track can still be played on the same
    // player.
    audio.failSource("asset:bgm/missing.mp3", "file not found");
    audio.clearCalls();

    run(service.playBgm("assets/bgm/missing.mp3", {.fadeIn = 0.0, .fadeOut = 0.0}));

    // The first four calls are the failed change, the last three the way back to the old track.
    // The text "file not found" does not count as a dead player, so no new player is created in
    // between.
    EXPECT_EQ(bgmTrace(), (QStringList{"stop", "setVolume(1)", "setReleaseMode(loop)",
                                       "play(asset:bgm/missing.mp3)", "setReleaseMode(loop)",
                                       "play(asset:bgm/a.mp3)", "setVolume(1)"}));
    EXPECT_EQ(service.currentBgmPath(), trackA);
    EXPECT_EQ(audio.state(bgm), "playing");
}

// Here the change meets the dead player while it is getting rid of the old track, before the new
// one is started. The recovery must carry on with B; going back to A would lose the request.
TEST_F(AudioBgmTest, PlayerReleasedWhileStoppingPlaysTheRequestedTrackOnANewOne)
{
    playUnfaded(service, trackA);
    audio.releasePlayer(bgm);
    audio.clearCalls();

    run(service.playBgm(trackB, {.fadeIn = 0.0}));

    EXPECT_EQ(bgmPlays(), QStringList{"play(asset:bgm/b.mp3)"}) << "not the previous track";
    EXPECT_EQ(audio.state(bgm), "playing");
    EXPECT_EQ(audio.volume(bgm), 1.0);
    EXPECT_EQ(service.currentBgmPath(), trackB);
    // This list still includes the creation from before the recording was cleared, so one entry
    // means the voice player was not made again.
    EXPECT_EQ(audio.createdPlayers().count(voice), 1) << "the voice player is left alone";
}

// The service tells a dead player from a track that cannot be played by the text of the error. The
// first three texts lead to a new player and a second attempt, the last one to neither.
TEST_F(AudioBgmTest, DeadPlayerTextsWhenStartingRecreateThePlayerAndPlayAgain)
{
    const std::pair<const char*, bool> cases[] = {
        {"MediaPlayer Shutdown", true},
        {"Player has been disposed", true},
        {"プレーヤーが無効です", true},
        {"file not found", false},
    };
    for (const auto& [message, recreated] : cases) {
        SCOPED_TRACE(message);
        AudioService fresh(scheduler, content);
        audio.clearCalls();
        // Fails a single play on the music player, so the second attempt can succeed.
        audio.failNext("play", message, bgm);

        playUnfaded(fresh, trackA);

        if (recreated) {
            // The second half is the recovery: a new player starts without the release mode and
            // volume given to the old one, so both are set again before the play.
            EXPECT_EQ(bgmTrace(),
                      (QStringList{"create", "setVolume(1)", "setReleaseMode(loop)",
                                   "play(asset:bgm/a.mp3)", "create", "setReleaseMode(loop)",
                                   "setVolume(1)", "play(asset:bgm/a.mp3)"}));
            EXPECT_EQ(fresh.currentBgmPath(), trackA);
        } else {
            EXPECT_EQ(bgmCalls("create").size(), 1);
            EXPECT_EQ(fresh.currentBgmPath(), std::nullopt);
        }
        EXPECT_EQ(audio.trace(voice), QStringList{"create"});
    }
}

// If the service still held the path after losing its player, the next request for that track
// would count as the same track going on and would just set the volume, leaving silence. Each
// operation here must notice the loss and clear the path.
TEST_F(AudioBgmTest, ReleasedPlayerForgetsItsTrackSoThatTheTrackCanPlayAgain)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<>(AudioService&)> operation;
    };
    const Case cases[] = {
        {"pause", [](AudioService& s) { return s.pauseBgm(); }},
        {"stop", [](AudioService& s) { return s.stopBgm(0.0); }},
        {"fade factor", [](AudioService& s) { return s.setBgmTemporaryVolume(0.5); }},
        {"channel volume",
         [](AudioService& s) -> QCoro::Task<> {
             // The setter is no task, so it is wrapped in a coroutine to fit the common signature.
             s.setBgmVolume(0.5);
             co_return;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioService fresh(scheduler, content);
        playUnfaded(fresh, trackA);
        audio.releasePlayer(bgm);

        run(c.operation(fresh));
        // The channel volume is applied without being awaited, so the end of the operation does
        // not mean that the player has been reached. The flush lets that happen.
        scheduler.flush();
        EXPECT_EQ(fresh.currentBgmPath(), std::nullopt);

        audio.clearCalls();
        playUnfaded(fresh, trackA);
        EXPECT_EQ(bgmPlays(), QStringList{"play(asset:bgm/a.mp3)"});
        EXPECT_EQ(audio.state(bgm), "playing");
    }
}

TEST_F(AudioBgmTest, StopWithoutTrackDoesNothing)
{
    // With the players in place, the silence below comes from the missing track and not from
    // missing players.
    run(service.initialize());
    audio.clearCalls();
    const qint64 begin = now();
    run(service.stopBgm(0.5));
    EXPECT_TRUE(audio.calls().isEmpty());
    EXPECT_EQ(now(), begin);
}

TEST_F(AudioBgmTest, PauseAndResumeTheCurrentTrack)
{
    // Before any player exists, a pause just has to complete without an exception.
    run(service.pauseBgm());
    run(service.initialize());
    audio.clearCalls();
    run(service.pauseBgm());
    EXPECT_TRUE(audio.calls().isEmpty()) << "no track";

    playUnfaded(service, trackA);
    audio.clearCalls();
    // Resuming a track that is not paused makes no call, which is why the trace below begins with
    // the pause.
    run(service.resumeBgm());
    run(service.pauseBgm());
    EXPECT_TRUE(service.isBgmPaused());
    run(service.resumeBgm());
    EXPECT_FALSE(service.isBgmPaused());
    EXPECT_EQ(bgmTrace(), (QStringList{"pause", "resume"}));
}

TEST_F(AudioBgmTest, FadeInWaitsForPlaybackToBeginAtMostFiveSeconds)
{
    const std::pair<std::optional<std::chrono::milliseconds>, qint64> cases[] = {
        {std::chrono::milliseconds(200), 200},
        {std::nullopt, 5000},
    };
    for (const auto& [delay, wait] : cases) {
        SCOPED_TRACE(wait);
        AudioService fresh(scheduler, content);
        audio.setBufferingDelay(delay);
        audio.clearCalls();

        run(fresh.playBgm(trackA, {.fadeIn = 0.3}));

        const qint64 played = bgmCalls("play").first().at.count();
        const QList<AudioCall> volumes = bgmCalls("setVolume");
        // One silent start and 21 fade steps. The step at index 1 is the first of the fade, 100 ms
        // after the wait ends: at 300 ms or 5100 ms after the play.
        ASSERT_EQ(volumes.size(), 22);
        EXPECT_EQ(volumes[1].at.count() - played, wait + 100);
    }
}

TEST_F(AudioBgmTest, VolumesAreClampedAndCombined)
{
    const std::pair<double, double> cases[] = {{1.5, 1.0}, {-1.0, 0.0}, {0.25, 0.25}};
    for (const auto& [given, stored] : cases) {
        service.setBgmVolume(given);
        EXPECT_EQ(service.bgmVolume(), stored) << given;
    }

    service.setBgmVolume(0.5);
    run(service.playBgm(trackA, {.volume = 0.6, .fadeIn = 0.0}));
    // The channel volume and the track's factor multiply: 0.5 * 0.6 = 0.3. Raising the channel to
    // 1.0 below leaves the factor in place and gives 0.6.
    EXPECT_DOUBLE_EQ(*audio.volume(bgm), 0.3);

    service.setBgmVolume(1.0);
    scheduler.flush();
    EXPECT_DOUBLE_EQ(*audio.volume(bgm), 0.6) << "applied without waiting";
    // Replaces the factor of 0.6 and is clamped to 1.0, so the player gets 1.0 * 1.0.
    run(service.setBgmTemporaryVolume(2.0));
    EXPECT_DOUBLE_EQ(*audio.volume(bgm), 1.0);
}

TEST_F(AudioBgmTest, LocationMusicFollowsTheSeason)
{
    content.locationMusic.insert("park/summer", "assets/bgm/park_summer.mp3");

    run(service.playLocationBgm("park", Season::winter, 0.0));
    run(service.playLocationBgm("nowhere", Season::summer, 0.0));
    // The lookup now throws. run passes a task's exception on, so this also shows that the service
    // keeps the error to itself and plays nothing.
    content.ready = false;
    run(service.playLocationBgm("park", Season::summer, 0.0));
    EXPECT_TRUE(bgmPlays().isEmpty());

    content.ready = true;
    run(service.playLocationBgm("park", Season::summer, 0.0));
    EXPECT_EQ(bgmPlays(), QStringList{"play(asset:bgm/park_summer.mp3)"});
}

TEST_F(AudioBgmTest, InitializeReportsACreationFailureThatPlayingSwallows)
{
    // Two failures are set up: initialize uses the first and the faded playBgm the second. The
    // last request then finds creation working, which shows that a failed attempt does not block
    // later ones.
    audio.failNext("create", "no audio device", bgm, 2);
    EXPECT_THROW(run(service.initialize()), PlatformException);
    EXPECT_FALSE(service.isInitialized());

    run(service.playBgm(trackA));
    EXPECT_TRUE(bgmPlays().isEmpty());

    playUnfaded(service, trackA);
    EXPECT_EQ(bgmPlays(), QStringList{"play(asset:bgm/a.mp3)"});
}

TEST_F(AudioBgmTest, DisposeReleasesEveryPlayerEvenWhenOneReleaseFails)
{
    playUnfaded(service, trackA);
    run(service.playVoice("assets/voice/a.ogg", std::nullopt, 0.0, 0.0));
    run(service.playSe("door"));
    // Both steps of releasing the music player fail, and the other players must be released
    // regardless. The music player itself is therefore not checked below.
    audio.failNext("stop", "stop failed", bgm);
    audio.failNext("dispose", "dispose failed", bgm);

    run(service.dispose());

    EXPECT_FALSE(audio.isLive(voice));
    for (const QString& id : audio.createdPlayers()) {
        if (id.startsWith("se_player_")) {
            EXPECT_FALSE(audio.isLive(id)) << id.toStdString();
        }
    }
    EXPECT_FALSE(service.isInitialized());

    audio.clearCalls();
    run(service.playBgm(trackB));
    run(service.playSe("door"));
    run(service.playVoice("assets/voice/b.ogg", std::nullopt, 0.0, 0.0));
    EXPECT_TRUE(audio.calls().isEmpty()) << "a disposed service starts nothing";
}

} // namespace
} // namespace velmoria
