/*
 * Checks choice dialogs first through the service alone and then as drawn in the overlay layer.
 * showChoices() returns a task that ends with the index of the pick, or with no value when the
 * scope object dies first; watchTask() records that answer while the tests act on the open route
 * or on its items. Answers arrive through the event loop, so the tests process events until one is
 * done. Indices count from 0, the numbers shown to the player from 1.
 */
#include "helpers/await_task.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "style/ui_colors.h"
#include "widgets/custom_dialog.h"
#include "widgets/overlay_host.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <chrono>
#include <optional>

namespace velmoria::test {
namespace {

using namespace std::chrono_literals;

// The dialog transition.
constexpr std::chrono::milliseconds transition = 300ms;

// --- The service, without a view ----------------------------------------------------------------

TEST(ChoiceDialog, OnlyAPickClosesItAndTheEndOfItsScopeClosesItWithoutOne)
{
    CustomDialog dialogs;
    // On the heap, so that the test can end the scope while a dialog is still open.
    auto scope = std::make_unique<QObject>();
    const auto answer = watchTask(dialogs.showChoices(
        QStringLiteral("Please select"), {QStringLiteral("A"), QStringLiteral("B")}, scope.get()));
    ASSERT_EQ(dialogs.openCount(), 1);
    DialogRoute& route = *dialogs.openDialogs().first();
    EXPECT_TRUE(route.isChoice());
    EXPECT_EQ(route.choices(), (QStringList{"A", "B"}));
    // None of these is a pick: two choices allow only the indices 0 and 1, so 2 is out of range,
    // and neither dismiss() nor press() closes a choice dialog.
    route.dismiss();
    route.choose(2);
    route.press(0);
    EXPECT_TRUE(route.isOpen());

    route.choose(1);
    ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
    // The answer is the position in the list, so 1 stands for "B".
    EXPECT_EQ(answer->take(), std::optional<qsizetype>(1));

    const auto second = watchTask(
        dialogs.showChoices(QStringLiteral("Please select"), {QStringLiteral("A")}, scope.get()));
    // The dialog leaves the list at once, but its task ends only when events are processed. An
    // empty optional tells this end apart from a pick of index 0.
    scope.reset();
    EXPECT_EQ(dialogs.openCount(), 0);
    ASSERT_TRUE(processEventsUntil([&] { return second->done; }));
    EXPECT_EQ(second->take(), std::nullopt);
}

// --- The view in the overlay layer --------------------------------------------------------------

class ChoiceDialogView : public testing::Test {
protected:
    void SetUp() override
    {
        // The layer takes the rectangle behind it as its backdrop, so the scene needs something
        // drawn below the dialogs.
        QQuickItem* root = harness.loadSnippet(
            "import QtQuick\n"
            "import Velmoria\n"
            "Item {\n"
            "    Rectangle { id: screens; anchors.fill: parent; color: 'navy' }\n"
            "    OverlayLayer { objectName: 'layer'; anchors.fill: parent; backdrop: screens }\n"
            "}\n");
        ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
        layer = harness.find<OverlayHost>(QStringLiteral("layer"));
        ASSERT_NE(layer, nullptr);
        // The layer shows whatever this service has open, so a dialog requested in a test appears
        // without further wiring.
        layer->setProperty("dialogs", QVariant::fromValue<QObject*>(&dialogs));
    }

    // The one open dialog once its opening transition has run.
    QQuickItem* openView()
    {
        // Settling lets the layer create its entry; only then is there a transition to step
        // through. With no entry, or more than one, the result is null and the caller's assertion
        // fails.
        harness.settle();
        harness.stepAnimations(transition);
        return layer->count() == 1 ? layer->entries().first() : nullptr;
    }

    static QQuickItem* part(QQuickItem* view, const QString& name) { return findItem(view, name); }

