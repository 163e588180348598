/*
 * Checks the arithmetic that fits a design size to a window, first as plain functions of two sizes
 * and then through the shared design resolution and an item's window. The scale is the smaller of
 * the two ratios of window to design, and the canvas is the window divided by that scale, so one
 * side keeps its design length and the other grows. The design resolution is held for the whole
 * process, so the tests that change it use a fixture that resets it.
 */
#include "style/responsive_helper.h"

#include "helpers/qml_harness.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmoria {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

struct CanvasCase {
    const char* name;
    QSizeF design;
    QSizeF window;
    QSizeF canvas;
    double scale;
};

class CanvasGeometry : public testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasGeometry, StretchesToTheWindowsAspectAndScalesToFillIt)
{
    const CanvasCase& c = GetParam();
    const QSizeF canvas = ResponsiveHelper::stretchCanvas(c.design, c.window);
    EXPECT_NEAR(canvas.width(), c.canvas.width(), 1e-9);
    EXPECT_NEAR(canvas.height(), c.canvas.height(), 1e-9);
    EXPECT_NEAR(ResponsiveHelper::scaleFor(c.design, c.window), c.scale, 1e-4);
    // The scaled canvas covers the window exactly.
    EXPECT_NEAR(canvas.width() * c.scale, c.window.width(), 0.1);
    // The expected scale is rounded to four digits, hence the wide tolerance: 2880 * 0.8333 is
    // 2399.904, almost 0.1 short of 2400.
    EXPECT_NEAR(canvas.height() * c.scale, c.window.height(), 0.1);
}

// In "taller" the ratios are 1600 / 1920 = 0.8333 and 1000 / 1080 = 0.9259; the smaller one wins
// and the height becomes 1000 / 0.8333 = 1200. The names end up in the test names, where
// googletest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ResponsiveHelper, CanvasGeometry,
    testing::Values(CanvasCase{"sameAspect", {1920, 1080}, {1600, 900}, {1920, 1080}, 0.8333},
                    CanvasCase{"taller", {1920, 1080}, {1600, 1000}, {1920, 1200}, 0.8333},
                    CanvasCase{"wider", {1920, 1080}, {2400, 900}, {2880, 1080}, 0.8333},
                    CanvasCase{"largerWindow", {1920, 1080}, {3840, 2160}, {1920, 1080}, 2.0},
                    CanvasCase{"portraitDesign", {1080, 1920}, {1000, 1000}, {1920, 1920}, 0.5208}),
    [](const testing::TestParamInfo<CanvasCase>& info) { return info.param.name; });

TEST(ResponsiveHelper, ScaleIsOneWhenTheDesignOrTheWindowIsInvalid)
{
    const QSizeF valid(1920, 1080);
    // Zero, negative, NaN and infinite sides are each tried as the design and as the window. A
    // scale of 1 keeps a division by zero or a NaN out of the layout.
    for (const QSizeF invalid : {QSizeF(0, 1080), QSizeF(1920, 0), QSizeF(-1920, 1080),
                                 QSizeF(nan, 1080), QSizeF(1920, infinity)}) {
        EXPECT_EQ(ResponsiveHelper::scaleFor(invalid, QSizeF(1600, 900)), 1.0) << invalid.width();
        EXPECT_EQ(ResponsiveHelper::scaleFor(valid, invalid), 1.0) << invalid.width();
    }
}

class ResponsiveHelperResolution : public testing::Test {
protected:
    // Runs after a failed assertion too, so a resolution set by one test does not reach the next
    // in the same process.
    void TearDown() override { ResponsiveHelper::setDesignResolution(std::nullopt); }
};

TEST_F(ResponsiveHelperResolution, IsTheDefaultUntilTheConfigurationGivesOneAndAfterItIsGone)
{
    EXPECT_EQ(ResponsiveHelper::getDesignResolution(), QSizeF(1920, 1080));
    int changes = 0;
    QObject watcher;
    // The watcher is the connection's context: the helper's instance lives on after the test, and
    // the connection ends with the watcher, which is destroyed before the counter that the lambda
    // refers to.
    QObject::connect(ResponsiveHelper::instance(), &ResponsiveHelper::designResolutionChanged,
                     &watcher, [&] { ++changes; });

    ResponsiveHelper::setDesignResolution(QSizeF(1280, 720));
    EXPECT_EQ(ResponsiveHelper::getDesignResolution(), QSizeF(1280, 720));
    ResponsiveHelper::setDesignResolution(QSizeF(1280, 720));
    ResponsiveHelper::setDesignResolution(std::nullopt);
    EXPECT_EQ(ResponsiveHelper::getDesignResolution(), QSizeF(1920, 1080));
    // Three calls but two changes: setting 1280 by 720 a second time must stay silent.
    EXPECT_EQ(changes, 2);
}

TEST_F(ResponsiveHelperResolution, GetScaleUsesTheWindowOfTheItem)
{
    test::QmlHarness harness(QSize(1600, 1000));
    QQuickItem* root =
        harness.loadSnippet("import QtQuick\nItem { Item { objectName: 'inner' } }\n");
    ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
    // The inner item has no size of its own; the scale comes from its 1600 by 1000 window, as 1600
    // / 1920.
    EXPECT_NEAR(ResponsiveHelper::getScale(harness.find("inner")), 0.8333, 1e-4);

    ResponsiveHelper::setDesignResolution(QSizeF(0, 1080));
    EXPECT_EQ(ResponsiveHelper::getScale(harness.find("inner")), 1.0);
    // An item outside any window has no screen to measure.
    QQuickItem detached;
    EXPECT_EQ(ResponsiveHelper::getScale(&detached), 1.0);
    EXPECT_EQ(ResponsiveHelper::getScale(nullptr), 1.0);
}

} // namespace
} // namespace velmoria
