/*
 * Checks where a window is placed, whether it counts as visible, and how small a saved side may
 * be. Display geometry is fed in through a fake screen plugin, and the asynchronous queries are
 * awaited to their end, so the tests also cover displays that are missing, malformed or cannot be
 * asked for. The side check needs no display at all.
 */
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/fake_window_manager.h"
#include "helpers/qt_printing.h"
#include "platform/window_utils.h"

#include <gtest/gtest.h>

#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <limits>
#include <optional>

namespace velmoria {
namespace {

using test::awaitTask;
using test::FakeScreenPlugin;

QVariantMap display(double x, double y, double width, double height)
{
    return FakeScreenPlugin::display(x, y, width, height);
}

// A 1920x1080 primary display with a menu bar of 25 at the top, and a second one to its right.
const QVariantMap primary = display(0, 25, 1920, 1055);
// Begins at x = 1920, exactly where the primary ends, but spans y from 0 to 1024 while the
// primary's visible area spans 25 to 1080.
const QVariantMap secondary = display(1920, 0, 1280, 1024);

// Turns an optional position into text, so that a mismatch prints readably and "none" can be
// compared like any other result. std::to_string keeps six decimals, which is therefore the
// precision of the comparison.
std::string describe(const std::optional<QPointF>& position)
{
    if (!position)
        return "none";
    return "(" + std::to_string(position->x()) + ", " + std::to_string(position->y()) + ")";
}

class WindowUtilsTest : public testing::Test {
protected:
    // Declared before the plugin, which is built from its messenger and must be destroyed first.
    test::FakePlatform platform;
    FakeScreenPlugin screen{platform.messenger()};
};

struct PlacementCase {
    const char* name;
    QVariantList displays;
    std::optional<double> savedX;
    std::optional<double> savedY;
    std::optional<QPointF> expected;
    // Replaces the primary display the list gives.
    std::optional<QVariant> primaryDisplay = std::nullopt;
    // Names the platform methods that are made to fail in this case.
    QStringList failing = {};
};

TEST(WindowUtils, PlacesTheWindowAtItsSavedPositionOnlyWhileADisplayShowsIt)
{
    // The window is 1280x720; centred on the primary display it stands at (320, 192.5).
    const QPointF centred(320, 192.5);
    // Centring uses the visible area: x = (1920 - 1280) / 2 = 320 and y = 25 + (1055 - 720) / 2 =
    // 192.5. Without a position the origin counts as zero, hence y = (1080 - 720) / 2 = 180. An
    // unusable primary display gives no position even when one was saved, while a failing display
    // list only falls back to the centre.
    const PlacementCase cases[] = {
        {"nothing saved", {primary}, std::nullopt, std::nullopt, centred},
        {"x without y", {primary}, 100.0, std::nullopt, centred},
        {"y without x", {primary}, std::nullopt, 100.0, centred},
        {"saved on the primary display", {primary}, 100.0, 50.0, QPointF(100, 50)},
        {"saved on the second display", {primary, secondary}, 2000.0, 100.0, QPointF(2000, 100)},
        {"saved on a display that is gone", {primary}, 2000.0, 100.0, centred},
        {"right edge on the display's left edge", {primary}, -1280.0, 100.0, centred},
        {"bottom edge on the display's top edge", {primary}, 100.0, -695.0, centred},
        {"one pixel inside the left edge", {primary}, -1279.0, 100.0, QPointF(-1279, 100)},
        {"primary display without a position",
         {primary},
         std::nullopt,
         std::nullopt,
         QPointF(320, 180),
         QVariantMap{{"visibleWidth", 1920}, {"visibleHeight", 1080}}},
        {"primary display without a height",
         {primary},
         100.0,
         50.0,
         std::nullopt,
         QVariantMap{{"visibleX", 0}, {"visibleY", 0}, {"visibleWidth", 1920}}},
        {"no primary display", {}, 100.0, 50.0, std::nullopt, QVariant()},
        {"primary display cannot be asked",
         {primary},
         100.0,
         50.0,
         std::nullopt,
         std::nullopt,
         {"getPrimaryDisplay"}},
        {"displays cannot be listed",
         {primary},
         100.0,
         50.0,
         centred,
         std::nullopt,
         {"getAllDisplays"}},
        {"primary display is no map", {primary}, 100.0, 50.0, std::nullopt, QVariant("wide")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform and plugin for each case, so that failures and displays set for one do
        // not carry over to the next.
        test::FakePlatform platform;
        FakeScreenPlugin screen(platform.messenger());
        screen.setDisplays(c.displays);
        if (c.primaryDisplay)
            screen.setPrimaryDisplay(*c.primaryDisplay);
        for (const QString& method : c.failing)
            screen.failMethod(method);

        const auto position =
            awaitTask(WindowUtils::adjustWindowPosition(c.savedX, c.savedY, 1280, 720));

        EXPECT_EQ(describe(position), describe(c.expected));
    }
}

struct OverlapCase {
    const char* name;
    QRectF window;
    bool onScreen;
};

TEST_F(WindowUtilsTest, CountsOnlyAStrictOverlapWithAVisibleArea)
{
    screen.setDisplays({primary, secondary});
    // The touching cases end exactly on an edge: -800 + 800 = 0, -575 + 600 = 25, 25 + 1055 =
    // 1080, 1920 + 1280 = 3200. Sharing an edge is not overlap; moving the window one unit, to
    // -799, makes it count.
    const OverlapCase cases[] = {
        {"inside the primary display", QRectF(100, 100, 800, 600), true},
        {"across both displays", QRectF(1500, 100, 800, 600), true},
        {"inside the second display only", QRectF(2500, 500, 400, 300), true},
        {"touching the primary's left edge", QRectF(-800, 100, 800, 600), false},
        {"touching the primary's top edge", QRectF(100, -575, 800, 600), false},
        {"touching the primary's bottom edge", QRectF(100, 1080, 800, 600), false},
        {"touching the second's right edge", QRectF(3200, 100, 800, 600), false},
        {"touching the second's bottom edge", QRectF(2500, 1024, 400, 300), false},
        {"one unit over the left edge", QRectF(-799, 100, 800, 600), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF& w = c.window;
        EXPECT_EQ(awaitTask(WindowUtils::isWindowOnScreen(w.x(), w.y(), w.width(), w.height())),
                  c.onScreen);
    }
}

TEST_F(WindowUtilsTest, ReadsAbsentFieldsOfADisplayAsZero)
{
    // Origin (0, 0) and, without a height, a line as tall as nothing.
    screen.setDisplays({QVariantMap{{"visibleWidth", 1000}, {"visibleHeight", 800}},
                        QVariantMap{{"visibleX", 5000}, {"visibleY", 0}, {"visibleWidth", 500}}});
    EXPECT_TRUE(awaitTask(WindowUtils::isWindowOnScreen(10, 10, 100, 100)));
    // This window ends at (0, 0), the corner of the first display, so it only touches it.
    EXPECT_FALSE(awaitTask(WindowUtils::isWindowOnScreen(-100, -100, 100, 100)));
    // Horizontally inside the second display, which runs from 5000 to 5500, but an area of height
    // zero cannot be overlapped.
    EXPECT_FALSE(awaitTask(WindowUtils::isWindowOnScreen(5100, 10, 100, 100)));
}

TEST_F(WindowUtilsTest, FindsNoScreenWithoutDisplaysOrWhenTheyCannotBeListed)
{
    screen.setDisplays({});
    EXPECT_FALSE(awaitTask(WindowUtils::isWindowOnScreen(0, 0, 100, 100)));

    screen.setDisplays({primary});
    // The window below would overlap the primary display, so the false answer comes from the
    // failed listing alone.
    screen.failMethod("getAllDisplays");
    EXPECT_FALSE(awaitTask(WindowUtils::isWindowOnScreen(0, 0, 100, 100)));
}

TEST_F(WindowUtilsTest, FindsNoScreenWhenADisplayIsMalformed)
{
    // A value of the wrong type is not treated like an absent one: if "left" were read as zero,
    // the window would overlap this display and the answer would be true.
    screen.setDisplays({QVariantMap{
        {"visibleX", "left"}, {"visibleY", 0}, {"visibleWidth", 1920}, {"visibleHeight", 1080}}});
    EXPECT_FALSE(awaitTask(WindowUtils::isWindowOnScreen(0, 0, 100, 100)));
}

struct SideCase {
    const char* name;
    std::optional<double> saved;
    double expected;
};

TEST(WindowUtils, KeepsASideAtLeastAtTheMinimum)
{
    // The settings file cannot hold the non-finite values; a record made in memory can.
    const double infinity = std::numeric_limits<double>::infinity();
    // Non-finite values fall back to the minimum, positive infinity included, although it is
    // larger. NaN needs care because every ordered comparison with it is false, so a plain maximum
    // could pass it through.
    const SideCase cases[] = {
        {"none saved", std::nullopt, 720},
        {"below", 480, 720},
        {"exactly the minimum", 720, 720},
        {"above", 1080.5, 1080.5},
        {"negative", -1080, 720},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 720},
        {"infinite", infinity, 720},
        {"negative infinity", -infinity, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact comparison is fine here, as the expected result is either the saved value
        // unchanged or the minimum itself.
        EXPECT_EQ(WindowUtils::windowSide(c.saved, 720), c.expected);
    }
}

} // namespace
} // namespace velmoria
