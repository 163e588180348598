#include "helpers/await_task.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "screens/event/scene/event_scene_fixture.h"
#include "services/asset_preloader.h"
#include "widgets/file_image_provider.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QQmlContext>

#include <algorithm>

namespace velmoria::test {
namespace {

using namespace std::chrono_literals;

// Image.status
enum ImageStatus { ready = 1, error = 3 };

// The scene view on the offscreen platform, over the layers of an event being played. The window
// is 1280 x 720, so the design canvas is 1920 x 1080 at two thirds.
class EventSceneViewTest : public EventSceneTest {
protected:
    EventSceneViewTest()
    {
        FileImageProvider::installInto(harness.engine(), images, [this](const QString& path) {
            return game->assetPreloader().getFileImage(path);
        });
    }

    void TearDown() override
    {
        // The view goes before the layers it shows.
        harness.loadSnippet("import QtQuick\nItem {}\n");
        EventSceneTest::TearDown();
    }

    QQuickItem* show()
    {
        harness.engine().rootContext()->setContextProperty("sceneLayers", layers.get());
        QQuickItem* view =
            harness.loadSnippet("import Velmoria\nEventSceneView { layers: sceneLayers }\n");
        harness.settle();
        return view;
    }

    QQuickItem* item(const QString& name) const
    {
        return harness.root() ? findItem(harness.root(), name) : nullptr;
    }

    // The visible item of that name: during a cross-fade the outgoing one may linger.
    QQuickItem* shownItem(const QString& name, const QQuickItem* under = nullptr) const
    {
        const QQuickItem* root = under ? under : harness.root();
        if (!root)
            return nullptr;
        for (QQuickItem* child : root->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = shownItem(name, child))
                return found;
        }
        return nullptr;
    }

    static QString text(const QQuickItem* item) { return item->property("text").toString(); }

    // Plays a script of one long line of Shiori's and one of narration.
    void playLines(const QString& first, const QString& second = QStringLiteral("Next."))
    {
        newGame();
        play("shiori", shippedEvent("shiori", "shiori_rooftop"),
             Json{{"event_id", "x"},
                  {"scenes", Json::array({Json{{"scene_id", "a"},
                                               {"type", "dialogue"},
                                               {"character", "shiori"},
                                               {"name_display", "<i>{{var.none}}</i>"},
                                               {"text", first.toStdString()}},
                                          Json{{"scene_id", "b"},
                                               {"type", "dialogue"},
                                               {"text", second.toStdString()}}})}});
    }

