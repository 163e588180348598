/*
 * Loads the staff roll and ending views into an offscreen window and measures what they draw:
 * scene geometry, visibility, opacity, texts and fonts. show() pushes a state on the navigator,
 * hands it to QML as "screenState" and steps frame, scheduler and animations, after which the
 * tests find items by object name. View and route lifetimes are tied together: a shown route is
 * retained, and TearDown() replaces the view with an empty item before it releases the routes.
 * Each test also expects that QML reported no warnings.
 */
#include "helpers/await_task.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "providers/game_provider.h"
#include "screens/ending/ending_screen.h"
#include "screens/ending/staff_roll_screen.h"
#include "screens/screen_fixture.h"
#include "screens/title/home_screen.h"
#include "services/asset_preloader.h"
#include "widgets/file_image_provider.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPointer>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace velmoria::test {
namespace {

using namespace std::chrono_literals;

// The staff roll's view on the offscreen platform in a 1280 x 720 window, over its state, with
// the title beneath it.
class StaffRollScreenViewTest : public ScreenTest {
protected:
    StaffRollScreenViewTest()
    {
        // The lambda reads game only when an image is requested, so the provider can be installed
        // here, before SetUp() has called startUp().
        FileImageProvider::installInto(harness.engine(), images, [this](const QString& path) {
            return game->assetPreloader().getFileImage(path);
        });
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        // The title is the bottom of the stack. The return button has to lead back to it, and
        // popToFirst() in TearDown() leaves it as the last screen.
        navigator.push(std::make_unique<HomeScreenState>(context));
    }

    void TearDown() override
    {
        // Loading an empty item takes the staff roll's view away first, so that no binding still
        // reads a screen state while the routes below are released and popped.
        harness.loadSnippet("import QtQuick\nItem {}\n");
        // One test may have shown several screens. The pointers turn null for routes that have
        // already been destroyed, and those are skipped.
        for (const QPointer<PageRoute>& route : std::as_const(shown)) {
            if (route)
                route->release();
        }
        navigator.popToFirst();
        scheduler.flush();
        ScreenTest::TearDown();
    }

    // Pushes the staff roll, shows it and lets its fade run to the end.
    StaffRollScreenState& show(StaffRollConfig config)
    {
        // The reference is taken before the pointer moves into the navigator; the move hands over
        // ownership but leaves the object at its address, so it can be returned to the caller.
        auto screen = std::make_unique<StaffRollScreenState>(context, std::move(config));
        StaffRollScreenState& staffRoll = *screen;
        navigator.push(std::move(screen));
        // As the application's stack view does, the view keeps its route until it lets go.
        navigator.top()->retain();
        shown.append(navigator.top());
        // Has to be set before the snippet loads, because the snippet binds its state property to
        // this name.
        harness.engine().rootContext()->setContextProperty("screenState", &staffRoll);
        root = harness.loadSnippet("import Velmoria\nStaffRollScreen { state: screenState }\n");
        frames.presentFrame();
        scheduler.advance(2s);
        harness.settle();
        return staffRoll;
    }

    // Gives null when no view could be loaded, so the tests assert root first and then use the
    // items they look up.
    QQuickItem* item(const char* name) const
    {
        return root ? findItem(root, QString::fromLatin1(name)) : nullptr;
    }

