#include "helpers/qt_printing.h"
#include "screens/event/scene/event_scene_fixture.h"

#include <gtest/gtest.h>

namespace velmoria::test {
namespace {

using namespace std::chrono_literals;

class EventSceneLayersTest : public EventSceneTest {
protected:
    const PortraitSlotData& center() const { return layers->portraits()[1]; }

    // Shiori's key with her own scale and the shipped offsets (0, 120).
    static QString shioriKey(const char* emotion)
    {
        return QStringLiteral("shiori-%1-uniform-1.24-0.0-120.0-1.0").arg(emotion);
    }
};

TEST_F(EventSceneLayersTest, FollowShioriOnTheRooftopThroughTheCgAndTheSunset)
{
    newGame();
    play("shiori", shippedEvent("shiori", "shiori_rooftop"));

    // The first line: the rooftop at its own time, Shiori in the centre, her line typing.
    ASSERT_EQ(sceneId(), "s1");
    EXPECT_EQ(layers->background().key, "rooftop");
    EXPECT_EQ(layers->background().image, "");
    EXPECT_EQ(layers->background().fallback.images().first(), "assets/backgrounds/rooftop.jpg");
    EXPECT_FALSE(layers->background().fallback.tinted());
    EXPECT_EQ(layers->portraits()[0].key, "empty-left");
    EXPECT_EQ(center().key, shioriKey("normal"));
    EXPECT_TRUE(center().image.endsWith("heroine_shiori/portraits/spring/uniform/normal.png"));
    EXPECT_EQ(center().factors, QVector3D(1, 1, 1));
    EXPECT_EQ(layers->textBox().speakerName, "Shiori Shirase");
    EXPECT_EQ(layers->textBox().textColor, QColor::fromRgba(0xFFF8BBD0));
    EXPECT_TRUE(layers->textBox().message.startsWith("The rooftop is the closest"));
    DialogueBoxState* box = layers->dialogueBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTyping());

    // The settings' speed, 0.5, with the shipped base delay of 80 ms: 40 ms a character.
    const QString message = layers->textBox().message;
    scheduler.advance(40ms * 3);
    EXPECT_EQ(box->displayedText(), message.left(3));

    // A tap on the box completes the line, the next moves on; the box stays, typing anew.
    box->handleTap();
    EXPECT_EQ(box->displayedText(), message);
    EXPECT_EQ(taps, 0);
    box->handleTap();
    settle();
    ASSERT_EQ(sceneId(), "s2");
    EXPECT_EQ(layers->dialogueBox(), box);
    EXPECT_TRUE(box->isTyping());
    EXPECT_EQ(center().key, shioriKey("shy"));

    // The choice: no box; the portrait stays.
    int boxChanges = 0;
    QObject::connect(layers.get(), &EventSceneLayers::dialogueBoxChanged,
                     [&boxChanges] { ++boxChanges; });
    layers->tap();
    settle();
    ASSERT_EQ(sceneId(), "ask");
    EXPECT_FALSE(layers->textBox().shown);
    EXPECT_EQ(layers->dialogueBox(), nullptr);
    EXPECT_EQ(boxChanges, 1);
    EXPECT_TRUE(center().shown);

    // Narration: white, no name; then the sunset tints the rooftop and the portrait at once,
    // under the same key.
    watchTask(interpreter->selectChoice(0));
    settle();
    ASSERT_EQ(sceneId(), "stay");
    EXPECT_EQ(layers->textBox().speakerName, "");
    EXPECT_EQ(layers->textBox().textColor, QColor(Qt::white));
    layers->tap();
    settle();
    ASSERT_EQ(sceneId(), "s3");
    EXPECT_EQ(provider->gameState().currentTime, TimeOfDay::evening);

    // The CG: its own image over the evening rooftop, and nobody on stage.
    EXPECT_EQ(layers->background().key, "cg:shiori_rooftop");
    EXPECT_TRUE(layers->background().image.endsWith("heroine_shiori/cg/rooftop.jpg"));
    EXPECT_EQ(layers->background().fallback.images().first(),
              "assets/backgrounds/rooftop_evening.jpg");
    EXPECT_TRUE(layers->background().fallback.tinted());
    EXPECT_EQ(center().key, "empty-center");

