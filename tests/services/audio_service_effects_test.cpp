/*
 * Covers the two kinds of sound beside the music: effects, which each get a player of their own
 * that is released afterwards, and voice lines, which share one lasting player. The fake plug-in
 * records the calls with their virtual times, and a test ends or breaks a playback by hand. Such
 * an event must be followed by a flush, which lets the service react before the calls are read.
 * Volumes are checked as the product of the channel volume and the sound's own factor.
 */
#include "helpers/qt_printing.h"
#include "services/audio_test_fixture.h"

namespace velmoria {
namespace {

using test::AudioCall;

const QString bgm = QStringLiteral("bgm_player");
const QString voice = QStringLiteral("voice_player");
// The fake scheduler's clock starts at this millisecond; the players settle for 50 ms.
const QString firstEffect = QStringLiteral("se_player_1743465600050");

class AudioEffectsTest : public test::AudioServiceTest {
protected:
    // Gives the ids in order of creation and keeps those of released players, so an index or
    // last() still finds an effect after it has ended.
    QStringList effectIds() const
    {
        QStringList ids;
        for (const QString& id : audio.createdPlayers())
            if (id.startsWith("se_player_"))
                ids.append(id);
        return ids;
    }

    // Keeps the order of effectIds, so comparing the two lists for equality means that every
    // effect has been released.
    QStringList released() const
    {
        QStringList ids;
        for (const QString& id : effectIds())
            if (!audio.isLive(id))
                ids.append(id);
        return ids;
    }
};

TEST_F(AudioEffectsTest, EffectPlaysOnItsOwnPlayerAndIsReleasedWhenItEnds)
{
    run(service.playSe("door"));
    run(service.playSe("bell"));
    ASSERT_EQ(effectIds().size(), 2);
    EXPECT_EQ(effectIds().first(), firstEffect);
    EXPECT_EQ(audio.trace(firstEffect), (QStringList{"create", "setReleaseMode(release)",
                                                     "setVolume(1)", "play(asset:se/door.mp3)"}));

    audio.finishPlayback(effectIds()[0]);
    audio.sendError(effectIds()[1], "decoder failed");
    scheduler.flush();

    // The first four calls belong to the start, so the rest is what the end of playback caused.
    EXPECT_EQ(audio.trace(firstEffect).mid(4), (QStringList{"stop", "dispose"}));
    EXPECT_EQ(released(), effectIds()) << "completion and error alike";
}

TEST_F(AudioEffectsTest, EffectVolumeScalesTheChannelVolumeUntilTheChannelChanges)
{
    service.setSeVolume(0.8);
    run(service.playSe("door", {.volume = 0.5}));
    run(service.playSe("bell"));
    // 0.8 * 0.5 = 0.4 for the first effect; the second has no factor of its own and gets the plain
    // 0.8.
    EXPECT_DOUBLE_EQ(*audio.volume(effectIds()[0]), 0.4);
    EXPECT_DOUBLE_EQ(*audio.volume(effectIds()[1]), 0.8);

    // A change of the channel sets each running effect to the new value itself. The first one's
    // factor is dropped, so it gets 0.6 and not 0.3.
    service.setSeVolume(0.6);
    scheduler.flush();
    for (const QString& id : effectIds())
        EXPECT_DOUBLE_EQ(*audio.volume(id), 0.6) << id.toStdString();
}

TEST_F(AudioEffectsTest, EffectWithAnEndTimeIsStoppedAndReleasedThere)
{
    run(service.playSe("door", {.startMs = 500, .endMs = 2000}));
    const QString id = effectIds().last();
    // The end is counted from the seek: 2000 - 500 leaves 1500 ms of sound. The two advances below
    // check the last millisecond before it and the moment itself.
    const qint64 seek = audio.callsOf(id, "seek").first().at.count();
    EXPECT_EQ(audio.trace(id).last(), "seek(500)");

    scheduler.advance(std::chrono::milliseconds(1499));
    EXPECT_TRUE(audio.callsOf(id, "stop").isEmpty());
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(audio.callsOf(id, "stop").first().at.count() - seek, 1500);
    EXPECT_FALSE(audio.isLive(id)) << "released like any other effect";

    // An end equal to or before the start leaves no length to play. It is ignored, and the effect
    // goes on until it ends by itself.
    for (const std::int64_t end : {500, 400}) {
        run(service.playSe("bell", {.startMs = 500, .endMs = end}));
        const QString other = effectIds().last();
        scheduler.advance(std::chrono::seconds(10));
        EXPECT_TRUE(audio.callsOf(other, "stop").isEmpty()) << end;
    }
}

TEST_F(AudioEffectsTest, EffectsStartedInTheSameMillisecondGetTheirOwnPlayers)
{
    // Gets the 50 ms of settling out of the way, so that the three requests run in the same
    // millisecond and would otherwise share an id.
    run(service.initialize());
    const auto first = start(service.playSe("door"));
    const auto second = start(service.playSe("bell"));
    const auto third = start(service.playSe("knock"));
    scheduler.flush();
    ASSERT_TRUE(first->done && second->done && third->done);

    const QStringList ids = effectIds();
    EXPECT_EQ(ids, (QStringList{firstEffect, firstEffect + "_1", firstEffect + "_2"}));
    for (const QString& id : ids)
        EXPECT_EQ(audio.state(id), "playing") << id.toStdString();
}

TEST_F(AudioEffectsTest, StopAllFadesTheEffectsOneAfterTheOtherAndReleasesThem)
{
    for (const char* id : {"door", "bell", "knock"})
        run(service.playSe(id));
    audio.clearCalls();
    const qint64 begin = now();

    run(service.stopAllSe(0.2));

    const QStringList ids = effectIds();
    for (int i = 0; i < 3; ++i) {
        const QList<AudioCall> volumes = audio.callsOf(ids[i], "setVolume");
        ASSERT_EQ(volumes.size(), 11);
        EXPECT_DOUBLE_EQ(volumes.first().volume(), 1.0);
        EXPECT_DOUBLE_EQ(volumes.last().volume(), 0.0);
        // Each fade has 11 steps of 20 ms, and the next effect waits for it: the stops come at
        // 220, 440 and 660 ms.
        EXPECT_EQ(audio.callsOf(ids[i], "stop").first().at.count() - begin, 220 * (i + 1));
    }
    EXPECT_EQ(released(), ids);
}

TEST_F(AudioEffectsTest, EffectStartedDuringStopAllIsStillReleasedWhenItEnds)
{
    run(service.playSe("door"));
    const auto stopping = start(service.stopAllSe(0.2));
    // At 50 ms the first effect is still within its fade of 220 ms, so the new one starts while
    // the stop is under way.
    scheduler.advance(std::chrono::milliseconds(50));
    run(service.playSe("bell"));
    const QString late = effectIds().last();
    // Goes no further than the end of the stop, so the state read next is the one the stop leaves
    // behind.
    while (!stopping->done)
        scheduler.advanceToNextTimer();

    EXPECT_EQ(audio.state(late), "playing") << "not stopped by the earlier stop";
    audio.finishPlayback(late);
    scheduler.flush();
    EXPECT_FALSE(audio.isLive(late));
}

// Neither failure reaches the caller. Even the text that makes the service replace a music or
// voice player just releases an effect's player, with no second attempt.
TEST_F(AudioEffectsTest, EffectThatCannotPlayIsReleasedAtOnce)
{
    audio.failSource("asset:se/missing.mp3", "file not found");
    run(service.playSe("missing"));
    audio.failNext("play", "Player disposed");
    run(service.playSe("door"));

    for (const QString& id : effectIds()) {
        EXPECT_EQ(audio.trace(id).mid(4), (QStringList{"stop", "dispose"})) << id.toStdString();
        EXPECT_FALSE(audio.isLive(id));
    }
}

TEST_F(AudioEffectsTest, FadeInRaisesTheEffectInElevenSteps)
{
    run(service.initialize());
    const qint64 begin = now();
    run(service.playSe("door", {.volume = 0.5, .fadeIn = 0.1}));

    const QList<AudioCall> volumes = audio.callsOf(effectIds().last(), "setVolume");
    // One silent volume before the play and 11 fade steps from 0 to 0.5. The fade begins at once,
    // without the 100 ms that music and voice wait after their start.
    ASSERT_EQ(volumes.size(), 12);
    EXPECT_EQ(volumes[0].volume(), 0.0) << "silent at the start";
    for (int k = 0; k <= 10; ++k) {
        EXPECT_NEAR(volumes[k + 1].volume(), 0.05 * k, 1e-9) << k;
        EXPECT_EQ(volumes[k + 1].at.count() - begin, 10 * k) << k;
    }
    // The last step is set at 100 ms and has its own wait of 10 ms.
    EXPECT_EQ(now() - begin, 110) << "completes after the fade-in";
}

TEST_F(AudioEffectsTest, CreationFailureReachesTheCaller)
{
    // Nothing is initialized yet, so the creation that fails is that of the lasting players, which
    // comes before the effect's own. Unlike a failed play, it is passed on to the caller.
    audio.failNext("create", "no audio device");
    EXPECT_THROW(run(service.playSe("door")), PlatformException);
    EXPECT_TRUE(effectIds().isEmpty());
}

TEST_F(AudioEffectsTest, VoiceLineStartsAndFadesIn)
{
    service.setVoiceVolume(0.8);
    run(service.initialize());
    audio.clearCalls();
    const qint64 begin = now();

    // After the path come the volume factor, the fade-in and the fade-out in seconds. The target
    // is 0.8 * 0.5 = 0.4, reached in steps of 0.04.
    run(service.playVoice("assets/voice/a.ogg", 0.5, 0.1, 0.0));

    const QStringList trace = audio.trace(voice);
    EXPECT_EQ(trace.mid(0, 2), (QStringList{"setVolume(0)", "play(asset:voice/a.ogg)"}));
    const QList<double> fade = volumesOf(voice, begin).mid(1);
    ASSERT_EQ(fade.size(), 11);
    for (int k = 0; k <= 10; ++k)
        EXPECT_NEAR(fade[k], 0.04 * k, 1e-9) << k;
    EXPECT_EQ(audio.callsOf(voice, "setVolume")[1].at.count() - begin, 100);
    // 100 ms of waiting after the start and 11 steps of 10 ms.
    EXPECT_EQ(now() - begin, 210);
    EXPECT_EQ(service.currentVoicePath(), "assets/voice/a.ogg");
}

TEST_F(AudioEffectsTest, NewLineFadesOutTheCurrentOneFromTheChannelVolume)
{
    service.setVoiceVolume(0.8);
    run(service.playVoice("assets/voice/a.ogg", 0.5, 0.0, 0.0));
    audio.clearCalls();
    const qint64 begin = now();

    run(service.playVoice("assets/voice/b.ogg", std::nullopt, 0.0, 0.1));

    const QList<AudioCall> calls = audio.calls();
    ASSERT_EQ(calls.size(), 14) << audio.trace().join('\n').toStdString();
    // The first line was playing at 0.8 * 0.5 = 0.4, yet its fade-out starts at the channel's 0.8
    // and goes down by 0.08 a step.
    for (int k = 0; k <= 10; ++k)
        EXPECT_NEAR(calls[k].volume(), 0.08 * (10 - k), 1e-9) << k;
    EXPECT_EQ(calls[11].text(), "stop");
    EXPECT_EQ(calls[11].at.count() - begin, 110);
    EXPECT_EQ(calls[12].text(), "setVolume(0.8)");
    EXPECT_EQ(calls[13].text(), "play(asset:voice/b.ogg)");
}

TEST_F(AudioEffectsTest, LineShorterThanTheWaitAfterItsStartStillEnds)
{
    // Without this the start below would still be waiting for the players to settle, and there
    // would be no playback to finish.
    run(service.initialize());
    const auto playing = start(service.playVoice("assets/voice/hm.ogg", std::nullopt, 0.0, 0.0));
    ASSERT_FALSE(playing->done);
    // The line ends while its own start is still in the wait that follows the play. The end must
    // be noticed there already, and the rest of the start must not leave the path set.
    audio.finishPlayback(voice);
    scheduler.flush();
    while (!playing->done)
        scheduler.advanceToNextTimer();
    scheduler.flush();

    EXPECT_EQ(service.currentVoicePath(), std::nullopt);
}

TEST_F(AudioEffectsTest, EndedLineCannotBeStoppedAndTakesNoVolume)
{
    run(service.playVoice("assets/voice/a.ogg", std::nullopt, 0.0, 0.0));
    audio.finishPlayback(voice);
    scheduler.flush();
    audio.clearCalls();

    run(service.stopVoice(0.5));
    // The value is stored for the next line, but nothing is sent to the player because no line is
    // playing.
    service.setVoiceVolume(0.3);
    scheduler.flush();

    EXPECT_TRUE(audio.calls().isEmpty());
    EXPECT_EQ(service.voiceVolume(), 0.3);
}

TEST_F(AudioEffectsTest, VoicePlayerReleasedIsRecreatedWithoutTouchingTheMusic)
{
    run(service.playBgm("assets/bgm/a.mp3", {.fadeIn = 0.0}));
    audio.clearCalls();

    // The failed play is followed by a new player that gets the volume and the same line again.
    audio.failNext("play", "Player disposed", voice);
    run(service.playVoice("assets/voice/a.ogg", std::nullopt, 0.0, 0.0));
    EXPECT_EQ(audio.trace(voice), (QStringList{"setVolume(1)", "play(asset:voice/a.ogg)", "create",
                                               "setVolume(1)", "play(asset:voice/a.ogg)"}));

    // This time the player is lost between two lines. The checks look at the second line after the
    // loss, which must play normally.
    audio.releasePlayer(voice);
    run(service.playVoice("assets/voice/b.ogg", std::nullopt, 0.0, 0.0));
    run(service.playVoice("assets/voice/c.ogg", std::nullopt, 0.0, 0.0));
    EXPECT_EQ(audio.callsOf(voice, "play").last().text(), "play(asset:voice/c.ogg)");
    EXPECT_EQ(audio.state(voice), "playing");

    EXPECT_TRUE(audio.trace(bgm).isEmpty()) << "the music player is left alone";
    EXPECT_EQ(audio.state(bgm), "playing");
    EXPECT_EQ(service.currentBgmPath(), "assets/bgm/a.mp3");
}

} // namespace
} // namespace velmoria
