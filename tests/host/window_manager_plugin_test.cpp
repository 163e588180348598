/*
 * Sends window commands over a message channel and checks their effect on a real QQuickView, along
 * with the replies and the events sent back. The fixture's tests share one view, messenger,
 * plug-in and event recorder per test, while the aspect-ratio test builds a new set for each case.
 * Several tests first send waitUntilReadyToShow with the common start options and then show,
 * because the first call sets the window up but leaves it hidden. Changes that may arrive late are
 * waited for, and where nothing should happen the event loop is run before checking.
 */
#include "helpers/channel_calls.h"
#include "host/window_manager/window_manager_plugin.h"

#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickView>
#include <QScreen>

#include <optional>

namespace velmoria {
namespace {

using namespace std::chrono_literals;
using test::EventRecorder;

const QString windowChannel = QStringLiteral("velmoria/window_manager");

// A hidden Quick window managed by the plug-in, as the host's main window is. Resizes settle
// quickly here so that the aspect-ratio checks wait little real time.
class WindowManagerTest : public testing::Test {
protected:
    QVariant window(const QString& method, const QVariantMap& arguments = {})
    {
        return test::call(messenger, windowChannel, method, arguments);
    }

    // Holds a value only if the call failed, so a test asserts on it before reading the code.
    std::optional<PlatformException> windowError(const QString& method,
                                                 const QVariantMap& arguments = {})
    {
        return test::callError(messenger, windowChannel, method, arguments);
    }

    // The declaration order matters: the plug-in is built from the messenger and the view, so both
    // come before it and, as members are destroyed in reverse, outlive it.
    QQuickView view;
    Messenger messenger;
    // The last argument is the time a resize has to settle before the ratio is applied.
    WindowManagerPlugin plugin{messenger, view, 10ms};
    EventRecorder events{messenger, QStringLiteral("velmoria/window_manager/events")};
};

// Both the start size and the minimum are 16:9, which the aspect-ratio cases build on. The colour
// is written as a qint64 because 0xFF000000 does not fit a positive 32-bit int.
const QVariantMap startOptions = {
    {"width", 1280.0},      {"height", 720.0},     {"center", true},
    {"minWidth", 960.0},    {"minHeight", 540.0},  {"backgroundColor", qint64(0xFF000000)},
    {"skipTaskbar", false}, {"title", "Velmoria"}, {"titleBarStyle", "normal"},
};

TEST_F(WindowManagerTest, AppliesTheOptionsBeforeTheFirstShowAndShowsOnlyWhenAsked)
{
    // White differs from the black in the options, so the colour check below can only pass if the
    // option was applied.
    view.setColor(Qt::white);
    window("ensureInitialized");
    EXPECT_FALSE(window("waitUntilReadyToShow", startOptions).isValid());

    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.size(), QSize(1280, 720));
    EXPECT_EQ(view.minimumSize(), QSize(960, 540));
    EXPECT_EQ(view.title(), "Velmoria");
    EXPECT_EQ(view.color(), QColor(Qt::black));
    EXPECT_FALSE(view.flags() & Qt::FramelessWindowHint);
    // Window types share bits, and Qt::Tool contains the bit of Qt::Window, so the masked type is
    // compared whole instead of being tested with a single &.
    EXPECT_EQ(view.flags() & Qt::WindowType_Mask, Qt::Window);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // It is the outer frame that is centred in the available area. With an area of 1920 x 1040 at
    // 0, 0 the expected position is (320, 160).
    EXPECT_EQ(view.framePosition(), QPoint(screen.x() + (screen.width() - 1280) / 2,
                                           screen.y() + (screen.height() - 720) / 2));

