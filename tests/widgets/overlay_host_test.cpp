/*
 * Keys and mouse buttons sent to a real window check who gets the back command while a layer holds
 * open entries. Each test starts from the fixture's scene, where counters on the root record the
 * dismiss() calls and the Escape presses that reach the screen underneath. Entries are opened
 * through functions of the snippet, and the tests then compare the layer's entry list with the
 * counters and with its backRequested signal.
 */
#include "widgets/overlay_host.h"

#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include <functional>
#include <utility>
#include <vector>

namespace velmoria::test {
namespace {

// A screen whose focused item hears the keys the layer lets through, a layer, and two kinds of
// entry: one that dismisses itself its own way, and a plain one.
class OverlayHostTest : public testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so the tests can use root and layer
    // without checking them again.
    void SetUp() override
    {
        root = harness.loadSnippet(
            "import QtQuick\n"
            "import Velmoria\n"
            "Item {\n"
            "    property int screenEscapes: 0\n"
            "    property int dismissCalls: 0\n"
            "    Item {\n"
            "        objectName: 'screen'\n"
            "        focus: true\n"
            "        Keys.onEscapePressed: screenEscapes++\n"
            "    }\n"
            "    OverlayLayer { id: host; objectName: 'layer'; anchors.fill: parent }\n"
            "    Component {\n"
            "        id: dismissable\n"
            "        Item { id: entry; function dismiss() { dismissCalls++; host.close(entry) } }\n"
            "    }\n"
            "    Component { id: plain; Item {} }\n"
            "    function openDismissable() { return host.open(dismissable) }\n"
            "    function openPlain() { return host.open(plain) }\n"
            "}\n");
        ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
        layer = harness.find<OverlayHost>(QStringLiteral("layer"));
        // The screen's item hears keys only with active focus, which its window has to be active
        // for.
        harness.window().requestActivate();
        harness.settle();
    }

    // Calls one of the snippet's open functions by name. An untyped QML function returns its
    // result as a QVariant, from which the item is taken; the result is null if the call gave no
    // item, so a test that uses the entry checks it first. The scene is settled before returning,
    // so sizes can be read at once.
    QQuickItem* open(const char* function)
    {
        QVariant entry;
        QMetaObject::invokeMethod(root, function, Q_RETURN_ARG(QVariant, entry));
        harness.settle();
        return entry.value<QQuickItem*>();
    }

    QmlHarness harness{QSize(640, 360)};
    // This and the layer below belong to the loaded scene and are only borrowed here.
    QQuickItem* root = nullptr;
    OverlayHost* layer = nullptr;
};

TEST_F(OverlayHostTest, EscapeDismissesOnlyTheTopEntryThenReachesTheScreenAgain)
{
    QQuickItem* below = open("openDismissable");
    QQuickItem* top = open("openPlain");
    ASSERT_NE(below, nullptr);
    ASSERT_NE(top, nullptr);
    // Entries are listed in the order of opening, with the top one last.
    EXPECT_EQ(layer->entries(), (QList<QQuickItem*>{below, top}));
    // The plain entry sets no size in the snippet, so filling the whole 640 by 360 window is the
    // layer's doing.
    EXPECT_EQ(sceneRect(*top), QRectF(0, 0, 640, 360));

    // An entry without a dismiss() of its own is closed.
    pressKey(harness.window(), Qt::Key_Escape);
    EXPECT_EQ(layer->entries(), QList<QQuickItem*>{below});
    pressKey(harness.window(), Qt::Key_Escape);
    // The lower entry goes through its own dismiss(), which counts the call and then closes itself
    // through the host. A layer that closed it directly would leave the counter at 0.
    EXPECT_EQ(root->property("dismissCalls"), 1);
    EXPECT_EQ(layer->count(), 0);
    // Both presses so far were used up by the layer; the next one finds no entry and goes on to
    // the screen.
    EXPECT_EQ(root->property("screenEscapes"), 0);

    pressKey(harness.window(), Qt::Key_Escape);
    EXPECT_EQ(root->property("screenEscapes"), 1);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

// The mouse's back button, pressed and released at the middle of the window.
void pressBackButton(QQuickWindow& window)
{
    const QPointF point(window.width() / 2.0, window.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, point, window.mapToGlobal(point), Qt::BackButton,
                      Qt::BackButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    // The held buttons are those after the event, so the press lists the back button and the
    // release lists none. The events are sent, not posted, so the window has handled both when
    // this function returns.
    QMouseEvent release(QEvent::MouseButtonRelease, point, window.mapToGlobal(point),
                        Qt::BackButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
}

// Runs the same steps for both ways of going back. The first press closes the open entry and must
// stay unannounced; the second finds the layer empty and must be announced exactly once.
TEST_F(OverlayHostTest, TheBackKeyGoesToAnOpenEntryFirstAndIsAnnouncedOnlyWhenNoneIsOpen)
{
    const std::vector<std::pair<const char*, std::function<void()>>> keys = {
        {"Escape", [this] { pressKey(harness.window(), Qt::Key_Escape); }},
        {"the mouse's back button", [this] { pressBackButton(harness.window()); }},
    };
    for (const auto& [name, press] : keys) {
        SCOPED_TRACE(name);
        int announced = 0;
        const QMetaObject::Connection counting =
            QObject::connect(layer, &OverlayHost::backRequested, [&announced] { ++announced; });
        open("openPlain");
        ASSERT_EQ(layer->count(), 1);

        press();
        EXPECT_EQ(layer->count(), 0);
        EXPECT_EQ(announced, 0);
        press();
        EXPECT_EQ(announced, 1);
        // The layer outlives this pass of the loop but the counter does not. Without this, the
        // next pass would also call the old lambda, through a reference to a variable that is
        // gone.
        QObject::disconnect(counting);
    }
}

TEST_F(OverlayHostTest, AnyItemOfTheWindowFindsTheLayer)
{
    // The screen is the layer's sibling, so a walk up through its parents alone would not meet the
    // layer.
    EXPECT_EQ(OverlayHost::of(harness.find(QStringLiteral("screen"))), layer);
    // This item has no parent and no window, so there is no layer to find and the answer is null.
    QQuickItem outside;
    EXPECT_EQ(OverlayHost::of(&outside), nullptr);
}

} // namespace
} // namespace velmoria::test
