/*
 * Loads a scaffold into a real window and checks how its canvas is sized, scaled and centred, and
 * what takes its place when a size cannot be used. The window and the shared design resolution are
 * the two inputs: the tests change one of them, let the scene settle and read the canvas and the
 * notice by object name. An unusable size hides the canvas, shows a red text and writes one debug
 * line, which the harness keeps apart from warnings.
 */
#include "widgets/responsive_scaffold.h"

#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "style/responsive_helper.h"
#include "style/theme.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

// A scaffold with one design-sized box centred on its canvas.
const QByteArray centredScreen = R"(
import QtQuick
import Velmoria

ResponsiveScaffold {
    Rectangle {
        objectName: "content"
        anchors.centerIn: parent
        width: 1920
        height: 1080
    }
}
)";

class ResponsiveScaffoldTest : public testing::Test {
protected:
    // The design resolution belongs to the process and not to the scene, so it has to be put back
    // for the tests that follow.
    void TearDown() override { ResponsiveHelper::setDesignResolution(std::nullopt); }

    // Looked up anew at each call, so these helpers may be used only after a snippet has been
    // loaded.
    QQuickItem* canvas() const { return harness.find("designCanvas"); }
    QQuickItem* notice() const { return harness.find("designCanvasNotice"); }
    QString noticeText() const { return notice()->property("text").toString(); }

    // Against the default 1920 by 1080 this window is too tall: the width gives the scale, 1600 /
    // 1920 = 0.8333, and the canvas grows to 1000 / 0.8333 = 1200 in height.
    test::QmlHarness harness{QSize(1600, 1000)};
};

TEST_F(ResponsiveScaffoldTest, ScalesTheStretchedCanvasToFillTheWindowAndCentresTheContent)
{
    ASSERT_NE(harness.loadSnippet(centredScreen), nullptr) << harness.warningText().toStdString();
    EXPECT_TRUE(canvas()->isVisible());
    EXPECT_FALSE(notice()->isVisible());
    EXPECT_EQ(canvas()->size(), QSizeF(1920, 1200));
    EXPECT_NEAR(canvas()->scale(), 0.8333, 1e-4);
    // The scaled canvas covers the window exactly, so its corner has to lie on the window's
    // corner.
    EXPECT_NEAR(canvas()->x(), 0.0, 1e-6);
    EXPECT_NEAR(canvas()->y(), 0.0, 1e-6);

    // 60 design units above and below the centred box: 50 window pixels at this scale.
    QQuickItem* content = harness.find("content");
    EXPECT_DOUBLE_EQ(content->y(), 60.0);
    // Mapping to the scene takes in the canvas's scale, so the result is in window pixels: 60 *
    // 0.8333 = 50 at the top and 1140 * 0.8333 = 950 at the bottom.
    const QRectF onWindow = content->mapRectToScene(QRectF(QPointF(), content->size()));
    EXPECT_NEAR(onWindow.top(), 50.0, 1e-3);
    EXPECT_NEAR(onWindow.bottom(), 950.0, 1e-3);
    EXPECT_NEAR(onWindow.width(), 1600.0, 1e-3);

    harness.resize(QSize(2400, 900));
    EXPECT_EQ(canvas()->size(), QSizeF(2880, 1080));
    EXPECT_NEAR(canvas()->scale(), 0.8333, 1e-4);
    // Now the height gives the scale, 900 / 1080, and the canvas grows sideways to 2880, which
    // leaves (2880 - 1920) / 2 = 480 on either side of the box.
    EXPECT_DOUBLE_EQ(content->x(), 480.0);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
    EXPECT_TRUE(harness.debugLines().isEmpty()) << harness.debugLines().join(u'\n').toStdString();
}

TEST_F(ResponsiveScaffoldTest, FollowsAChangeOfTheDesignResolution)
{
    ASSERT_NE(harness.loadSnippet(centredScreen), nullptr);
    // Set after loading, so the scaffold has to hear of the change by itself. The scale becomes
    // the smaller of 1600 / 1280 = 1.25 and 1000 / 720 = 1.39, and the canvas height 1000 / 1.25 =
    // 800.
    ResponsiveHelper::setDesignResolution(QSizeF(1280, 720));
    harness.settle();
    EXPECT_EQ(canvas()->size(), QSizeF(1280, 800));
    EXPECT_NEAR(canvas()->scale(), 1.25, 1e-9);
}

