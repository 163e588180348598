/*
 * Checks that a click sound starts before a button's action runs, and that the action runs even
 * when no sound can be made. The click object reaches its audio service and its configuration
 * through two callbacks, so a test changes `configured` or `rootReady` and the following call sees
 * the new state. Actions record what they find when they run, and the tests compare that with the
 * calls logged by the fake audio.
 */
#include "helpers/qt_printing.h"
#include "navigation/click_sound.h"
#include "services/audio_test_fixture.h"

namespace velmoria {
namespace {

UiSoundConfig click(std::optional<std::int64_t> endMs = std::nullopt)
{
    UiSoundConfig config;
    config.seId = "click";
    config.volume = 0.5;
    config.endMs = endMs;
    return config;
}

class ClickSoundTest : public test::AudioServiceTest {
protected:
    // The callbacks below capture `this` and read these two members when called, not when `clicks`
    // is built. Both are declared ahead of `clicks`, so they are set before it exists.
    std::optional<UiSoundConfig> configured = click();
    bool rootReady = true;
    ClickSound clicks{[this]() -> AudioService& {
                          if (!rootReady)
                              throw VelmoriaException("GameInitializer not initialized");
                          return service;
                      },
                      [this] {
                          if (!rootReady)
                              throw VelmoriaException("GameInitializer not initialized");
                          return configured;
                      }};

    // The plays of the click sound so far.
    qsizetype clickPlays() const
    {
        qsizetype plays = 0;
        for (const test::AudioCall& call : audio.calls())
            plays += call.text() == "play(asset:se/click.mp3)" ? 1 : 0;
        return plays;
    }
};

TEST_F(ClickSoundTest, ClickPlaysBeforeTheActionAndIsCutOffAtItsEnd)
{
    configured = click(300);
    // -1 tells an action that did not run from one that ran before the sound, which would record
    // 0.
    qsizetype playsSeenByAction = -1;
    run(clicks.playClickSeAndExecute([&] { playsSeenByAction = clickPlays(); }));
    EXPECT_EQ(playsSeenByAction, 1);

    const QString id = audio.createdPlayers().last();
    EXPECT_DOUBLE_EQ(*audio.volume(id), 0.5);
    // The cut-off is measured from the logged play call, so time that passed before it does not
    // shift the 300 ms.
    const qint64 started = audio.callsOf(id, "play").first().at.count();
    scheduler.advance(std::chrono::milliseconds(300));
    ASSERT_FALSE(audio.callsOf(id, "stop").isEmpty());
    EXPECT_EQ(audio.callsOf(id, "stop").first().at.count() - started, 300);
}

TEST_F(ClickSoundTest, ActionWaitsForTheDefaultEffectFadeIn)
{
    AudioFadeConfig fades;
    fades.defaultSeFadeIn = 0.1;
    AudioService slowIn(scheduler, content, fades);
    const ClickSound slowClicks([&]() -> AudioService& { return slowIn; },
                                [&] { return configured; });
    run(slowIn.initialize());
    const qint64 begin = now();
    qint64 actedAt = -1;
    run(slowClicks.playClickSeAndExecute([&] { actedAt = now(); }));
    // The fade of 0.1 s is 100 ms; the action is expected 10 ms after that.
    EXPECT_EQ(actedAt - begin, 110);
}

TEST_F(ClickSoundTest, ActionRunsWhateverBecomesOfTheSound)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no click configured", [&] { configured.reset(); }},
        {"composition root not ready", [&] { rootReady = false; }},
        {"players cannot be created", [&] { audio.failNext("create", "no audio device"); }},
        {"sound cannot be played", [&] { audio.failSource("asset:se/click.mp3", "missing"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioService fresh(scheduler, content);
        ClickSound freshClicks(
            [&]() -> AudioService& {
                if (!rootReady)
                    throw VelmoriaException("GameInitializer not initialized");
                return fresh;
            },
            [&] {
                if (!rootReady)
                    throw VelmoriaException("GameInitializer not initialized");
                return configured;
            });
        // Undoes the earlier cases before arranging this one: the first leaves `configured` empty
        // and the second leaves `rootReady` false.
        configured = click();
        rootReady = true;
        c.arrange();
        audio.clearCalls();
        const qint64 begin = now();

        bool acted = false;
        run(freshClicks.playClickSeAndExecute([&] { acted = true; }));

        EXPECT_TRUE(acted);
        // The first two cases end before the audio is touched, so neither a call nor a delay is
        // allowed. The other two fail inside the audio, so they are held to the action alone.
        if (!configured || !rootReady) {
            EXPECT_TRUE(audio.calls().isEmpty());
            EXPECT_EQ(now(), begin) << "no sound, no delay";
        }
    }
}

TEST_F(ClickSoundTest, ValueActionGetsTheValueAfterTheClick)
{
    qsizetype playsSeen = -1;
    double received = 0.0;
    run(clicks.playClickSeAndExecuteValue(0.75, [&](double value) {
        playsSeen = clickPlays();
        received = value;
    }));
    EXPECT_EQ(playsSeen, 1);
    EXPECT_EQ(received, 0.75);

    QString choice;
    run(clicks.playClickSeAndExecuteValue(QStringLiteral("en"),
                                          [&](const QString& value) { choice = value; }));
    EXPECT_EQ(choice, "en");
}

TEST_F(ClickSoundTest, ConfigIsNoneWhileTheRootIsNotReady)
{
    EXPECT_EQ(clicks.getButtonClickSeConfig()->seId, "click");
    // The callback now throws, and the getter turns that into an empty optional instead of passing
    // it on.
    rootReady = false;
    EXPECT_FALSE(clicks.getButtonClickSeConfig().has_value());
}

} // namespace
} // namespace velmoria