    layers->tap();
    settle();
    ASSERT_EQ(sceneId(), "s4");
    EXPECT_TRUE(layers->textBox().message.endsWith("hear it, Mr. 春野."))
        << layers->textBox().message.toStdString();
    layers->tap();
    settle();
    watchTask(interpreter->selectChoice(0));
    settle();
    // Back from the CG: the rooftop at evening, Shiori again, tinted by the evening.
    ASSERT_EQ(sceneId(), "s5");
    EXPECT_EQ(layers->background().key, "rooftop");
    EXPECT_EQ(layers->background().fallback.images().first(),
              "assets/backgrounds/rooftop_evening.jpg");
    EXPECT_EQ(center().key, shioriKey("smile"));
    EXPECT_LT(center().factors.z(), 1.0f);
    EXPECT_TRUE(layers->textBox().message.startsWith("Thank you."));

    layers->tap();
    settle();
    EXPECT_EQ(interpreter->executionState(), EventExecutionState::completed);
    EXPECT_EQ(interpreter->errorMessage(), "");
}

TEST_F(EventSceneLayersTest, TheTimeOfDayRetintsAtOnceUnderTheSameKeys)
{
    newGame();
    play("shiori", shippedEvent("shiori", "shiori_rooftop"));
    ASSERT_EQ(sceneId(), "s1");
    const QString backgroundKey = layers->background().key;
    const QString portraitKey = center().key;
    int textChanges = 0;
    QObject::connect(layers.get(), &EventSceneLayers::textBoxChanged,
                     [&textChanges] { ++textChanges; });

    provider->advanceTime();
    ASSERT_EQ(provider->gameState().currentTime, TimeOfDay::evening);
    EXPECT_EQ(layers->background().key, backgroundKey);
    EXPECT_TRUE(layers->background().fallback.tinted());
    EXPECT_EQ(center().key, portraitKey);
    EXPECT_NE(center().factors, QVector3D(1, 1, 1));
    // The line does not follow the game: its own changes never retype it.
    EXPECT_EQ(textChanges, 0);
}

TEST_F(EventSceneLayersTest, TheViewsSizesPlaceThePortraitForItsImageOnly)
{
    newGame();
    play("shiori", shippedEvent("shiori", "shiori_rooftop"));
    ASSERT_TRUE(center().geometry.isEmpty());

    // A size for an empty slot places nothing.
    layers->setPortraitImageSize(0, QSizeF(540, 1080));
    EXPECT_TRUE(layers->portraits()[0].geometry.isEmpty());

    layers->setPortraitImageSize(1, QSizeF(540, 1080));
    EXPECT_EQ(center().geometry, portraitRect(QRectF(690, 0, 540, 1080), 1.24, 0, 120));
    // On a wider canvas the slot stays centred.
    layers->setCanvasSize(QSizeF(2520, 1080));
    EXPECT_EQ(center().geometry, portraitRect(QRectF(990, 0, 540, 1080), 1.24, 0, 120));

    // Another image waits for its own size.
    layers->dialogueBox()->handleTap();
    layers->dialogueBox()->handleTap();
    settle();
    ASSERT_EQ(sceneId(), "s2");
    EXPECT_TRUE(center().geometry.isEmpty());
}

TEST_F(EventSceneLayersTest, AnEndingWithoutABackgroundIsBlack)
{
    newGame();
    EventDefinition ending = shippedEvent("shiori", "shiori_rooftop");
    ending.isEndingEvent = true;
    play(
        "shiori", ending,
        Json{{"event_id", "x"},
             {"scenes",
              Json::array({Json{{"scene_id", "a"}, {"type", "dialogue"}, {"text", "The end."}}})}});
    ASSERT_EQ(sceneId(), "a");
    EXPECT_EQ(layers->background().key, "default");
    EXPECT_TRUE(layers->background().fallback.images().isEmpty());
    EXPECT_EQ(layers->background().fallback.color(), QColor(Qt::black));
    EXPECT_EQ(layers->textBox().message, "The end.");
}

// A script that shows Shiori with a colour that is not hexadecimal.
Json badColourScript()
{
    return Json{
        {"event_id", "x"},
        {"scenes",
         Json::array({Json{{"scene_id", "show"},
                           {"type", "character_show"},
                           {"character", "shiori"},
                           {"portrait", "uniform.normal"},
                           {"effects", Json{{"color", "#ZZ0000"}, {"color_intensity", 0.5}}}},
                      Json{{"scene_id", "line"},
                           {"type", "dialogue"},
                           {"character", "shiori"},
                           {"text", "Hello."}}})}};
}

class EventSceneLayersErrorTest : public EventSceneLayersTest {
protected:
    // Whether the interpreter's error came while it was still announcing the new stage.
    void beforeLayers() override
    {
        QObject::connect(interpreter.get(), &EventProvider::characterDisplaysChanged,
                         [this] { announcing = true; });
        QObject::connect(interpreter.get(), &EventProvider::errorMessageChanged,
                         [this] { errorWhileAnnouncing = announcing; });
        // The last of one notification: every part's signal has been handled.
        QObject::connect(interpreter.get(), &EventProvider::changed,
                         [this] { announcing = false; });
    }

