/*
 * Compares the colours of UiColors with what the QML engine makes of an equivalent expression, and
 * searches the view sources for colour literals. The palette test turns a table of roles and
 * expressions into one generated Item, loads it once and reads two properties back per role. The
 * icon circle's colours are checked against channels computed in QML. Equality is exact, so a
 * difference in rounding is already a failure.
 */
#include "style/ui_colors.h"

#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "helpers/view_sources.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace velmoria {
namespace {

// Each colour of the palette as QML would have spelled it. QML turns a fraction into a 16-bit
// channel (Qt.rgba) where "#AARRGGBB" repeats the byte, so 0.95 and 0xF2 differ on screen: a
// palette entry made the other way would shift pixels.
struct QmlSpelling {
    // Serves as the property name on UiColors and as the ending of two generated property names,
    // so it must match the palette's spelling exactly.
    const char* role;
    // Pasted into the QML source as it stands, which is why a colour string brings its own quotes
    // and a Qt.rgba call has none.
    const char* expression;
};

// A palette colour is compared by this table's test only if it has a row here. As an example of
// the difference, 0.5 becomes about 32768 of 65535, while the byte 0x80 repeated is 0x8080, or
// 32896. The divisions by 255 run in JavaScript, so 0x2D / 255 is about 0.176 and not zero.
constexpr QmlSpelling qmlSpellings[] = {
    {"windowBackground", "\"black\""},
    {"screenBackground", "\"black\""},
    {"pageBackdrop", "\"black\""},
    {"startUpErrorIcon", "\"#EF5350\""},
    {"makerPlaceholderText", "\"black\""},
    {"titleLogoPlaceholderBackground", "Qt.rgba(0, 0, 0, 0.5)"},
    {"titleLogoPlaceholderText", "\"white\""},
    {"progressSpinner", "\"white\""},
    {"disabledButtonBackground", "\"#616161\""},
    {"disabledButtonForeground", "\"#E0E0E0\""},
    {"noticeText", "\"white\""},
    {"dropdownBackground", "Qt.rgba(0, 0, 0, 0.7)"},
    {"dropdownBorder", "\"#8AFFFFFF\""},
    {"dropdownText", "\"white\""},
    {"dropdownArrow", "\"white\""},
    {"dropdownListBackground", "\"#2D2D2D\""},
    {"dialogScrim", "Qt.rgba(0, 0, 0, 0.6)"},
    {"dialogBackdropShade", "\"black\""},
    {"dialogShadowShape", "\"black\""},
    {"dialogShadow", "Qt.rgba(0, 0, 0, 0.5)"},
    {"dialogPanelGradientStart", "Qt.rgba(0x2D / 255, 0x2D / 255, 0x2D / 255, 0.95)"},
    {"dialogPanelGradientEnd", "Qt.rgba(0x2D / 255, 0x2D / 255, 0x2D / 255, 0.85)"},
    {"dialogPanelBorder", "Qt.rgba(1, 1, 1, 0.2)"},
    {"dialogTitle", "\"white\""},
    {"dialogTitleShadow", "Qt.rgba(0, 0, 0, 0.3)"},
    {"dialogMessage", "Qt.rgba(1, 1, 1, 0.95)"},
    {"dialogActionShadow", "Qt.rgba(0, 0, 0, 0.4)"},
    {"dialogActionIcon", "\"white\""},
    {"dialogActionLabel", "Qt.rgba(1, 1, 1, 0.7)"},
    {"modTabUnselected", "Qt.rgba(1, 1, 1, 0.75)"},
    {"modErrorBoxFill", "\"#E6401818\""},
    {"modSuccessBoxFill", "\"#E6173A1C\""},
    {"textPlate", "Qt.rgba(0, 0, 0, 0.7)"},
};

TEST(UiColors, EachColourEqualsItsQmlSpellingToTheLastBit)
{
    QByteArray source = "import QtQuick\nimport Velmoria\nItem {\n";
    for (const QmlSpelling& spelling : qmlSpellings) {
        // For dialogShadow this writes "property color spelled_dialogShadow: Qt.rgba(0, 0, 0,
        // 0.5)", and the next statement "property color palette_dialogShadow:
        // UiColors.dialogShadow".
        source += QByteArray("    property color spelled_") + spelling.role + ": " +
                  spelling.expression + "\n";
        source += QByteArray("    property color palette_") + spelling.role + ": UiColors." +
                  spelling.role + "\n";
    }
    source += "}\n";

    test::QmlHarness harness;
    QQuickItem* root = harness.loadSnippet(source);
    // All rows share one source, so a syntax error in a single expression fails the whole load.
    ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
    for (const QmlSpelling& spelling : qmlSpellings) {
        const QColor spelled =
            root->property((QByteArray("spelled_") + spelling.role).constData()).value<QColor>();
        const QColor palette =
            root->property((QByteArray("palette_") + spelling.role).constData()).value<QColor>();
        // Two invalid colours compare equal, so without this check a role that yields no colour
        // could pass.
        ASSERT_TRUE(palette.isValid()) << spelling.role;
        EXPECT_EQ(palette, spelled) << spelling.role;
    }
}

TEST(UiColors, TheDialogIconCircleIsTheIconColourAtItsAlphas)
{
    test::QmlHarness harness;
    QQuickItem* root = harness.loadSnippet(R"(
import QtQuick
Item {
    readonly property color icon: "#FF9800"
    property color start: Qt.rgba(icon.r, icon.g, icon.b, 0.3)
    property color end: Qt.rgba(icon.r, icon.g, icon.b, 0.1)
    property color ring: Qt.rgba(icon.r, icon.g, icon.b, 0.5)
}
)");
    ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
    // fromRgba takes the alpha from the top byte, so the opaque "#FF9800" needs the leading FF
    // here.
    const QColor icon = QColor::fromRgba(0xFFFF9800);
    EXPECT_EQ(UiColors::dialogIconCircleStart(icon), root->property("start").value<QColor>());
    EXPECT_EQ(UiColors::dialogIconCircleEnd(icon), root->property("end").value<QColor>());
    EXPECT_EQ(UiColors::dialogIconRing(icon), root->property("ring").value<QColor>());
}

// Colours come from the palette: a literal in a view would be a second home for one.
TEST(UiColors, NoViewSpellsAColourOfItsOwn)
{
    // Matches a quoted hex colour, a call of one of the listed Qt colour functions, or one of ten
    // quoted colour names; "transparent" is not among them and passes. The re delimiter is needed
    // because the pattern itself contains a bracket followed by a quote, which would end a plain
    // raw string.
    const QRegularExpression literal(QStringLiteral(
        R"re("#[0-9A-Fa-f]{3,8}"|Qt\.(rgba|rgb|hsla|hsva|hsl|hsv|tint|lighter|darker)\s*\()re"
        R"re(|"(white|black|red|green|blue|gray|grey|yellow|orange|pink)")re"));
    test::expectNoViewLineMatches(literal);
}

} // namespace
} // namespace velmoria
