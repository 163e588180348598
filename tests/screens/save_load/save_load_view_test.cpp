/*
 * Loads the QML views of the save, load, settings and title screens into an offscreen window and
 * checks their items against the state objects behind them. The fixture opens a screen on the
 * navigator, then show() binds a view to it, and items are found by name. Work therefore settles
 * on two sides: settle() for the screens and harness.settle() for the scene. A view must be
 * replaced by an empty item before its screen goes, since its bindings read from that screen.
 */
#include "helpers/qml_harness.h"
#include "screens/save_load/save_load_fixture.h"
#include "screens/settings/settings_screen.h"
#include "screens/title/home_screen.h"
#include "services/asset_preloader.h"
#include "style/ui_colors.h"
#include "widgets/file_image_provider.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QQmlContext>
#include <QQuickItem>

namespace velmoria::test {
namespace {

// The save, load and settings views on the offscreen platform over the shipped game.
class SaveSlotViewTest : public SaveLoadTest {
protected:
    SaveSlotViewTest()
    {
        // Image files reach the views through the game's preloader. The lambda looks up game when
        // it is called, so installing it here, before SetUp() has run, is possible.
        FileImageProvider::installInto(harness.engine(), images, [this](const QString& path) {
            return game->assetPreloader().getFileImage(path);
        });
    }

    void TearDown() override
    {
        // The empty item takes the view's place first, so no binding still reads screenState when
        // the base class removes the screens.
        harness.loadSnippet("import QtQuick\nItem {}\n");
        harness.settle();
        SaveLoadTest::TearDown();
    }

    QQuickItem* show(QObject* state, const char* view)
    {
        // Set before the snippet loads, because the snippet's state binding looks the name up as
        // the view is created.
        harness.engine().rootContext()->setContextProperty("screenState", state);
        QQuickItem* root = harness.loadSnippet(QByteArray("import Velmoria\n") + view +
                                               " { state: screenState }\n");
        harness.settle();
        return root;
    }

    QQuickItem* item(const QString& name) const
    {
        return harness.root() ? findItem(harness.root(), name) : nullptr;
    }

    static QString text(const QQuickItem* item) { return item->property("text").toString(); }

    void expectTenCardsAndArrows()
    {
        for (int slot = 1; slot <= 10; ++slot) {
            QQuickItem* card = item(QStringLiteral("slotCard%1").arg(slot));
            ASSERT_NE(card, nullptr) << slot;
            // The cards are four times as wide as high: one 400 wide is 100 high, within a
            // hundredth of a pixel.
            EXPECT_NEAR(card->width(), 4 * card->height(), 0.01);
        }
        ASSERT_NE(item("slotCardAuto"), nullptr);
        // Two columns, 20 apart.
        QQuickItem* first = item("slotCard1");
        QQuickItem* second = item("slotCard2");
        QQuickItem* third = item("slotCard3");
        // Cards 1 and 2 share a row, and card 3 starts the next one. With cards of 400 by 100,
        // card 2 is 420 to the right and card 3 is 120 down.
        EXPECT_NEAR(second->x() - first->x(), first->width() + 20, 0.01);
        EXPECT_NEAR(third->y() - first->y(), first->height() + 20, 0.01);
        // Five rows do not fit under the autosave card: the grid scrolls down only.
        ASSERT_NE(item("slotScrollDown"), nullptr);
        EXPECT_TRUE(item("slotScrollDown")->isVisible());
        EXPECT_FALSE(item("slotScrollUp")->isVisible());
        EXPECT_NE(item("backButton"), nullptr);
    }

