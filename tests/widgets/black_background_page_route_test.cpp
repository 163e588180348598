/*
 * Checks the fade between screens, first as a plain opacity curve and then inside a StackView that
 * uses the route's transitions. The fixture loads the navigator, pushes and pops through its QML
 * functions and moves the animations forward by hand, so the opacity can be read at a chosen
 * moment. After a push or pop the harness has to settle before stepping, since the transition
 * begins with work that is posted. The last test adds mouse clicks with times of their own to see
 * which of them a new screen accepts.
 */
#include "widgets/black_background_page_route.h"

#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velmoria {
namespace {

TEST(BlackBackgroundPageRoute, OpacityEasesInAndOutOverTheTransition)
{
    // The curve is symmetrical about its middle: 0.1291 at a quarter and 0.8709 at three quarters
    // add up to 1. The view tests below meet the same values at 100 ms and 300 ms of the 400.
    const std::pair<double, double> cases[] = {{0.0, 0.0}, {0.1, 0.0200},  {0.25, 0.1291},
                                               {0.5, 0.5}, {0.75, 0.8709}, {1.0, 1.0}};
    for (const auto& [progress, opacity] : cases)
        EXPECT_NEAR(BlackBackgroundPageRoute::opacityAt(progress), opacity, 1e-3) << progress;
    EXPECT_EQ(BlackBackgroundPageRoute::transitionDuration(), 400);
}

// A navigator's stack with the route's transitions, one screen already shown.
const QByteArray navigator = R"(
import QtQuick
import QtQuick.Controls
import Velmoria

StackView {
    id: stack

    property Component page: Component { BlackBackgroundPage {} }
    property Component nextScreen: Component { Rectangle { objectName: "next"; color: "navy" } }

    // A screen with one button over the whole of it.
    property Component buttonScreen: Component {
        Rectangle {
            objectName: "buttonScreen"
            property int clicks: 0
            color: "teal"
            MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
        }
    }

    function pushNext() { push(page, {builder: nextScreen}) }
    function pushButtonScreen() { push(page, {builder: buttonScreen}) }
    function popPage() { pop() }

    BlackBackgroundPageTransitions { id: fade }
    pushEnter: fade.enter
    pushExit: fade.stay
    popEnter: fade.stay
    popExit: fade.leave
    replaceEnter: fade.enter
    replaceExit: fade.stay

    initialItem: Rectangle {
        objectName: "first"
        property int counter: 41
        color: "darkred"
        // A button that changes the screen at once.
        MouseArea { anchors.fill: parent; onClicked: stack.pushButtonScreen() }
    }
}
)";

class BlackBackgroundPageRouteView : public testing::Test {
protected:
    void SetUp() override
    {
        root = harness.loadSnippet(navigator);
        ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
    }

    void step(int ms) { harness.stepAnimations(std::chrono::milliseconds(ms)); }
    QQuickItem* top() const { return root->property("currentItem").value<QQuickItem*>(); }

    test::QmlHarness harness{QSize(800, 450)};
    QQuickItem* root = nullptr;
};