TEST_F(ResponsiveScaffoldTest, AnInvalidDesignResolutionShowsTheNoticeAndWritesTheDebugLine)
{
    ResponsiveHelper::setDesignResolution(QSizeF(0, 1080));
    ASSERT_NE(harness.loadSnippet(centredScreen), nullptr);
    EXPECT_FALSE(canvas()->isVisible());
    EXPECT_TRUE(notice()->isVisible());
    EXPECT_EQ(noticeText(), "エラー: 無効な設計解像度");
    EXPECT_EQ(notice()->property("color").value<QColor>(), QColor::fromRgba(0xFFF44336));
    // Centred on the frame.
    const QPointF centre =
        notice()->mapToScene(QPointF(notice()->width() / 2, notice()->height() / 2));
    EXPECT_NEAR(centre.x(), 800.0, 0.5);
    EXPECT_NEAR(centre.y(), 500.0, 0.5);
    EXPECT_EQ(harness.debugLines(),
              QStringList{"警告: 無効な設計解像度 - width: 0.0, height: 1080.0"});
    // The helper falls back to 1 for the same resolution, so code that scales by it still gets a
    // usable number.
    EXPECT_EQ(ResponsiveHelper::getScale(harness.root()), 1.0);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST_F(ResponsiveScaffoldTest, AnUnusableFrameSizeShowsItsNoticeAndWritesTheDebugLine)
{
    // The scaffold sits inside a plain item because the harness sizes the root to the window; as
    // the root it could not keep a width of 0.
    ASSERT_NE(harness.loadSnippet(R"(
import QtQuick
import Velmoria

Item {
    ResponsiveScaffold {
        objectName: "frame"
        width: 0
        height: 500.5
    }
}
)"),
              nullptr);
    EXPECT_EQ(noticeText(), "エラー: 無効な画面サイズ");
    EXPECT_FALSE(canvas()->isVisible());
    // Written once for the settled values, though the frame passed through others while built.
    EXPECT_EQ(harness.debugLines(),
              QStringList{"警告: 無効な画面サイズ - width: 0.0, height: 500.5"});

    // Drops the line already checked, so the empty list below proves that a usable size writes
    // nothing.
    harness.clearMessages();
    harness.find("frame")->setWidth(800);
    harness.settle();
    EXPECT_TRUE(canvas()->isVisible());
    EXPECT_TRUE(harness.debugLines().isEmpty());
}

// The item outside is the control: it still gets the theme's splash colour, so the zero alpha
// inside comes from the scaffold and not from the theme.
TEST_F(ResponsiveScaffoldTest, HasTheScreenBackgroundUnlessGivenAColourAndNoThemeInkInside)
{
    ASSERT_NE(harness.loadSnippet(R"(
import QtQuick
import Velmoria

Item {
    ResponsiveScaffold {
        objectName: "plain"
        width: 100
        height: 100
        Item { objectName: "inside" }
    }
    ResponsiveScaffold {
        objectName: "coloured"
        width: 100
        height: 100
        backgroundColor: "navy"
    }
    Item { objectName: "outside" }
}
)"),
              nullptr);
    EXPECT_EQ(harness.find("plain")->property("color").value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(harness.find("coloured")->property("color").value<QColor>(), QColor("navy"));
    EXPECT_EQ(Theme::splashColorAt(harness.find("inside")).alpha(), 0);
    EXPECT_EQ(Theme::highlightColorAt(harness.find("inside")).alpha(), 0);
    // fromRgba() keeps the alpha of 0x1A. The QColor constructor that takes the same number would
    // ignore it and make the colour opaque.
    EXPECT_EQ(Theme::splashColorAt(harness.find("outside")), QColor::fromRgba(0x1AE91E63));
}

} // namespace
} // namespace velmoria
