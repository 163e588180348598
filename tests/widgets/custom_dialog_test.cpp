/*
 * Tests dialogs from request to answer: first the service alone, then its views in an overlay
 * layer, and last the blur in the pixels of a real window. Asking CustomDialog for a dialog gives
 * a task and adds a DialogRoute to its open dialogs; pressing, dismissing or closing that route
 * settles what the task yields. The tests act on the route directly or through taps, keys and
 * clicks in the window, then compare the answer. A closed route leaves the service at once, but
 * its answer needs the event loop and its view a closing transition, so events and animation steps
 * come in between.
 */
#include "widgets/custom_dialog.h"

#include "helpers/await_task.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "helpers/stepped_animation_driver.h"
#include "l10n/app_localizations_en.h"
#include "style/ui_colors.h"
#include "widgets/overlay_host.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

namespace velmoria::test {
namespace {

using namespace std::chrono_literals;

// How long the dialog's opening and closing transitions run.
constexpr std::chrono::milliseconds transition = 300ms;

// A destructive confirm shared by the service and view tests, with Cancel as button 0 and OK as
// button 1. It has no co_await of its own and simply hands on the service's task.
QCoro::Task<std::optional<bool>> confirmReturnToTitle(CustomDialog& dialogs)
{
    return dialogs.showConfirm(QStringLiteral("Confirmation"),
                               QStringLiteral("Return to title?\n(Unsaved data will be lost)"),
                               QStringLiteral("warning"), QColor(0xFFEF5350),
                               QStringLiteral("Cancel"), QStringLiteral("OK"), true);
}

// --- The service, without a view -------------------------------------------------------------

TEST(CustomDialog, ConfirmAnswersTrueForConfirmFalseForCancelAndNoneForATapOutside)
{
    // Three outcomes must stay distinct: true for confirm, false for cancel, and an empty optional
    // when the player chose neither button.
    struct Case {
        const char* how;
        std::function<void(DialogRoute&)> answer;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"confirm button", [](DialogRoute& route) { route.press(1); }, true},
        {"cancel button", [](DialogRoute& route) { route.press(0); }, false},
        {"tap outside", [](DialogRoute& route) { route.dismiss(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CustomDialog dialogs;
        const auto answer = watchTask(confirmReturnToTitle(dialogs));
        // No events are processed before this check: the dialog has to be open as soon as the
        // request has been made and watched.
        ASSERT_EQ(dialogs.openCount(), 1);
        DialogRoute& route = *dialogs.openDialogs().first();
        c.answer(route);
        // Closing takes effect inside the press or dismiss call, while the answer may arrive only
        // once events run. The route is still read here after it has left the open dialogs, so the
        // service must not delete it on the spot.
        EXPECT_FALSE(route.isOpen());
        EXPECT_EQ(dialogs.openCount(), 0);
        ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
        EXPECT_EQ(answer->take(), c.expected);
    }
}

// Asks for the same dialog twice, changing only the destructive flag, so that a difference in the
// confirm button can come from nothing else. The flag must leave the cancel button alone and the
// confirm button primary in both rounds.
TEST(CustomDialog, ConfirmHasCancelThenAPrimaryConfirmRedOnlyWhenDestructive)
{
    for (const bool destructive : {true, false}) {
        SCOPED_TRACE(destructive ? "destructive" : "not destructive");
        CustomDialog dialogs;
        const auto answer = watchTask(dialogs.showConfirm(
            QStringLiteral("Skip"), QStringLiteral("Skip location selection and advance time?"),
            QStringLiteral("skip_next"), QColor(0xFFFF9800), QStringLiteral("Cancel"),
            QStringLiteral("Skip"), destructive));
        DialogRoute& route = *dialogs.openDialogs().first();
        EXPECT_EQ(route.title(), "Skip");
        EXPECT_EQ(route.message(), "Skip location selection and advance time?");
        EXPECT_EQ(route.iconColor(), QColor(0xFFFF9800));
        ASSERT_EQ(route.actions().size(), 2);
        EXPECT_EQ(route.actions()[0].label, "Cancel");
        EXPECT_FALSE(route.actions()[0].isPrimary);
        EXPECT_FALSE(route.actions()[0].isDestructive);
        EXPECT_EQ(route.actions()[1].label, "Skip");
        EXPECT_TRUE(route.actions()[1].isPrimary);
        EXPECT_EQ(route.actions()[1].isDestructive, destructive);

        // The action list above holds roles; this is the same button as the view receives it, with
        // the roles already turned into colours.
        const DialogActionData confirm = route.actionViews()[1];
        EXPECT_EQ(confirm.label, "Skip");
        EXPECT_EQ(confirm.background, destructive ? QColor(0xFFD32F2F) : QColor(0xFF2196F3));
        // The blue border is half transparent (0x80 of 0xFF). It needs fromRgba, because building
        // a QColor straight from a QRgb drops the alpha and makes the colour opaque.
        EXPECT_EQ(confirm.border, destructive ? QColor(0xFFEF5350) : QColor::fromRgba(0x802196F3));
        route.dismiss();
        ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
    }
}

// Covers all four combinations of the two flags. The first two rows expect the same reds, so
// destructive outranks primary; blue appears only for primary alone, and a button with neither
// flag gets translucent white, from 0x1A (about 10 %) to 0x26 (about 15 %) when hovered.
TEST(CustomDialog, ButtonColoursFollowTheRoleDestructiveFirst)
{
    struct Case {
        bool primary;
        bool destructive;
        QRgb background;
        QRgb hovered;
        QRgb border;
    };
    const Case cases[] = {
        {true, true, 0xFFD32F2F, 0xFFE53935, 0xFFEF5350},
        {false, true, 0xFFD32F2F, 0xFFE53935, 0xFFEF5350},
        {true, false, 0xFF2196F3, 0xE62196F3, 0x802196F3},
        {false, false, 0x1AFFFFFF, 0x26FFFFFF, 0x4DFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "primary " << c.primary << ", destructive " << c.destructive);
        DialogAction action;
        action.isPrimary = c.primary;
        action.isDestructive = c.destructive;
        const DialogActionColors colors = dialogActionColors(action);
        // Compared as rgba values so that the alpha counts too: the plain button's background,
        // hover and border are the same white and differ in nothing else.
        EXPECT_EQ(colors.background.rgba(), c.background);
        EXPECT_EQ(colors.hoveredBackground.rgba(), c.hovered);
        EXPECT_EQ(colors.border.rgba(), c.border);
    }
}

// The single button comes from showInfo itself, which is given only a label. Pressing it must be
// enough to finish the task, with no action supplied by the caller.
TEST(CustomDialog, InfoHasOneOkThatClosesIt)
{
    CustomDialog dialogs;
    const auto closed = watchTask(dialogs.showInfo(
        QStringLiteral("Load Failed"), QStringLiteral("Failed to load save data: x"),
        QStringLiteral("error"), QColor(0xFFEF5350), AppLocalizationsEn().ok()));
    DialogRoute& route = *dialogs.openDialogs().first();
    ASSERT_EQ(route.actions().size(), 1);
    EXPECT_EQ(route.actions()[0].label, "OK");
    EXPECT_TRUE(route.actions()[0].isPrimary);
    EXPECT_FALSE(route.actions()[0].isDestructive);
    route.press(0);
    EXPECT_TRUE(processEventsUntil([&] { return closed->done; }));
}

// Separates pressing a button from closing the dialog. An action that doesn't close its route
// leaves the task pending, and whoever kept the route can close it later with any value; only the
// first close counts.
TEST(CustomDialog, ADialogClosesOnceAndAnActionMayCloseItLaterWithItsOwnValue)
{
    CustomDialog dialogs;
    DialogRequest request;
    request.title = QStringLiteral("Save");
    // A QPointer turns null if the route is deleted, so the check further down shows both that the
    // action ran and that the route is still there to be closed.
    QPointer<DialogRoute> pressedRoute;
    DialogAction save;
    save.label = QStringLiteral("Save");
    // Like a save that must finish before its dialog closes.
    save.onPressed = [&](DialogRoute& route) { pressedRoute = &route; };
    request.actions = {save};
    const auto answer = watchTask(dialogs.show(request));

    dialogs.openDialogs().first()->press(0);
    // Gives a wrongly queued answer the chance to arrive, so that the check that the task is still
    // pending means something.
    drainEvents();
    ASSERT_FALSE(answer->done);
    ASSERT_NE(pressedRoute, nullptr);
    pressedRoute->close(QStringLiteral("slot 1"));
    // Comes after the close on purpose: a dismissal would answer with nothing, and the value "slot
    // 1" expected below shows that it no longer has a say.
    pressedRoute->dismiss();
    ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
    EXPECT_EQ(answer->take(), QVariant(QStringLiteral("slot 1")));
}

// Runs one request through two rounds, first with an action that throws and then with one that
// closes the dialog. While the action is pending, presses on either button and a tap outside are
// ignored; afterwards a failure must give the buttons back.
TEST(CustomDialog, AnAwaitedActionTakesNoSecondPressNorATapOutsideUntilItHasFinished)
{
    CustomDialog dialogs;
    DialogRequest request;
    request.title = QStringLiteral("No Event");
    // Like an OK that waits for its click before it acts; a failed action frees the dialog too.
    int started = 0;
    // Captured by reference in the action, so a press picks up the completion of the current
    // round. The action passes a copy to its coroutine, and completing this one still resumes the
    // copy's waiter.
    Completion<bool> clickDone;
    DialogAction ok;
    ok.label = QStringLiteral("OK");
    ok.onPressedAwaited = [&](QPointer<DialogRoute> route) -> QCoro::Task<> {
        // The inner lambda captures nothing and takes what it needs as parameters, because a
        // coroutine keeps its parameters in its own frame, while captures stay in the lambda
        // object and would dangle if that went before the coroutine resumed. The counter is passed
        // by reference and so has to outlive the coroutine.
        return
            [](int& started, Completion<bool> click, QPointer<DialogRoute> route) -> QCoro::Task<> {
                ++started;
                if (!co_await click)
                    throw std::runtime_error("the click failed");
                // The dialog may have gone while the click was awaited; the QPointer is then null
                // and there is nothing left to close.
                if (route)
                    route->close(QStringLiteral("ok"));
            }(started, clickDone, std::move(route));
    };
    DialogAction cancel;
    cancel.label = QStringLiteral("Cancel");
    cancel.onPressed = [](DialogRoute& route) { route.close(QStringLiteral("cancel")); };
    request.actions = {ok, cancel};

    for (const bool clickPlays : {false, true}) {
        SCOPED_TRACE(clickPlays ? "the action finishes" : "the action fails");
        started = 0;
        // A completion is used up once completed, so the second round needs a new one, set before
        // the press that waits on it.
        clickDone = {};
        const auto answer = watchTask(dialogs.show(request));
        DialogRoute& route = *dialogs.openDialogs().first();
        // The first press starts the action and leaves it waiting. The other three are attempts to
        // start it again, to cancel and to dismiss; a count of one and an open route show that
        // none got through.
        route.press(0);
        route.press(0);
        route.press(1);
        route.dismiss();
        drainEvents();
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(route.isOpen());
        clickDone.complete(clickPlays);
        // Lets the resumed coroutine run to its end. In the failing round the exception must have
        // been dealt with before the cancel button is pressed below.
        drainEvents();
        if (clickPlays) {
            ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
            EXPECT_EQ(answer->take(), QVariant(QStringLiteral("ok")));
            continue;
        }
        // Failed: the buttons work again.
        EXPECT_TRUE(route.isOpen());
        route.press(1);
        ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
        EXPECT_EQ(answer->take(), QVariant(QStringLiteral("cancel")));
    }
}

// Destroying the service must not leave a caller waiting for ever: the pending confirm yields an
// empty optional, the same as a tap outside.
TEST(CustomDialog, DialogsStillOpenWhenTheServiceGoesAnswerNone)
{
    auto dialogs = std::make_unique<CustomDialog>();
    const auto answer = watchTask(confirmReturnToTitle(*dialogs));
    dialogs.reset();
    ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
    EXPECT_EQ(answer->take(), std::nullopt);
}

// Two dialogs of different kinds are open at once, and both must be answered. From then on the
// service stays shut: a later request finishes with no answer and adds no dialog.
TEST(CustomDialog, ClosingAllAnswersTheOpenDialogsWithNoneAndOpensNoMore)
{
    CustomDialog dialogs;
    const auto confirm = watchTask(confirmReturnToTitle(dialogs));
    const auto choice =
        watchTask(dialogs.showChoices(QStringLiteral("Please select"), {"a", "b"}, &dialogs));
    int opened = 0;
    // Connected only after the first two dialogs have opened, so the count starts at zero and any
    // increase would come from the late request.
    QObject::connect(&dialogs, &CustomDialog::opened, [&] { ++opened; });

    dialogs.closeAll();
    EXPECT_EQ(dialogs.openCount(), 0);
    ASSERT_TRUE(processEventsUntil([&] { return confirm->done && choice->done; }));
    EXPECT_EQ(confirm->take(), std::nullopt);
    EXPECT_EQ(choice->take(), std::nullopt);

    // A dialog asked for afterwards answers at once, unshown.
    const auto late = watchTask(confirmReturnToTitle(dialogs));
    // Checked without processing events, unlike the answers above: the late request has to finish
    // within the call itself.
    EXPECT_TRUE(late->done);
    EXPECT_EQ(late->take(), std::nullopt);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(dialogs.openCount(), 0);
}

// --- The view in the overlay layer -----------------------------------------------------------

class CustomDialogView : public testing::Test {
protected:
    // Builds a scene of a navy screen with an overlay layer over it and ties the layer to the
    // fixture's service. A failed ASSERT only returns from this method, so tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop before using a null layer.
    void load(QSize windowSize = QSize(1280, 720))
    {
        harness.emplace(windowSize);
        QQuickItem* root = harness->loadSnippet(
            "import QtQuick\n"
            "import Velmoria\n"
            "Item {\n"
            "    Rectangle { id: screens; anchors.fill: parent; color: 'navy' }\n"
            "    OverlayLayer { objectName: 'layer'; anchors.fill: parent; backdrop: screens }\n"
            "}\n");
        ASSERT_NE(root, nullptr) << harness->warningText().toStdString();
        layer = harness->find<OverlayHost>(QStringLiteral("layer"));
        ASSERT_NE(layer, nullptr);
        layer->setProperty("dialogs", QVariant::fromValue<QObject*>(&dialogs));
    }

    // The service's one dialog once its opening transition has run, as a player sees it.
    QQuickItem* openView()
    {
        // Settling first lets the layer create the view, so that there is a transition to step
        // through. The result is null unless the layer holds exactly one view, which also means
        // that a view still closing from an earlier round has to be gone before the next call.
        harness->settle();
        harness->stepAnimations(transition);
        return layer->count() == 1 ? layer->entries().first() : nullptr;
    }

    // Gives null when the view has no item of that name. The plain alert test relies on this to
    // show that an icon, a blur and a second button are absent, not just hidden.
    static QQuickItem* part(QQuickItem* view, const char* name)
    {
        return findItem(view, QString::fromLatin1(name));
    }

    // Declared first: the views go before the routes they show.
    CustomDialog dialogs;
    // Optional because load builds it with the window size a test asks for, and the size test
    // replaces it in each round.
    std::optional<QmlHarness> harness;
    // Points into the harness's scene, so it is good only as long as that harness; load looks it
    // up anew.
    OverlayHost* layer = nullptr;
};

// Repeats the service's three outcomes with real input and adds the Escape key. Each round also
// waits for its view to leave the layer, as openView accepts only one.
TEST_F(CustomDialogView, ATapOutsideOrEscapeCountsAsARefusalOnlyConfirmAccepts)
{
    ASSERT_NO_FATAL_FAILURE(load());
    struct Case {
        const char* how;
        std::function<void(QQuickItem& view)> answer;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"tap on the barrier",
         [&](QQuickItem&) {
             // The point is in the window's corner, clear of the panel, so the tap meets the
             // barrier.
             tapAt(harness->window(), {20, 20});
         },
         std::nullopt},
        {"Escape", [&](QQuickItem&) { pressKey(harness->window(), Qt::Key_Escape); }, std::nullopt},
        {"cancel", [](QQuickItem& view) { tap(*part(&view, "dialogButton0")); }, false},
        {"confirm", [](QQuickItem& view) { tap(*part(&view, "dialogButton1")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const auto answer = watchTask(confirmReturnToTitle(dialogs));
        QQuickItem* view = openView();
        ASSERT_NE(view, nullptr);
        c.answer(*view);
        ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
        const std::optional<bool> given = answer->take();
        EXPECT_EQ(given, c.expected);
        // How callers read it: anything but true is a refusal.
        EXPECT_EQ(given == true, c.how == std::string("confirm"));
        // The view plays its closing transition, then leaves the layer.
        harness->stepAnimations(transition / 2);
        // Half of the 300 ms has run, so the view must still be there although the answer has
        // already been given. The second half completes the transition, and the view goes once
        // events are processed.
        EXPECT_EQ(layer->count(), 1);
        harness->stepAnimations(transition / 2);
        EXPECT_TRUE(processEventsUntil([&] { return layer->count() == 0; }));
    }
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(CustomDialogView, ShowsTitleMessageAndButtonsInOrderWithoutWarnings)
{
    ASSERT_NO_FATAL_FAILURE(load());
    const auto answer = watchTask(confirmReturnToTitle(dialogs));
    QQuickItem* view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(part(view, "dialogTitle")->property("text"), "Confirmation");
    EXPECT_EQ(part(view, "dialogMessage")->property("text"),
              "Return to title?\n(Unsaved data will be lost)");
    QQuickItem* cancel = part(view, "dialogButton0");
    QQuickItem* confirm = part(view, "dialogButton1");
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(confirm, nullptr);
    // Compares right edge with left edge: the buttons stand side by side without touching, in the
    // order of their indexes.
    EXPECT_LT(sceneRect(*cancel).right(), sceneRect(*confirm).left());
    EXPECT_NE(part(view, "dialogBlur"), nullptr);
    dialogs.openDialogs().first()->dismiss();
    ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

// Shows the same dialog without and with an icon. The icon item exists in both, so its visibility
// is checked, not its presence.
TEST_F(CustomDialogView, TheIconCircleShowsOnlyWithAnIcon)
{
    ASSERT_NO_FATAL_FAILURE(load());
    for (const QString& icon : {QString(), QStringLiteral("info")}) {
        SCOPED_TRACE(icon.toStdString());
        DialogRequest request;
        request.title = QStringLiteral("No Event");
        request.icon = icon;
        request.actions = {{.label = QStringLiteral("OK"),
                            .onPressed = {},
                            .isPrimary = true,
                            .isDestructive = false,
                            .icon = {}}};
        const auto answer = watchTask(dialogs.show(request));
        QQuickItem* view = openView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(part(view, "dialogIcon")->isVisible(), !icon.isEmpty());
        dialogs.openDialogs().first()->dismiss();
        ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
        // The closed view has to play its transition and leave before the next round, or openView
        // would find two views and return null.
        harness->stepAnimations(transition);
        ASSERT_TRUE(processEventsUntil([&] { return layer->count() == 0; }));
    }
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

// An alert takes the same request and route as the standard dialog, but its view is built from
// other parts: the icon and blur items don't exist at all. The answer comes from the action's own
// close value, reached by a real tap on its button.
TEST_F(CustomDialogView, APlainAlertShowsItsTitleTextAndTextButtonsOnALightPanel)
{
    ASSERT_NO_FATAL_FAILURE(load());
    QObject scope;
    DialogRequest request;
    request.kind = DialogRequest::Kind::alert;
    request.title = QStringLiteral("No Event");
    request.message = QStringLiteral("Nothing special happened here.");
    request.actions = {{.label = QStringLiteral("OK"),
                        .onPressed = [](DialogRoute& route) { route.close(QStringLiteral("ok")); },
                        .isPrimary = true,
                        .isDestructive = false,
                        .icon = {}}};
    const auto answer = watchTask(dialogs.show(std::move(request), &scope));
    QQuickItem* view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(part(view, "dialogTitle")->property("text"), "No Event");
    EXPECT_EQ(part(view, "dialogMessage")->property("text"), "Nothing special happened here.");
    // No icon, no blurred dark face: the light panel of a plain alert.
    EXPECT_EQ(part(view, "dialogIcon"), nullptr);
    EXPECT_EQ(part(view, "dialogBlur"), nullptr);
    EXPECT_EQ(part(view, "dialogPanel")->property("color").value<QColor>(),
              UiColors::alertSurface());
    QQuickItem* ok = part(view, "dialogButton0");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(part(view, "dialogButton1"), nullptr);
    // The button's right edge lies inside the panel, at its end.
    EXPECT_GT(sceneRect(*ok).center().x(), sceneRect(*part(view, "dialogPanel")).center().x());

    tap(*ok);
    ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
    EXPECT_EQ(answer->take(), QVariant(QStringLiteral("ok")));
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

// The scale is the smaller of width / 1920 and height / 1080. For 800 x 1000 that is min(0.417,
// 0.926), so the width is 768 * 800 / 1920 = 320 and the height limit 864 * 800 / 1920 = 360; the
// tall window doesn't make the panel any taller.
TEST_F(CustomDialogView, PanelSizeLimitsFollowTheCanvasScale)
{
    struct Case {
        QSize window;
        double width;
        double maxHeight;
    };
    // Scales 1, 0.5 and 800/1920 for a design of 1920 x 1080.
    const Case cases[] = {
        {{1920, 1080}, 768, 864},
        {{960, 540}, 384, 432},
        {{800, 1000}, 320, 360},
    };
    // Two hundred lines are far more than the panel can hold, so its measured height is the limit
    // itself and not the height of the text.
    const QString longMessage = QStringLiteral("A line of the message.\n").repeated(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << " x " << c.window.height());
        harness.reset();
        ASSERT_NO_FATAL_FAILURE(load(c.window));
        DialogRequest request;
        request.title = QStringLiteral("Long");
        request.message = longMessage;
        const auto answer = watchTask(dialogs.show(request));
        QQuickItem* view = openView();
        ASSERT_NE(view, nullptr);
        QQuickItem* panel = part(view, "dialogPanel");
        // The tolerance absorbs rounding, as a scale such as 800 / 1920 has no exact binary value.
        EXPECT_NEAR(panel->width(), c.width, 0.01);
        EXPECT_NEAR(panel->height(), c.maxHeight, 0.01);
        dialogs.openDialogs().first()->dismiss();
        ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
    }
}

// Scrolls an overlong message to its end and checks that the title and button haven't moved. The
// button is then tapped, so it must still work with the message scrolled.
TEST_F(CustomDialogView, ALongMessageScrollsWhileHeaderAndButtonsStay)
{
    ASSERT_NO_FATAL_FAILURE(load());
    DialogRequest request;
    request.title = QStringLiteral("Long");
    request.message = QStringLiteral("A line of the message.\n").repeated(200);
    DialogAction ok;
    ok.label = QStringLiteral("OK");
    ok.onPressed = [](DialogRoute& route) { route.close(); };
    request.actions = {ok};
    const auto answer = watchTask(dialogs.show(request));
    QQuickItem* view = openView();
    ASSERT_NE(view, nullptr);
    // Opened: the panel no longer grows, so only the scroll could move what it holds.
    ASSERT_TRUE(processEventsUntil([&] { return view->property("shown").toDouble() == 1.0; }));
    QQuickItem* body = part(view, "dialogBody");
    QQuickItem* button = part(view, "dialogButton0");
    QQuickItem* title = part(view, "dialogTitle");
    const double contentHeight = body->property("contentHeight").toDouble();
    // Without overflow there would be nothing to scroll and the checks below would pass for no
    // reason.
    ASSERT_GT(contentHeight, body->height());
    const QRectF buttonBefore = sceneRect(*button);
    const QRectF titleBefore = sceneRect(*title);
    EXPECT_GE(buttonBefore.top(), sceneRect(*body).bottom());
    EXPECT_LE(buttonBefore.bottom(), sceneRect(*part(view, "dialogPanel")).bottom());

    // The furthest the body scrolls: the content's height less the part that is visible.
    body->setProperty("contentY", contentHeight - body->height());
    harness->settle();
    EXPECT_EQ(sceneRect(*button), buttonBefore);
    EXPECT_EQ(sceneRect(*title), titleBefore);
    tap(*button);
    ASSERT_TRUE(processEventsUntil([&] { return answer->done; }));
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

// A press may act on a dialog only if the opening transition has finished and the press isn't the
// second half of the double click that opened it. Each kind of dialog goes through four timings,
// of which only the last meets both conditions.
TEST_F(CustomDialogView,
       ADialogTakesNoPressBeforeItHasEnteredNorTheRestOfTheDoubleClickThatOpenedIt)
{
    ASSERT_NO_FATAL_FAILURE(load());
    // Every kind of dialog, and where a press on it acts: the barrier that dismisses it, or for
    // a choice dialog, whose barrier does nothing, its first choice.
    struct Kind {
        const char* name;
        std::function<QCoro::Task<QVariant>()> show;
        // Null stands for the barrier, pressed at a fixed point near the corner; otherwise it
        // names the item to press.
        const char* actingPart;
    };
    const auto request = [](DialogRequest::Kind kind) {
        DialogRequest r;
        r.kind = kind;
        r.title = QStringLiteral("Error");
        r.message = QStringLiteral("Please enter a save name");
        DialogAction ok;
        ok.label = QStringLiteral("OK");
        ok.onPressed = [](DialogRoute& route) { route.close(QStringLiteral("ok")); };
        r.actions = {ok};
        return r;
    };
    const Kind kinds[] = {
        {"standard", [&] { return dialogs.show(request(DialogRequest::Kind::standard)); }, nullptr},
        {"alert", [&] { return dialogs.show(request(DialogRequest::Kind::alert)); }, nullptr},
        {"sheet", [&] { return dialogs.show(request(DialogRequest::Kind::sheet)); }, nullptr},
        {"choices",
         [&]() -> QCoro::Task<QVariant> {
             DialogRequest r;
             r.kind = DialogRequest::Kind::choices;
             r.title = QStringLiteral("Where to?");
             r.choices = {QStringLiteral("Rooftop"), QStringLiteral("Library")};
             return dialogs.show(std::move(r));
         },
         "choiceItem0"},
    };
    struct Timing {
        const char* name;
        // The press after the one that opened the dialog: when, in ms of the platform's clock
        // after that one, and how far the dialog's opening has run when it is handled.
        int pressedAfterMs;
        // Independent of the press time above: the platform's clock tells whether two clicks form
        // a double click, while this tells how much of the 300 ms entrance has been stepped. At 50
        // ms the dialog is still entering.
        std::chrono::milliseconds openingRun;
        bool acts;
    };
    const Timing timings[] = {
        {"the second press of the double click, during the entrance", 150, 50ms, false},
        {"the second press of the double click, handled once it has entered", 150, transition,
         false},
        {"a click of its own during the entrance", 3000, 50ms, false},
        {"a click of its own once it has entered", 3000, transition, true},
    };
    // The platform's clock goes on from case to case.
    int clock = 100000;
    for (const Kind& kind : kinds) {
        // Where the part lies once the dialog is open.
        QPointF at(20, 20);
        // The item's place is known only with the dialog open, yet the first click of each case
        // comes before it opens. So the dialog is shown once just to measure, then closed and
        // cleared away.
        if (kind.actingPart != nullptr) {
            const auto shown = watchTask(kind.show());
            QQuickItem* view = openView();
            ASSERT_NE(view, nullptr);
            at = sceneRect(*part(view, kind.actingPart)).center();
            dialogs.openDialogs().first()->close();
            harness->stepAnimations(transition);
            ASSERT_TRUE(processEventsUntil([&] { return layer->count() == 0; }));
        }
        for (const Timing& timing : timings) {
            SCOPED_TRACE(std::string(kind.name) + ": " + timing.name);
            // Keeps the cases apart, so that no click pairs with one from the case before. The
            // first case clicks at 110000 and again at 110150; a later second press at 3000 ms
            // still leaves almost 7000 ms before the next case.
            clock += 10000;
            // The first click lands on the screen, whose button opens the dialog.
            platformClick(harness->window(), at, clock, clock + 60);
            // The click above reaches no dialog; the test opens one right after it, as the clicked
            // button would.
            const auto answer = watchTask(kind.show());
            harness->settle();
            ASSERT_EQ(layer->count(), 1);
            harness->stepAnimations(timing.openingRun);
            platformClick(harness->window(), at, clock + timing.pressedAfterMs,
                          clock + timing.pressedAfterMs + 60);
            // Longer than the whole transition, so a press that was merely held back until the
            // entrance ended would show up as an answer here.
            harness->stepAnimations(500ms);
            drainEvents();
            EXPECT_EQ(answer->done, timing.acts);
            if (!answer->done) {
                // Still there for the player to answer.
                EXPECT_EQ(layer->count(), 1);
                // A press that was rightly ignored leaves the dialog open, so it is closed by hand
                // to clear the layer for the next case.
                dialogs.openDialogs().first()->close();
            }
            harness->stepAnimations(transition);
            ASSERT_TRUE(processEventsUntil([&] { return layer->count() == 0; }));
        }
    }
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

// --- The blur, drawn by a real renderer ------------------------------------------------------

bool underXvfb()
{
    // Only the environment is read: any X display with both variables set passes, whether or not
    // Xvfb serves it.
    return qgetenv("QT_QPA_PLATFORM") == "xcb" && !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Takes a point of the scene as a pixel of the grabbed image, rounded to the nearest one. The two
// agree when the window has one image pixel per scene unit.
int grey(const QImage& image, QPointF at)
{
    return qGray(image.pixel(at.toPoint()));
}

// The panel shows the screens behind it through its translucent gradient, blurred: across a
// sharp black-to-white edge of the screens, neighbouring pixels of the panel differ only a little
// while pixels far apart differ clearly.
TEST(CustomDialogBlur, ThePanelBlursTheScreensBehindIt)
{
    if (!underXvfb())
        GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb and a DISPLAY: ctest runs it under xvfb-run";
    // Locals are destroyed in reverse order: the QML objects go first, then the window and the
    // engine, and the service last, after the views that show its routes.
    CustomDialog dialogs;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(800, 600);
    window.show();
    SteppedAnimationDriver animations;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "import Velmoria\n"
                      "Item {\n"
                      "    Item {\n"
                      "        id: screens\n"
                      "        anchors.fill: parent\n"
                      "        Rectangle { anchors.fill: parent; color: 'black' }\n"
                      "        Rectangle { objectName: 'white'; width: parent.width;\n"
                      "                    height: parent.height; color: 'white' }\n"
                      "    }\n"
                      "    OverlayLayer { objectName: 'layer'; anchors.fill: parent;\n"
                      "                   backdrop: screens }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/velmoria_test/Blur.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(object.get());
    // Sets only the visual parent, so that the window draws the item; the unique_ptr still owns
    // it. The size is given separately because the root has none of its own for its children to
    // fill.
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    auto* layer = root->findChild<OverlayHost*>(QStringLiteral("layer"));
    layer->setProperty("dialogs", QVariant::fromValue<QObject*>(&dialogs));

    const auto closed =
        watchTask(dialogs.showInfo(QStringLiteral("Blur"), QString(), QStringLiteral("info"),
                                   QColor(0xFF2196F3), AppLocalizationsEn().ok()));
    ASSERT_EQ(layer->count(), 1);
    QQuickItem* view = layer->entries().first();
    animations.step(transition);
    ASSERT_TRUE(processEventsUntil([&] { return view->property("shown").toDouble() == 1.0; }));
    // The edge stands right of the centred button, where the gradient lets most through.
    const QRectF panel = sceneRect(*findItem(view, QStringLiteral("dialogPanel")));
    const double edge = panel.right() - 60;
    // White now covers everything right of the edge and black shows to its left. The rectangle is
    // as wide as the window, so it still reaches past the panel's right side.
    findItem(root, QStringLiteral("white"))->setX(edge);
    const double row = panel.bottom() - 8;
    // The first frame takes the moved edge in; the second shows it through the panel.
    window.grabWindow();
    const QImage image = window.grabWindow();

    // With the edge 60 in from the panel's right side, the samples 40 to each side lie 100 and 20
    // in from it, both on the panel. All four share one row, so they differ mainly by what lies
    // behind.
    const int farLeft = grey(image, {edge - 40, row});
    const int farRight = grey(image, {edge + 40, row});
    const int nearLeft = grey(image, {edge - 2, row});
    const int nearRight = grey(image, {edge + 2, row});
    SCOPED_TRACE(testing::Message() << "far " << farLeft << " / " << farRight << ", near "
                                    << nearLeft << " / " << nearRight);
    // Unblurred, the two sides differ by about 15 levels right at the edge.
    EXPECT_GE(farRight - farLeft, 9);
    // The two limits work together. An opaque panel would hide the edge and fail the far check
    // with a difference near 0; a clear but unblurred one would pass that and fail here with about
    // 15 levels.
    EXPECT_LE(std::abs(nearRight - nearLeft), 5);

    dialogs.openDialogs().first()->dismiss();
    ASSERT_TRUE(processEventsUntil([&] { return closed->done; }));
}

} // namespace
} // namespace velmoria::test