TEST_F(BlackBackgroundPageRouteView, PushFadesTheNewScreenInOverBlackWhileTheOneBelowStays)
{
    QQuickItem* first = harness.find("first");
    // The QML starts the counter at 41. Finding 42 after the pop shows that the screen below was
    // kept and not built anew.
    first->setProperty("counter", 42);
    QMetaObject::invokeMethod(root, "pushNext");
    QQuickItem* page = top();
    ASSERT_NE(page, first);
    QQuickItem* screen = page->property("screen").value<QQuickItem*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), "next");
    // The backdrop under the screen fills the route.
    QQuickItem* backdrop = page->childItems().first();
    EXPECT_EQ(backdrop->property("color").value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(backdrop->size(), QSizeF(800, 450));

    // The transition starts once the push's posted work has run.
    harness.settle();
    step(100);
    EXPECT_NEAR(page->opacity(), 0.1292, 0.01);
    step(100);
    EXPECT_NEAR(page->opacity(), 0.5, 0.01);
    // The page fades as a whole, backdrop and screen together, so the screen's own opacity stays
    // at 1.
    EXPECT_EQ(screen->opacity(), 1.0);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->opacity(), 1.0);
    EXPECT_EQ(first->position(), QPointF(0, 0));

    step(200);
    EXPECT_EQ(page->opacity(), 1.0);
    EXPECT_FALSE(root->property("busy").toBool());

    // Popping fades the layer out and uncovers the screen below as it was left.
    QMetaObject::invokeMethod(root, "popPage");
    harness.settle();
    step(100);
    EXPECT_NEAR(page->opacity(), 0.8708, 0.01);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->opacity(), 1.0);
    // This completes the 400 ms. The stack destroys a popped item that it created from a
    // component, so the page pointer must not be used from here on.
    step(300);
    EXPECT_EQ(top(), first);
    EXPECT_EQ(first->property("counter").toInt(), 42);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST_F(BlackBackgroundPageRouteView, AScreenCoveredDuringItsFadeInIsWhollyShownOnceUncovered)
{
    // An event screen pushed a frame after location selection, or late in its fade.
    for (const int coveredAfterMs : {16, 300}) {
        SCOPED_TRACE(coveredAfterMs);
        QMetaObject::invokeMethod(root, "pushNext");
        QQuickItem* page = top();
        harness.settle();
        step(coveredAfterMs);
        ASSERT_LT(page->opacity(), 1.0);
        QMetaObject::invokeMethod(root, "pushNext");
        harness.settle();
        step(400);
        EXPECT_EQ(page->opacity(), 1.0) << "below the screen above, the screen is whole";

        QMetaObject::invokeMethod(root, "popPage");
        harness.settle();
        step(400);
        ASSERT_EQ(top(), page);
        EXPECT_EQ(page->opacity(), 1.0);
        // The second pop returns to the first screen, so the next round starts from the same
        // stack.
        QMetaObject::invokeMethod(root, "popPage");
        harness.settle();
        step(400);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST_F(BlackBackgroundPageRouteView, AScreenTakesNoPressBeforeItHasEnteredNorTheRestOfADoubleClick)
{
    struct Case {
        const char* name;
        // Clicks at (pressed, released) times of the platform's clock, in ms; the screen change
        // happens before the first of them, or is made by it when `clickChanges` is set.
        QList<std::pair<int, int>> clicks;
        bool clickChanges;
        // Stepped before each click but the first.
        int stepMs;
        int clicksTaken;
    };
    const Case cases[] = {
        {"a click during the entrance", {{1000, 1050}}, false, 100, 0},
        {"a click once it has entered", {{1000, 1050}}, false, 500, 1},
        {"a double click begun on the screen before", {{1000, 1050}, {1150, 1200}}, true, 500, 0},
        {"a double click begun on the screen before, then one of its own",
         {{1000, 1050}, {1150, 1200}, {3000, 3050}},
         true,
         500,
         1},
        {"a double click on the screen itself", {{3000, 3050}, {3150, 3200}}, false, 500, 2},
    };
    const QPointF point(400, 225);
    // The platform's clock goes on from case to case.
    int clock = 0;
    for (const Case& c : cases) {
        // Ten seconds lie between the cases, so that a click of one cannot pair up with the last
        // click of the case before.
        clock += 10000;
        SCOPED_TRACE(c.name);
        // Loads a fresh navigator for the case. An ASSERT that fails inside SetUp returns from
        // SetUp alone, so the macro is needed to stop this test as well.
        ASSERT_NO_FATAL_FAILURE(SetUp());
        if (!c.clickChanges) {
            QMetaObject::invokeMethod(root, "pushButtonScreen");
            harness.settle();
        }
        for (qsizetype i = 0; i < c.clicks.size(); ++i) {
            // Stepping moves the animations, while the clicks carry their own times. The two are
            // independent: 500 ms of animation can pass between clicks that are 100 ms apart by
            // the platform's clock.
            if (i > 0 || !c.clickChanges)
                step(c.stepMs);
            test::platformClick(harness.window(), point, clock + c.clicks[i].first,
                                clock + c.clicks[i].second);
            harness.settle();
        }
        step(500);
        QQuickItem* screen = harness.find("buttonScreen");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->property("clicks").toInt(), c.clicksTaken);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

} // namespace
} // namespace velmoria