    // Declared first: the views go before the routes they show.
    CustomDialog dialogs;
    // Destroyed after the harness but before the service, so a dialog still open at the end of a
    // test closes while its service exists.
    QObject scope;
    QmlHarness harness{QSize(1920, 1080)};
    OverlayHost* layer = nullptr;
};

TEST_F(ChoiceDialogView, FiveNumberedChoicesATapOnTheThirdAnswersTwoOutsideAndEscapeDoNothing)
{
    const QStringList texts = {"One", "Two", "Three", "Four", "Five"};
    const auto answer =
        watchTask(dialogs.showChoices(QStringLiteral("Please select"), texts, &scope));
    QQuickItem* view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(part(view, "choiceTitle")->property("text"), "Please select");
    EXPECT_EQ(part(view, "choiceIcon")->property("text"), "help_outline");
    QRectF previous;
    for (int i = 0; i < 5; ++i) {
        // Item names count from 0 and the displayed number from 1: "choiceItem2" shows 3 and
        // answers with index 2.
        QQuickItem* item = part(view, QStringLiteral("choiceItem%1").arg(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->property("number"), i + 1);
        EXPECT_EQ(part(item, "choiceText")->property("text"), texts[i]);
        // One below the other, 20 apart.
        if (i > 0) {
            // The window is 1920 wide, which gives scale 1, so the gap measured in the scene
            // equals the one in design units.
            EXPECT_NEAR(sceneRect(*item).top() - previous.bottom(), 20, 0.01);
        }
        previous = sceneRect(*item);
    }
    // 720 wide inside 800 at scale 1.
    EXPECT_NEAR(part(view, "choiceBox")->width(), 720, 0.01);
    EXPECT_NEAR(part(view, "choiceFrame")->width(), 800, 0.01);
    EXPECT_EQ(view->findChild<QQuickItem*>("choiceBarrier")->property("color").value<QColor>(),
              QColor::fromRgbF(0, 0, 0, 0.7));

    // The point is close to the window's corner, outside the frame. Both inputs must leave the
    // route in the service and its entry in the layer.
    tapAt(harness.window(), {20, 20});
    pressKey(harness.window(), Qt::Key_Escape);
    harness.settle();
    EXPECT_EQ(dialogs.openCount(), 1);
    EXPECT_EQ(layer->count(), 1);

    tap(*part(view, "choiceItem2"));
    // Awaited before any further animation step, so the answer must not depend on the leaving
    // transition. The layer's entry is checked only after that transition has run.
    ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
    EXPECT_EQ(answer->take(), std::optional<qsizetype>(2));
    harness.stepAnimations(transition);
    EXPECT_TRUE(processEventsUntil([&] { return layer->count() == 0; }));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST_F(ChoiceDialogView, ChoiceTextsArePlainTextCutAfterThreeLinesAndTheHoverShowsTheArrow)
{
    // Read as rich text, this would turn bold and try to load an image that does not exist. Plain
    // text shows the tags as they were written.
    const QString markup = QStringLiteral("<b>x</b> <img src=\"missing.png\">");
    // 30 characters repeated 40 times make 1200, far more than three lines of the box can hold.
    const QString longText = QStringLiteral("A choice that goes on and on. ").repeated(40);
    const auto answer =
        watchTask(dialogs.showChoices(QStringLiteral("Please select"), {markup, longText}, &scope));
    QQuickItem* view = openView();
    ASSERT_NE(view, nullptr);

    QQuickItem* first = part(view, "choiceItem0");
    QQuickItem* shown = part(first, "choiceText");
    EXPECT_EQ(shown->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(shown->property("text"), markup);
    QQuickItem* cut = part(part(view, "choiceItem1"), "choiceText");
    EXPECT_EQ(cut->property("lineCount"), 3);
    EXPECT_TRUE(cut->property("truncated").toBool());

    // Under the pointer: the arrow and the heavier text.
    EXPECT_FALSE(part(first, "choiceArrow")->isVisible());
    EXPECT_EQ(shown->property("font").value<QFont>().weight(), 500);
    QQuickItem* area = part(first, "choiceArea");
    const QPointF centre = area->mapToScene(QPointF(area->width() / 2, area->height() / 2));
    // Sent to the window, which passes it on to the item under the pointer as it does with real
    // input. No button is held, so this is a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, centre, harness.window().mapToGlobal(centre), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&harness.window(), &move);
    harness.settle();
    EXPECT_TRUE(part(first, "choiceArrow")->isVisible());
    EXPECT_EQ(shown->property("font").value<QFont>().weight(), 600);

    // A press ripples, masked to the item's rounded corners.
    QMouseEvent press(QEvent::MouseButtonPress, centre, harness.window().mapToGlobal(centre),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // No release follows, so the press starts the ripple without completing a tap. The dialog is
    // therefore still open and is answered through its route at the end.
    QCoreApplication::sendEvent(&harness.window(), &press);
    harness.settle();
    const QQuickItem* ripple = part(first, "choiceRipple");
    EXPECT_TRUE(ripple->property("running").toBool());
    // The ripple has to follow the item's own radius, or it would paint over the rounded corners.
    EXPECT_EQ(ripple->property("radius").toDouble(), first->property("radius").toDouble());
    EXPECT_GT(ripple->property("radius").toDouble(), 0.0);
    EXPECT_TRUE(part(first, "rippleMask")->isVisible());
    EXPECT_EQ(part(first, "rippleWave")->property("color").value<QColor>(),
              UiColors::choiceRipple());

    dialogs.openDialogs().first()->choose(0);
    ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

} // namespace
} // namespace velmoria::test