    bool announcing = false;
    std::optional<bool> errorWhileAnnouncing;
};

TEST_F(EventSceneLayersErrorTest, AnUnparsablePortraitColourEndsTheEventAfterTheNotification)
{
    newGame();
    const EventDefinition event = shippedEvent("shiori", "shiori_rooftop");
    play("shiori", event, badColourScript());

    EXPECT_EQ(interpreter->executionState(), EventExecutionState::error);
    EXPECT_TRUE(interpreter->errorMessage().startsWith(
        QStringLiteral("立ち絵の構築でエラーが発生しました:\nFormatException: ")))
        << interpreter->errorMessage().toStdString();
    ASSERT_TRUE(errorWhileAnnouncing.has_value());
    EXPECT_FALSE(*errorWhileAnnouncing);
    for (const PortraitSlotData& slot : layers->portraits())
        EXPECT_FALSE(slot.shown);
}

TEST_F(EventSceneLayersErrorTest, ALayerGoneBeforeItsErrorIsPostedReportsNothing)
{
    newGame();
    const EventDefinition event = shippedEvent("shiori", "shiori_rooftop");
    content = std::make_unique<ContentWithScript>(
        std::make_unique<ModEventContent>(game->operations().modManager(),
                                          *game->operations().characterManager()),
        event.scriptFile, badColourScript());
    interpreter = std::make_unique<EventProvider>(*content, game->audioService(), scheduler);
    interpreter->setCallbacks({.timeAdvanceCallback = nullptr,
                               .locationChangeCallback = nullptr,
                               .scenePassedCallback = nullptr,
                               .gameStateSource = [this] { return provider->gameState(); }});
    layers = std::make_unique<EventSceneLayers>(
        EventSceneLayers::Sources{.interpreter = *interpreter,
                                  .game = *provider,
                                  .systemData = game->systemData(),
                                  .content = game->operations(),
                                  .backgrounds = game->backgroundManager(),
                                  .settings = settings,
                                  .scheduler = scheduler,
                                  .characterId = "shiori",
                                  .isEndingEvent = false,
                                  .texts = englishLocalizations()},
        [] {});
    // The screen closes (and frees its layers) as soon as the stage changes.
    QObject::connect(interpreter.get(), &EventProvider::changed, [this] {
        if (interpreter->characterDisplays().size() > 0)
            layers.reset();
    });
    watchTask(interpreter->startEvent("shiori", event, provider->gameState(),
                                      QLocale(QLocale::English), Gender::male));
    settle();
    EXPECT_EQ(layers, nullptr);
    EXPECT_NE(interpreter->executionState(), EventExecutionState::error);
}

} // namespace
} // namespace velmoria::test