    window("show");
    EXPECT_TRUE(view.isVisible());
    window("focus");
    window("setTitle", {{"title", "ヴェルモリア"}});
    EXPECT_EQ(view.title(), "ヴェルモリア");
}

TEST_F(WindowManagerTest, OptionsCanHideTheTitleBarAndTheTaskbarEntry)
{
    // A colour may also arrive as a sign-extended 32-bit value.
    window(
        "waitUntilReadyToShow",
        {{"titleBarStyle", "hidden"}, {"skipTaskbar", true}, {"backgroundColor", int(0xFF336699)}});
    EXPECT_TRUE(view.flags() & Qt::FramelessWindowHint);
    EXPECT_EQ(view.flags() & Qt::WindowType_Mask, Qt::Tool);
    // As an int the colour is negative. Widened to 64 bits it gains leading one bits, but its low
    // 32 bits still read FF, 33, 66, 99.
    EXPECT_EQ(view.color(), QColor(0x33, 0x66, 0x99));

    // The options can be sent again, and the opposite values must undo both flags, not just leave
    // them as they were.
    window("waitUntilReadyToShow", {{"titleBarStyle", "normal"}, {"skipTaskbar", false}});
    EXPECT_FALSE(view.flags() & Qt::FramelessWindowHint);
    EXPECT_EQ(view.flags() & Qt::WindowType_Mask, Qt::Window);
}

TEST_F(WindowManagerTest, PositionIsTheOuterFramesBothWaysAndSizeComesAsDoubles)
{
    window("waitUntilReadyToShow", startOptions);
    window("show");
    // The fraction tells rounding from truncation: 48.6 must become 49, where cutting it off would
    // give 48.
    window("setPosition", {{"x", 120.0}, {"y", 48.6}});
    // The window system may carry out a move after the call has returned, so the position is
    // polled.
    ASSERT_TRUE(test::waitUntil([&] { return view.framePosition() == QPoint(120, 49); }));

    EXPECT_EQ(window("getPosition"), (QVariantMap{{"x", 120.0}, {"y", 49.0}}));
    // Unlike the position, the size leaves the frame out: it is the 1280 x 720 given in the
    // options.
    EXPECT_EQ(window("getSize"), (QVariantMap{{"width", 1280.0}, {"height", 720.0}}));
}

TEST_F(WindowManagerTest, ACloseRequestWhileCloseIsPreventedIsReportedInsteadOfClosing)
{
    window("waitUntilReadyToShow", startOptions);
    window("show");
    EXPECT_EQ(window("isPreventClose"), false);
    window("setPreventClose", {{"value", true}});
    EXPECT_EQ(window("isPreventClose"), true);

    // QWindow::close returns false when the close event was refused, which is how the interception
    // shows to the caller.
    EXPECT_FALSE(view.close());
    EXPECT_TRUE(view.isVisible());
    // The event is delivered through the event loop, so it is awaited first. The whole list is
    // then compared to show that it came once and alone.
    ASSERT_TRUE(events.waitFor({{"event", "close"}}));
    EXPECT_EQ(events.events(), (QList<QVariantMap>{{{"event", "close"}}}));

    // Destroy closes for real, interception or not.
    window("destroy");
    EXPECT_FALSE(view.isVisible());
    // Events still under way are delivered before counting, so a second close event caused by
    // destroy would be seen here.
    test::drainEvents();
    EXPECT_EQ(events.events().size(), 1);
}

TEST_F(WindowManagerTest, WithoutPreventCloseTheWindowClosesSilently)
{
    window("show");
    // Switching the interception on and off again also checks that nothing of it stays behind,
    // which the untouched default would not show.
    window("setPreventClose", {{"value", true}});
    window("setPreventClose", {{"value", false}});

    EXPECT_TRUE(view.close());
    EXPECT_FALSE(view.isVisible());
    test::drainEvents();
    EXPECT_TRUE(events.events().isEmpty());
}

// Every case needs a window that starts at 1280 x 720 with no ratio set, so the objects are
// created inside the loop and not taken from the fixture.
TEST(WindowManagerAspectRatio, AResizeIsCorrectedToTheRatioOnceItSettles)
{
    struct Case {
        const char* name;
        double ratio;
        QSize resizeTo;
        // Width 1600 gives 1600 x 9 / 16 = 900, and height 900 gives width 1600. For 1000 x 700
        // the width changed by 280 and the height by 20, so the width is kept and 562.5 rounds to
        // 563. Width 800 would give height 450, below the minimum of 540, so the result is 960 x
        // 540. Width 1281 asks for about 720.6, less than a pixel from 720, and stays.
        QSize expected;
    };
    // From 1280 x 720 with a minimum of 960 x 540.
    const Case cases[] = {
        {"wider: the height follows", 16.0 / 9, {1600, 720}, {1600, 900}},
        {"taller: the width follows", 16.0 / 9, {1280, 900}, {1600, 900}},
        {"both: the larger change wins", 16.0 / 9, {1000, 700}, {1000, 563}},
        {"below the minimum: grown to it", 16.0 / 9, {800, 720}, {960, 540}},
        {"a pixel of rounding is left alone", 16.0 / 9, {1281, 720}, {1281, 720}},
        {"no ratio held", 0, {1000, 1000}, {1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickView view;
        Messenger messenger;
        WindowManagerPlugin plugin(messenger, view, 10ms);
        test::call(messenger, windowChannel, "waitUntilReadyToShow", startOptions);
        test::call(messenger, windowChannel, "show");
        // The window is already 16:9 here, so it is the resize below that calls for a correction.
        test::call(messenger, windowChannel, "setAspectRatio", {{"ratio", c.ratio}});

        view.resize(c.resizeTo);
        // Where the size should stay, polling would succeed at once and miss a later, unwanted
        // correction. That branch therefore lets the settle delay pass before it looks.
        if (c.expected != c.resizeTo) {
            EXPECT_TRUE(test::waitUntil([&] { return view.size() == c.expected; }))
                << view.width() << " x " << view.height();
        } else {
            test::runEventsFor(100); // ten times the settle delay
            EXPECT_EQ(view.size(), c.expected);
        }
    }
}

// The waitUntilReadyToShow cases pair a valid title with one bad option. The title must not
// change, so the whole map has to be checked before any of it is applied.
TEST_F(WindowManagerTest, BadCallsFailWithTheirCodeAndChangeNothing)
{
    struct Case {
        const char* method;
        // Types are strict: the integer 1 is not accepted as a boolean, nor 0.5 as a colour. A
        // missing argument gets the same code as a bad one.
        QVariantMap arguments;
        const char* code;
    };
    const Case cases[] = {
        {"waitUntilReadyToShow",
         {{"title", "Changed"}, {"titleBarStyle", "fancy"}},
         "invalid_argument"},
        {"waitUntilReadyToShow", {{"title", "Changed"}, {"width", "wide"}}, "invalid_argument"},
        {"waitUntilReadyToShow",
         {{"title", "Changed"}, {"backgroundColor", 0.5}},
         "invalid_argument"},
        {"setPosition", {{"x", 10.0}}, "invalid_argument"},
        {"setTitle", {}, "invalid_argument"},
        {"setAspectRatio", {{"ratio", -1.0}}, "invalid_argument"},
        {"setPreventClose", {{"value", 1}}, "invalid_argument"},
        {"maximize", {}, "unimplemented"},
    };
    // Set on the view directly, so the final check does not rely on the channel's own setTitle.
    view.setTitle("Unchanged");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const auto error = windowError(c.method, c.arguments);
        // Reading an empty optional would be undefined, so a call that wrongly succeeds ends the
        // test here.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code) << error->message().toStdString();
    }
    EXPECT_EQ(view.title(), "Unchanged");
    EXPECT_EQ(window("isPreventClose"), false);
}

} // namespace
} // namespace velmoria