    ImageCache images;
    QmlHarness harness{QSize(1280, 720)};
};

TEST_F(EventSceneViewTest, AShippedEventShowsItsBackgroundPortraitAndTypingLine)
{
    newGame();
    play("shiori", shippedEvent("shiori", "shiori_rooftop"));
    ASSERT_NE(show(), nullptr) << harness.warningText().toStdString();

    // The background: the rooftop's picture, covering the window.
    QQuickItem* fallback = shownItem("sceneBackgroundFallback");
    ASSERT_NE(fallback, nullptr);
    ASSERT_TRUE(processEventsUntil([&] {
        const int status = findItem(fallback, "backgroundImage")->property("status").toInt();
        return status == ready || status == error;
    }));
    EXPECT_EQ(findItem(fallback, "backgroundImage")->property("status").toInt(), ready);
    EXPECT_EQ(sceneRect(*fallback), QRectF(0, 0, 1280, 720));

    // The portrait loads, tells its size and stands where the layers put it, in window units.
    ASSERT_TRUE(processEventsUntil([&] { return !layers->portraits()[1].geometry.isEmpty(); }));
    harness.settle();
    const QRectF placed = layers->portraits()[1].geometry;
    EXPECT_EQ(placed, portraitRect(QRectF(660, 90, 600, 900), 1.24, 0, 120));
    QQuickItem* portrait = shownItem("portraitBox");
    ASSERT_NE(portrait, nullptr);
    const QRectF onScreen = sceneRect(*portrait);
    const double scale = 720.0 / 1080.0;
    EXPECT_NEAR(onScreen.x(), placed.x() * scale, 1e-6);
    EXPECT_NEAR(onScreen.y(), placed.y() * scale, 1e-6);
    EXPECT_NEAR(onScreen.width(), placed.width() * scale, 1e-6);
    EXPECT_EQ(findItem(portrait, "portraitImage")->property("status").toInt(), ready);

    // The line types on the scheduler.
    QQuickItem* message = item("dialogueText");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(text(message), "");
    scheduler.advance(40ms * 4);
    harness.settle();
    EXPECT_EQ(text(message), "The ");
    EXPECT_EQ(text(item("nameText")), "Shiori Shirase");
    EXPECT_EQ(item("nameTag")->isVisible(), true);
    // The window: the canvas width less the margins, 260 high, 30 + 20 above the bottom.
    const QRectF window = sceneRect(*item("dialogueWindow"));
    EXPECT_NEAR(window.x(), 20 * scale, 1e-6);
    EXPECT_NEAR(window.width(), 1880 * scale, 1e-6);
    EXPECT_NEAR(window.height(), 260 * scale, 1e-6);
    EXPECT_NEAR(window.bottom(), (1080 - 30 - 20) * scale, 1e-6);
    // The name tag straddles the window's top edge, 20 in.
    const QRectF tag = sceneRect(*item("nameTag"));
    EXPECT_NEAR(tag.x(), window.x() + 20 * scale, 1e-6);
    EXPECT_NEAR(tag.y(), window.y() - 34 * scale, 1e-6);

    // A tap on the outer margin is the screen's tap, even while the line types.
    const QRectF margin = sceneRect(*item("dialogueMargin"));
    tapAt(harness.window(), QPointF(margin.center().x(), margin.bottom() - 5 * scale));
    EXPECT_EQ(taps, 1);
    settle();
    harness.settle();
    EXPECT_EQ(sceneId(), "s2");
    // A tap on the window completes the new line first.
    test::tap(*item("dialogueWindow"));
    harness.settle();
    EXPECT_EQ(text(item("dialogueText")), layers->textBox().message);
    EXPECT_EQ(taps, 1);

    // Bare background takes no tap; a shown portrait's box does.
    tapAt(harness.window(), QPointF(10, 10));
    EXPECT_EQ(taps, 1);
    const QRectF standing = sceneRect(*shownItem("portraitBox"));
    tapAt(harness.window(), QPointF(standing.center().x(), std::max(standing.top(), 0.0) + 10));
    EXPECT_EQ(taps, 2);
    settle();
    EXPECT_EQ(sceneId(), "ask");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST_F(EventSceneViewTest, ALongLineStopsAtFourLinesWithAnEllipsis)
{
    playLines(QString("Once upon a time, ").repeated(30));
    ASSERT_NE(show(), nullptr) << harness.warningText().toStdString();
    layers->dialogueBox()->handleTap();
    harness.settle();

    QQuickItem* message = item("dialogueText");
    EXPECT_EQ(text(message), layers->textBox().message);
    EXPECT_EQ(message->property("lineCount").toInt(), 4);
    EXPECT_TRUE(message->property("truncated").toBool());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST_F(EventSceneViewTest, MarkupInAScriptShowsAsWritten)
{
    playLines("<b>x</b><img src=\"file:///nowhere.png\">");
    ASSERT_NE(show(), nullptr) << harness.warningText().toStdString();
    layers->dialogueBox()->handleTap();
    harness.settle();

    QQuickItem* message = item("dialogueText");
    QQuickItem* name = item("nameText");
    EXPECT_EQ(text(message), "<b>x</b><img src=\"file:///nowhere.png\">");
    EXPECT_EQ(text(name), "<i></i>");
    for (QQuickItem* shown : {message, name}) {
        EXPECT_EQ(shown->property("textFormat").toInt(), 0); // Text.PlainText
        // Every character is laid out: the tags are as wide as their letters.
        EXPECT_GT(shown->property("implicitWidth").toDouble(), 3 * 30 * 0.5);
    }
    // The tag: wide enough for the name's seven characters, within 80..w-80.
    const double tagWidth = item("nameTag")->width();
    EXPECT_GE(tagWidth, 80);
    EXPECT_LE(tagWidth, 1880 - 80);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST_F(EventSceneViewTest, TheBoxGoesWithTheLineAndTheNameTagWithTheName)
{
    playLines("First.");
    ASSERT_NE(show(), nullptr) << harness.warningText().toStdString();
    EXPECT_TRUE(item("nameTag")->isVisible());
    layers->dialogueBox()->handleTap();
    layers->dialogueBox()->handleTap();
    settle();
    harness.settle();
    ASSERT_EQ(sceneId(), "b");
    // Narration: no tag.
    EXPECT_FALSE(item("nameTag")->isVisible());
    EXPECT_EQ(text(item("dialogueText")), "");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

} // namespace
} // namespace velmoria::test

namespace velmoria::test {
namespace {

// The keyed cross-fade on its own, with a delegate that shows which value it holds.
class EventSceneCrossFade : public testing::Test {
protected:
    QQuickItem* load()
    {
        return harness.loadSnippet(R"(
import QtQuick
import Velmoria
KeyedCrossFade {
    width: 100; height: 100
    duration: 200
    value: ({key: "a", n: 1})
    delegate: Component {
        Item {
            property var value
            objectName: "content" + (value ? value.n : 0)
        }
    }
}
)");
    }

    // The layers showing, front last.
    QList<QQuickItem*> shownLayers() const
    {
        QList<QQuickItem*> shown;
        for (QQuickItem* child : harness.root()->childItems()) {
            if (child->objectName() == u"crossFadeLayer" && child->isVisible())
                shown << child;
        }
        std::sort(shown.begin(), shown.end(),
                  [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
        return shown;
    }

    // The shown layers as "<content>@<opacity>", front last.
    QStringList layers() const
    {
        QStringList shown;
        for (QQuickItem* layer : shownLayers()) {
            const auto* item = layer->property("item").value<QQuickItem*>();
            shown << QStringLiteral("%1@%2")
                         .arg(item ? item->objectName() : QStringLiteral("-"))
                         .arg(layer->opacity());
        }
        return shown;
    }

    // How much of the backdrop the layers together cover: 1 for an opaque picture.
    double coverage() const
    {
        double through = 1.0;
        for (QQuickItem* layer : shownLayers())
            through *= 1.0 - layer->opacity();
        return 1.0 - through;
    }

    static QVariantMap value(const char* key, int n) { return {{"key", key}, {"n", n}}; }

    QmlHarness harness{QSize(200, 200)};
};

TEST_F(EventSceneCrossFade, ANewKeyFadesLinearlyAndTheSameKeyReplacesAtOnce)
{
    QQuickItem* fade = load();
    ASSERT_NE(fade, nullptr) << harness.warningText().toStdString();
    harness.settle();
    // The first value shows without a fade.
    EXPECT_EQ(layers(), (QStringList{"content1@1"}));

    // The same key: replaced at once.
    fade->setProperty("value", value("a", 2));
    harness.settle();
    EXPECT_EQ(layers(), (QStringList{"content2@1"}));

    // A new key: the new content on top fades in while the old fades out, linearly.
    fade->setProperty("value", value("b", 3));
    harness.settle();
    EXPECT_EQ(layers(), (QStringList{"content2@1", "content3@0"}));
    harness.stepAnimations(std::chrono::milliseconds(50));
    EXPECT_EQ(layers(), (QStringList{"content2@0.75", "content3@0.25"}));
    harness.stepAnimations(std::chrono::milliseconds(50));
    EXPECT_EQ(layers(), (QStringList{"content2@0.5", "content3@0.5"}));
    // The same key during the fade changes the incoming content only.
    fade->setProperty("value", value("b", 4));
    harness.settle();
    EXPECT_EQ(layers(), (QStringList{"content2@0.5", "content4@0.5"}));
    harness.stepAnimations(std::chrono::milliseconds(100));
    EXPECT_EQ(layers(), (QStringList{"content4@1"}));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

// Three keys within one fade, the third at each of several moments of it: the third starts from
// what is on screen, every layer fading out from where it stands, so the pictures together never
// leave the backdrop bare nor jump.
class EventSceneThirdChange : public EventSceneCrossFade,
                              public testing::WithParamInterface<int> {};

TEST_P(EventSceneThirdChange, FadesFromWhatIsOnScreen)
{
    const int third = GetParam();
    QQuickItem* fade = load();
    ASSERT_NE(fade, nullptr) << harness.warningText().toStdString();
    harness.settle();
    fade->setProperty("value", value("b", 2));
    harness.settle();
    double before = coverage();
    for (int at = 0; at < 600; at += 5) {
        if (at == third) {
            fade->setProperty("value", value("c", 3));
            harness.settle();
        }
        const double now = coverage();
        EXPECT_GE(now, 0.5) << "at " << at << " ms: " << layers().join(u' ').toStdString();
        EXPECT_LE(std::abs(now - before), 0.05)
            << "at " << at << " ms: " << layers().join(u' ').toStdString();
        before = now;
        harness.stepAnimations(std::chrono::milliseconds(5));
    }
    // The last value alone, in full.
    EXPECT_EQ(layers(), (QStringList{"content3@1"}));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WithinTheFade, EventSceneThirdChange,
                         testing::Values(10, 50, 100, 150, 190));

} // namespace
} // namespace velmoria::test
