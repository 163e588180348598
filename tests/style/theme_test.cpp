/*
 * Checks the registered font, the drawing of ShadowText and the button style with its own padding.
 * The first two tests load a QML snippet through a QmlHarness, find the items by objectName and
 * read their properties back as Qt values; the last compares C++ values without an engine. A load
 * that fails gives a null root, and the harness's warnings then say why.
 */
#include "style/theme.h"

#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "platform/asset_root.h"
#include "style/ui_constants.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>

namespace velmoria {
namespace {

TEST(Theme, RegistersTheGameFontAsTheFontOfAllText)
{
    // The entry point's order: the engine exists before the theme is set up.
    test::QmlHarness harness;
    setAssetRoot(test::gameDir());
    // The family has to agree in three places: what initialize returns, what Theme reports
    // afterwards and the application's default font.
    ASSERT_EQ(Theme::initialize(), "Zen Maru Gothic");
    EXPECT_EQ(Theme::fontFamily(), "Zen Maru Gothic");
    EXPECT_EQ(QGuiApplication::font().family(), "Zen Maru Gothic");

    ASSERT_NE(harness.loadSnippet(R"(
import QtQuick
import QtQuick.Controls
import Velmoria

Item {
    Text { objectName: "text"; text: "あ" }
    Label { objectName: "label"; text: "あ" }
    Button { objectName: "button"; text: "OK" }
    ShadowText { objectName: "shadowText"; text: "あ" }
}
)"),
              nullptr)
        << harness.warningText().toStdString();
    // Qt Quick Controls resolve their fonts separately from a plain Text, so each kind of item is
    // asked for itself instead of trusting the application font.
    for (const char* name : {"text", "label", "button", "shadowText"}) {
        const QFont font = harness.find(name)->property("font").value<QFont>();
        EXPECT_EQ(font.family(), "Zen Maru Gothic") << name;
    }
}

TEST(ShadowText, DrawsItsTextStyleWithTheShadow)
{
    test::QmlHarness harness;
    ASSERT_NE(harness.loadSnippet(R"(
import QtQuick
import Velmoria

Item {
    ShadowText { objectName: "heading"; text: "Title"; textStyle: UiColors.headingTextStyle(32) }
    ShadowText { objectName: "light"; text: "note"; textStyle: UiColors.lightTextStyle(14) }
    ShadowText { objectName: "medium"; text: "body"; textStyle: UiColors.bodyTextStyle(18, 500) }
}
)"),
              nullptr)
        << harness.warningText().toStdString();
    QQuickItem* heading = harness.find("heading");
    const QFont headingFont = heading->property("font").value<QFont>();
    EXPECT_EQ(headingFont.pixelSize(), 32);
    EXPECT_EQ(headingFont.weight(), QFont::Bold);
    EXPECT_EQ(heading->property("color").value<QColor>(), QColor(Qt::white));

    QQuickItem* light = harness.find("light");
    // The number is read as alpha, red, green, blue: 0xB3 is 179 of 255, about 0.70, over white.
    // fromRgba keeps that alpha, where the QColor constructor taking a QRgb would make it opaque.
    EXPECT_EQ(light->property("color").value<QColor>(), QColor::fromRgba(0xB3FFFFFF));
    EXPECT_EQ(light->property("font").value<QFont>().weight(), QFont::Normal);
    EXPECT_EQ(harness.find("medium")->property("font").value<QFont>().weight(), QFont::Medium);

    // The shadow: the same text in black at alpha 0.87, one unit down and right, behind it.
    QQuickItem* shadow = heading->findChild<QQuickItem*>("shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->isVisible());
    // A child with a negative z is painted beneath its parent's own content; at 0 the shadow would
    // cover the text.
    EXPECT_LT(shadow->z(), 0);
    EXPECT_EQ(shadow->position(), QPointF(1, 1));
    EXPECT_EQ(shadow->size(), heading->size());
    EXPECT_EQ(shadow->property("text").toString(), "Title");
    // 0xDD is 221 of 255, which rounds to 0.87.
    EXPECT_EQ(shadow->property("color").value<QColor>(), QColor::fromRgba(0xDD000000));
    EXPECT_EQ(shadow->property("font").value<QFont>(), headingFont);
    // A broken binding is reported as a warning and does not stop the load, so the empty list is
    // checked as well.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST(UiConstants, PrimaryButtonStyleWithPaddingChangesOnlyThePadding)
{
    const ButtonStyle padded = UiConstants::primaryButtonStyleWithPadding(QMarginsF(8, 4, 8, 4));
    // Starts from the plain style and changes one field, so the comparison of the whole structs
    // also fails when any other compared field differs.
    ButtonStyle expected = UiConstants::primaryButtonStyle();
    expected.padding = QMarginsF(8, 4, 8, 4);
    EXPECT_EQ(padded, expected);
    EXPECT_EQ(padded.shape.radius, UiConstants::borderRadius());
}

} // namespace
} // namespace velmoria