    // Declared before the harness and so destroyed after it: the engine's image provider was given
    // this cache.
    ImageCache images;
    QmlHarness harness{QSize(1280, 720)};
};

TEST_F(SaveSlotViewTest, TheLoadGridShowsTenCardsTheAutosaveAndTheArrows)
{
    // The name contains markup on purpose. The title must show the tags as typed, which needs the
    // plain text format checked below.
    store(1, QStringLiteral("<i>Plain</i>"),
          newGameState({.currentDay = 5, .currentTime = TimeOfDay::morning}));
    LoadGameScreenState& screen = openLoadScreen();
    ASSERT_NE(show(&screen, "LoadGameScreen"), nullptr) << harness.warningText().toStdString();
    expectTenCardsAndArrows();
    QQuickItem* title = findItem(item("slotCard1"), "slotTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(text(title), "<i>Plain</i>");
    EXPECT_EQ(title->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(text(findItem(item("slotCard1"), "slotDay")), "Day 5 - Morning");
    EXPECT_EQ(text(findItem(item("slotCard2"), "slotTitle")), "Empty Slot");
    EXPECT_EQ(text(findItem(item("slotCardAuto"), "slotTitle")), "Not Created");
    // Every card raised at elevation 4 over its shadow.
    for (const char* card : {"slotCard1", "slotCard2", "slotCardAuto"}) {
        EXPECT_EQ(item(card)->property("elevation").toDouble(), 4.0) << card;
        EXPECT_TRUE(item(card)->property("layer").value<QObject*>()->property("enabled").toBool())
            << card;
    }

    // An arrow's tap scrolls half a view after the click; the upward arrow then shows.
    screen.scrollDown();
    settle();
    // The scroll is animated, so time is moved on by 400 ms before the upward arrow is looked for.
    harness.stepAnimations(std::chrono::milliseconds(400));
    harness.settle();
    EXPECT_TRUE(screen.slotList()->canScrollUp());
    EXPECT_TRUE(item("slotScrollUp")->isVisible());

    // The asset-loading view covers the screen from the tap on.
    const QPointer<LoadGameScreenState> shown(&screen);
    screen.tapSlot(1);
    // Looked up without settling, because once the load ends the hub replaces this screen and the
    // progress view goes with it.
    ASSERT_NE(item("loadProgress"), nullptr);
    EXPECT_TRUE(item("loadProgress")->isVisible());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
    settle();
    EXPECT_FALSE(shown) << "replaced by the hub";
}

TEST_F(SaveSlotViewTest, TheSaveGridShowsTenCardsAndTheNameField)
{
    runGame(newGameState());
    SaveGameScreenState& screen = openSaveScreen();
    ASSERT_NE(show(&screen, "SaveGameScreen"), nullptr) << harness.warningText().toStdString();
    expectTenCardsAndArrows();
    // The name field is QML given to the dialog as a component, so a null here would mean that it
    // could not be made.
    EXPECT_NE(screen.saveNameComponent(), nullptr);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

// The settings view relabels itself on a language change, and the title after going back.
class SettingsScreenViewTest : public SaveSlotViewTest {
protected:
    void SetUp() override
    {
        SaveSlotViewTest::SetUp();
        // The stored settings are read before the handler is connected and the first localizations
        // are chosen, so the test starts in the stored language.
        runTask(scheduler, settings.loadSettings());
        // Stands in for the application here: a changed setting swaps the localizations that the
        // screens read from the context.
        QObject::connect(&settings, &SettingsProvider::changed, [this] {
            context.localizations = localizationsFor(settings.language(), nullptr);
        });
        context.localizations = localizationsFor(settings.language(), nullptr);
    }

    void mouse(QEvent::Type type, QPointF at)
    {
        // Qt separates the button that caused an event from those still held. A press has the left
        // button in both places, a release has it as the cause with none held, and a move has no
        // cause but the button held.
        QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&harness.window(), &event);
        harness.settle();
    }
};

TEST_F(SettingsScreenViewTest, SwitchingToEnglishRelabelsTheScreenAndTheTitleAfterGoingBack)
{
    auto home = std::make_unique<HomeScreenState>(context);
    QPointer<HomeScreenState> title = home.get();
    navigator.push(std::move(home));
    frames.presentFrame();
    settle();
    navigator.push(screens.make(routes::settings, context));
    auto* screen = top<SettingsScreenState>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(show(screen, "SettingsScreen"), nullptr) << harness.warningText().toStdString();
    EXPECT_EQ(text(item("settingsTitle")), "設定");
    for (const char* name : {"languageDropdown", "textSpeedSlider", "bgmSlider", "seSlider",
                             "voiceSlider", "hintSwitch", "backButton"})
        EXPECT_NE(item(name), nullptr) << name;

    // The slider's label while it is pressed.
    QQuickItem* slider = item("bgmSlider");
    QQuickItem* label = item("bgmSliderLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());
    // A point 70% along the slider at half its height, mapped to scene coordinates because the
    // events are sent to the window and not to the item.
    const QPointF handle = slider->mapToScene(QPointF(slider->width() * 0.7, slider->height() / 2));
    mouse(QEvent::MouseButtonPress, handle);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(text(label).endsWith(u'%')) << text(label).toStdString();
    mouse(QEvent::MouseButtonRelease, handle);
    settle();
    harness.settle();
    EXPECT_FALSE(label->isVisible());

    // The hint switch: grey while off, blue once on.
    const auto knob = [&] {
        return findItem(item("hintSwitch"), "switchKnob")->property("color").value<QColor>();
    };
    EXPECT_FALSE(item("hintSwitch")->property("checked").toBool());
    EXPECT_EQ(knob(), UiColors::switchOffKnob());
    tap(*item("hintSwitch"));
    settle();
    harness.settle();
    EXPECT_TRUE(item("hintSwitch")->property("checked").toBool());
    EXPECT_EQ(knob(), UiColors::blue());
    EXPECT_EQ(findItem(item("hintSwitch"), "switchTrack")->property("color").value<QColor>(),
              UiColors::switchOnTrack());

    screen->chooseLanguage("en");
    settle();
    harness.settle();
    EXPECT_EQ(text(item("settingsTitle")), "Settings");

    // The view goes with the screen, as the navigator's stack would take it.
    harness.loadSnippet("import QtQuick\nItem {}\n");
    screen->pressBack();
    settle();
    ASSERT_EQ(navigator.topScreen(), title.data());
    ASSERT_NE(show(title, "HomeScreen"), nullptr) << harness.warningText().toStdString();
    QQuickItem* load = item("menuButton1");
    ASSERT_NE(load, nullptr);
    // The home screen was made while Japanese was in use, so an English label shows that it
    // followed the change.
    EXPECT_EQ(text(findItem(load, "buttonLabel")), "Load");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

} // namespace
} // namespace velmoria::test