    // One notch of the mouse wheel towards the end of the page over the middle of the window.
    void wheelDown()
    {
        const QPointF point(640, 360);
        // Qt counts wheel angles in eighths of a degree: 120 is one notch of 15 degrees, and a
        // negative value scrolls down. The pixel delta is left null, so only the angle describes
        // the turn.
        QWheelEvent wheel(point, harness.window().mapToGlobal(point), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // A wheel turned now and then, not in one fast spin.
        wheelTime += 1000;
        wheel.setTimestamp(wheelTime);
        QCoreApplication::sendEvent(&harness.window(), &wheel);
        // Lets the scroll that the notch started play on before the caller reads positions.
        harness.stepAnimations(500ms);
    }

    // Titles and names count from 1 while the item names count from 0: with two sections,
    // "staffSection0" shows "部門 1" or "Section 1" and the single name "Name 1".
    static StaffRollConfig withSections(int count)
    {
        StaffRollConfig config;
        for (int i = 0; i < count; ++i) {
            config.sections.append({QStringLiteral("部門 %1").arg(i + 1),
                                    QStringLiteral("Section %1").arg(i + 1),
                                    {QStringLiteral("Name %1").arg(i + 1)}});
        }
        return config;
    }

    // Declared before the harness and therefore destroyed after it, because the engine's image
    // provider draws from this cache.
    ImageCache images;
    QmlHarness harness{QSize(1280, 720)};
    // The root of the view loaded last, or null when loading failed.
    QQuickItem* root = nullptr;
    quint64 wheelTime = 0;
    QList<QPointer<PageRoute>> shown;
};

// Runs the four pairs of credit length and window size. In each, the button has to be visible,
// fully opaque and wholly inside the window at every step, both while time passes and while the
// credits scroll.
TEST_F(StaffRollScreenViewTest, TheButtonStaysInTheWindowAfterTheFadeForShortAndTallCredits)
{
    for (const int sections : {2, 40}) {
        for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
            SCOPED_TRACE(QStringLiteral("%1 sections in %2x%3")
                             .arg(sections)
                             .arg(window.width())
                             .arg(window.height())
                             .toStdString());
            harness.resize(window);
            show(withSections(sections));
            ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
            QQuickItem* scroller = item("staffRollScroller");
            QQuickItem* button = item("returnToTitleButton");
            const QRectF inside{QPointF(), QSizeF(window)};
            const auto buttonInSight = [&] {
                return button->isVisible() && shownOpacity(*button) == 1.0 &&
                       inside.contains(sceneRect(*button));
            };
            // The page starts at its top.
            EXPECT_EQ(scroller->property("contentY").toDouble(), 0.0);
            // Two sections fit into either window, so there is nothing to scroll; forty do not fit
            // and make the page interactive.
            EXPECT_EQ(scroller->property("interactive").toBool(), sections == 40);
            EXPECT_TRUE(inside.contains(sceneRect(*item("staffSection0"))));
            // Left alone for a minute, then wheeled to the end of the credits.
            for (int step = 0; step < 60; ++step) {
                // Two clocks run side by side: the scheduler drives the application's timers, the
                // harness the QML animations. Both move by the same second.
                scheduler.advance(1s);
                harness.stepAnimations(1000ms);
                ASSERT_TRUE(buttonInSight()) << "after " << step + 1 << " s";
            }
            // The limit of 500 notches ends the loop for a page that does not reach its end; the
            // check after the loop then reports it.
            for (int notches = 0; notches < 500 && !scroller->property("atYEnd").toBool();
                 ++notches) {
                wheelDown();
                ASSERT_TRUE(buttonInSight()) << "after " << notches + 1 << " notches";
            }
            EXPECT_TRUE(scroller->property("atYEnd").toBool());
            // The last line of the credits ends above the button.
            EXPECT_LE(sceneRect(*item("thankYouMessage")).bottom(), sceneRect(*button).top());
        }
    }
    // The four passes left four staff rolls above the title, so a depth of 1 shows that the button
    // returns to the title itself and not merely to the screen below.
    tap(*item("returnToTitleButton"));
    scheduler.flush();
    scheduler.advance(1s);
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_NE(top<HomeScreenState>(), nullptr);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST_F(StaffRollScreenViewTest, TheShippedLogoStandsClearOfTheCredits)
{
    for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(window.width());
        harness.resize(window);
        show(game->systemData().staffRollConfig);
        ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
        const QQuickItem* image = item("staffRollLogoImage");
        // In Qt Quick's image status, 1 means ready. The image loads on its own time and its size
        // is known only afterwards, so measuring earlier would give a meaningless rectangle.
        ASSERT_TRUE(processEventsUntil([&] { return image->property("status").toInt() == 1; }));
        harness.settle();
        ASSERT_TRUE(item("staffRollLogo")->isVisible());
        // As drawn: scaled about its centre and moved by the offset.
        const QRectF logo = sceneRect(*image);
        EXPECT_GT(logo.height(), 0.0);
        EXPECT_GE(logo.top(), 0.0);
        EXPECT_LE(logo.bottom(), sceneRect(*item("staffSectionTitle")).top());
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST_F(StaffRollScreenViewTest, ShortCreditsStartAtTheTopInTheLanguageOfTheInterface)
{
    const struct {
        const char* name;
        std::shared_ptr<const AppLocalizations> texts;
        QString sectionTitle;
        QString thankYou;
        QString button;
    } cases[] = {
        {"ja", std::make_shared<AppLocalizationsJa>(), "部門 1", "ありがとうございました",
         "タイトルに戻る"},
        {"en", std::make_shared<AppLocalizationsEn>(), "Section 1", "Thank you", "Return to Title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before show(), so that the new screen and its view are built with these texts. Both
        // cases use the same credits, which carry a Japanese and an English title for each
        // section.
        context.localizations = c.texts;
        show(withSections(2));
        ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
        QQuickItem* scroller = item("staffRollScroller");
        EXPECT_FALSE(scroller->property("interactive").toBool());
        // 60 design units below the canvas's top: 40 in this window.
        const QRectF first = sceneRect(*item("staffSection0"));
        // The scale is 1280 / 1920 = 2/3, and 60 x 2/3 = 40. The middle of the window is at 1280 /
        // 2 = 640.
        EXPECT_NEAR(first.top(), 40.0, 0.5);
        EXPECT_NEAR(first.center().x(), 640.0, 0.5);
        EXPECT_EQ(item("staffSectionTitle")->property("text").toString(), c.sectionTitle);
        EXPECT_EQ(item("thankYouTitle")->property("text").toString(), c.thankYou);
        EXPECT_EQ(item("returnToTitleButton")->property("text").toString(), c.button);
        EXPECT_TRUE(QRectF(0, 0, 1280, 720).contains(sceneRect(*item("returnToTitleButton"))));
        EXPECT_EQ(item("buttonLabel")->property("font").value<QFont>().weight(), QFont::Bold);
        EXPECT_DOUBLE_EQ(item("staffRollFrame")->opacity(), 1.0);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
    }
}

TEST_F(StaffRollScreenViewTest, AMissingLogoFileShowsNoLogoAndTheCreditsStartAtTheTop)
{
    QTemporaryDir folder;
    StaffRollConfig config = withSections(1);
    // The folder is new and empty, so the path is well formed but leads to no file.
    config.image = folder.filePath("missing.png");
    show(config);
    ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
    EXPECT_FALSE(item("staffRollLogo")->isVisible());
    const QQuickItem* block = item("staffRollBlock");
    // Mapped into the block instead of the scene, the position stays in design units: 60 here,
    // where the previous test reads 40 from the scaled window. A hidden logo must not push the
    // credits down.
    const QRectF credits = item("staffRollCredits")->mapRectToItem(block, QRectF(0, 0, 1, 1));
    EXPECT_NEAR(credits.top(), 60.0, 0.01);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

using EndingScreenViewTest = StaffRollScreenViewTest;

TEST_F(EndingScreenViewTest, TheEndingScreenIsASpinnerOnBlack)
{
    // Lives on the test's own stack and is not pushed on the navigator, so the view only borrows
    // it.
    EndingScreenState ending(context, nullptr);
    harness.engine().rootContext()->setContextProperty("screenState", &ending);
    root = harness.loadSnippet("import Velmoria\nEndingScreen { state: screenState }\n");
    ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
    harness.settle();
    EXPECT_EQ(root->property("color").value<QColor>(), QColor(Qt::black));
    QQuickItem* spinner = item("endingSpinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_NEAR(sceneRect(*spinner).center().x(), 640.0, 0.5);
    EXPECT_NEAR(sceneRect(*spinner).center().y(), 360.0, 0.5);
    // The view has to go before ending does at the end of this body; the replacement in TearDown()
    // would come too late.
    harness.loadSnippet("import QtQuick\nItem {}\n");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

} // namespace
} // namespace velmoria::test
