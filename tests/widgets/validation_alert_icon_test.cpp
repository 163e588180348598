/*
 * Tests the alert icon from the data up: how a validation result is condensed into headings and a
 * few lines, where the card goes beside the icon, how a version range wraps, and how the card
 * comes and goes in a live scene. The scene tests share a fixture whose show loads the icon and an
 * overlay layer, hands the icon a summary and parks the pointer away from it. Moving the pointer
 * onto the icon then puts one entry into the layer. Moving it off, switching the icon off or
 * destroying it takes the entry out again.
 */
#include "widgets/validation_alert_icon.h"

#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ja.h"
#include "l10n/validation_messages.h"
#include "style/text_sizes.h"
#include "widgets/overlay_host.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QRawFont>
#include <QTextLayout>

namespace velmoria::test {
namespace {

// Fills in the code and the details and leaves the remaining fields empty, so a message in these
// tests is made from those two.
ValidationError error(const char* code, std::optional<Json> details = std::nullopt)
{
    return {QString::fromLatin1(code), {}, std::move(details), std::nullopt, std::nullopt};
}

ValidationWarning warning(const char* code, std::optional<Json> details = std::nullopt)
{
    return {QString::fromLatin1(code), {}, std::move(details), std::nullopt, std::nullopt};
}

// Five errors and two warnings, as a broken MOD might carry them.
ValidationResult fiveErrorsTwoWarnings()
{
    ValidationResult result;
    result.isValid = false;
    // The order counts: the summary lists the first three errors and merely counts the other two.
    result.errors = {error("INVALID_MOD_ID"), error("INVALID_MOD_NAME"), error("INVALID_AUTHOR"),
                     error("MISSING_MAX_VERSION"), error("INVALID_CHARACTER_ID")};
    // The gender detail ends up in the message, as "female protagonist" in English.
    result.warnings = {warning("NO_ENDINGS_DEFINED"),
                       warning("MISSING_AFFECTION_STAT", Json{{"gender", "female"}})};
    return result;
}

TEST(AlertIconSummary, FiveErrorsAndTwoWarningsShowThreeErrorsTheRestCountedAndBothWarnings)
{
    // warningMore is left at its default, because two warnings stay within the three that are
    // listed.
    ValidationAlertSummary english;
    english.hasErrors = true;
    english.title = "Validation Result";
    english.errorHeading = "Errors (5 found)";
    english.errorLines = {"MOD ID is empty", "MOD name is empty", "Author name is empty"};
    // Five errors less the three listed.
    english.errorMore = "...2 more";
    english.warningHeading = "Warnings (2 found)";
    english.warningLines = {"No endings are defined for this character. It will not appear on "
                            "the ending screen on day 31.",
                            "Affection stat is not defined for female protagonist"};
    EXPECT_EQ(summarizeValidation(fiveErrorsTwoWarnings(), AppLocalizationsEn()), english);

    const ValidationAlertSummary japanese =
        summarizeValidation(fiveErrorsTwoWarnings(), AppLocalizationsJa());
    EXPECT_EQ(japanese.title, "バリデーション結果");
    EXPECT_EQ(japanese.errorHeading, "エラー (5件)");
    EXPECT_EQ(japanese.errorLines,
              QStringList({"MOD IDが空です", "MOD名が空です", "作者名が空です"}));
    EXPECT_EQ(japanese.errorMore, "...他2件");
    EXPECT_EQ(japanese.warningHeading, "警告 (2件)");
    EXPECT_EQ(japanese.warningLines.last(),
              "好感度（affection）が女性主人公向けに定義されていません");
    EXPECT_EQ(japanese.warningMore, "");
}

// Four equal warnings are not merged: the heading counts four, three are listed and 4 - 3 = 1 is
// left for the closing line.
TEST(AlertIconSummary, WarningsOnlyHaveNoErrorSectionAndCountPastThree)
{
    ValidationResult result;
    for (int i = 0; i < 4; ++i)
        result.warnings.append(warning("EMPTY_EVENT_SCRIPT"));
    const ValidationAlertSummary summary = summarizeValidation(result, AppLocalizationsEn());
    EXPECT_FALSE(summary.hasErrors);
    EXPECT_EQ(summary.errorHeading, "");
    EXPECT_TRUE(summary.errorLines.isEmpty());
    EXPECT_EQ(summary.warningHeading, "Warnings (4 found)");
    EXPECT_EQ(summary.warningLines.size(), 3);
    EXPECT_EQ(summary.warningMore, "...1 more");
}

// For an icon of 36 x 36 at (100, 300) and scale 1, the card's left edge is 100 + 36 + 5 = 141 and
// its top 300 + 18 - 50 = 268. When the card opens to the left, x counts from the window's right
// edge instead: 1280 - 1000 + 5 = 285 for an icon at 1000. At scale 0.5 the distances 5 and 50 are
// halved, giving 118 + 2.5 = 120.5 and 109 - 25 = 84.
TEST(AlertIconPlacement, TheCardOpensBesideTheIconAndStaysInsideTheWindow)
{
    const QSizeF window(1280, 720);
    // The icon at 673 ends at 709 and the card still opens to the right. At 674 it ends at 710 and
    // the card flips: 570 units are needed beside it, and 710 + 570 = 1280 touches the edge. The
    // top is held between 10 and the window height less 200, with both distances scaled: 700 + 18
    // - 50 = 668 becomes 520. In a window 150 high the second bound is -50, so 10 is used.
    const struct {
        const char* name;
        QRectF icon;
        QSizeF window;
        double scale;
        AlertCardPlacement expected;
    } cases[] = {
        {"room on the right", {100, 300, 36, 36}, window, 1.0, {false, 141, 268}},
        {"near the right edge", {1000, 300, 36, 36}, window, 1.0, {true, 285, 268}},
        // A card of full width and its margin must fit strictly before the edge.
        {"exactly at the limit", {674, 300, 36, 36}, window, 1.0, {true, 611, 268}},
        {"just inside the limit", {673, 300, 36, 36}, window, 1.0, {false, 714, 268}},
        {"near the top", {100, 0, 36, 36}, window, 1.0, {false, 141, 10}},
        {"near the bottom", {100, 700, 36, 36}, window, 1.0, {false, 141, 520}},
        {"half scale", {100, 100, 18, 18}, window, 0.5, {false, 120.5, 84}},
        {"half scale at the bottom", {100, 700, 18, 18}, window, 0.5, {false, 120.5, 620}},
        // Under 210 design units of height the bounds cross: the top bound wins.
        {"a tiny window", {100, 60, 36, 36}, {1280, 150}, 1.0, {false, 141, 10}},
        {"a tiny window at half scale", {100, 60, 18, 18}, {1280, 100}, 0.5, {false, 120.5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AlertCardPlacement placed = placeAlertCard(c.icon, c.window, c.scale);
        EXPECT_EQ(placed.rightAligned, c.expected.rightAligned);
        EXPECT_DOUBLE_EQ(placed.x, c.expected.x);
        EXPECT_DOUBLE_EQ(placed.top, c.expected.top);
    }
}

// The lines of the text as laid out at that width, breaking as the card's lines do.
QStringList linesAt(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks inside a word when no word boundary fits the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // createLine returns an invalid line once the text is used up, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how many characters the line takes, so it has to be set before the
        // start and length are read.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

TEST(AlertCardLine, AVersionRangeThatWrapsKeepsItsDashWithTheFirstVersionInTheGamesFont)
{
    const QString fontFile = test::gameDir() + "/assets/fonts/ZenMaruGothic_400Regular.ttf";
    // Registers the file with the font database so that a QFont can ask for it by family name; the
    // id is -1 if loading fails.
    const int id = QFontDatabase::addApplicationFont(fontFile);
    ASSERT_GE(id, 0);
    QFont font(QFontDatabase::applicationFontFamilies(id).first());
    // A finding's line in the smallest window (1280 x 720, two thirds of the design canvas).
    font.setPixelSize(int(TextSizes::alertCardLine() * 2 / 3));
    // A QFont silently borrows glyphs from other fonts, while a raw font made from the file
    // answers for that file alone.
    const QRawFont drawn(fontFile, font.pixelSize());
    // The current version differs from both ends of the range, so the searches below for 1.0.0 and
    // 1.5.0 cannot land on it.
    const Json details{
        {"currentVersion", "2.0.0"}, {"minVersion", "1.0.0"}, {"maxVersion", "1.5.0"}};
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        const QString text =
            validationMessageText("VERSION_UNTESTED", details, {}, QString::fromLatin1(language));
        // 5 is the length of "1.0.0". What stands between the two versions, without surrounding
        // spaces, is the dash, and it must be a single character.
        const qsizetype from = text.indexOf("1.0.0") + 5;
        const QString dash = text.mid(from, text.indexOf("1.5.0") - from).trimmed();
        ASSERT_EQ(dash.size(), 1) << text.toStdString();
        // Drawn by the game's own font, not left to whatever font the machine may have.
        EXPECT_TRUE(drawn.supportsCharacter(dash.front())) << int(dash.front().unicode());
        // Wherever the line breaks, wide enough for every word, the dash stays on the line of the
        // first version.
        const double full = QFontMetricsF(font).horizontalAdvance(text);
        // Widens the line one pixel at a time, from twelve times the font size up to the width at
        // which the text fits on one line, so that the break moves along the text.
        for (double width = 12 * font.pixelSize(); width <= full; width += 1) {
            for (const QString& line : linesAt(text, font, width)) {
                if (line.contains("1.0.0")) {
                    EXPECT_TRUE(line.contains(dash)) << width << ": " << line.toStdString();
                }
            }
        }
    }
}

// The icon and an overlay layer on the offscreen platform.
class AlertIconView : public testing::Test {
protected:
    // Returns null on failure instead of asserting, since the fatal assertions of GoogleTest need
    // a void function; callers check the pointer. The position equals window coordinates because
    // the Loader around the icon stays at the origin. iconActive switches the icon off while it
    // stays loaded, and iconShown makes the Loader destroy it.
    QQuickItem* show(const ValidationResult& result, QPointF at)
    {
        QQuickItem* root = harness.loadSnippet(R"(
import QtQuick
import Velmoria
Item {
    id: root
    property bool iconActive: true
    property bool iconShown: true
    Loader {
        active: root.iconShown
        sourceComponent: ValidationAlertIcon { objectName: "icon"; active: root.iconActive }
    }
    OverlayHost { objectName: "layer"; anchors.fill: parent }
}
)");
        if (!root)
            return nullptr;
        QQuickItem* icon = findItem(root, "icon");
        if (!icon)
            return nullptr;
        icon->setPosition(at);
        icon->setProperty("summary",
                          QVariant::fromValue(summarizeValidation(result, AppLocalizationsEn())));
        harness.settle();
        // The pointer starts away from the icon.
        moveTo({1270, 710});
        return icon;
    }

    // Sends the event straight to the window with no button held, as in plain hovering, and
    // settles so that the card has come or gone by the time it returns.
    void moveTo(QPointF point)
    {
        QMouseEvent move(QEvent::MouseMove, point, harness.window().mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&harness.window(), &move);
        harness.settle();
    }

    // Looked up on each call rather than stored, because show can load the scene again within one
    // test.
    OverlayHost* layer() { return harness.find<OverlayHost>("layer"); }

    // Goes depth first, so the texts come in the order of the item tree. isVisible is also false
    // under a hidden parent, so a hidden section adds nothing.
    static QStringList texts(const QQuickItem* under, const QString& name)
    {
        QStringList found;
        for (QQuickItem* child : under->childItems()) {
            if (child->objectName() == name && child->isVisible())
                found << child->property("text").toString();
            found << texts(child, name);
        }
        return found;
    }

    QmlHarness harness{QSize(1280, 720)};
};

TEST_F(AlertIconView, RestingOnTheIconShowsTheCardAndLeavingRemovesIt)
{
    QQuickItem* icon = show(fiveErrorsTwoWarnings(), {100, 300});
    ASSERT_NE(icon, nullptr) << harness.warningText().toStdString();
    EXPECT_EQ(findItem(icon, "alertGlyph")->property("text"), "error");
    EXPECT_EQ(layer()->count(), 0);

    moveTo(sceneRect(*icon).center());
    ASSERT_EQ(layer()->count(), 1);
    QQuickItem* entry = layer()->entries().first();
    QQuickItem* card = findItem(entry, "validationAlertCard");
    ASSERT_NE(card, nullptr);
    // border is a grouped property: it is read as an object first, and the color from that object.
    EXPECT_EQ(card->property("border").value<QObject*>()->property("color").value<QColor>(),
              QColor(0xFFF44336));
    // Beside the icon on its right, 5 units off, level with its middle less 50, in units of the
    // design canvas's scale.
    const double unit = entry->property("unit").toDouble();
    EXPECT_GT(unit, 0.0);
    EXPECT_DOUBLE_EQ(sceneRect(*card).left(), sceneRect(*icon).right() + 5 * unit);
    // 300 is the icon's top and 18 half its height. Those two are window units, while the 50
    // belongs to the card and is scaled.
    EXPECT_DOUBLE_EQ(sceneRect(*card).top(), 300 + 18 - 50 * unit);
    EXPECT_EQ(texts(card, "heading"), QStringList({"Errors (5 found)", "Warnings (2 found)"}));
    // Three listed errors and two warnings; the errors beyond the third appear in the closing
    // line.
    EXPECT_EQ(texts(card, "findingLine").size(), 5);
    EXPECT_EQ(texts(card, "moreLine"), QStringList{"...2 more"});

    // The card takes no pointer: moving over it leaves the icon, and the card goes.
    moveTo(sceneRect(*card).center());
    EXPECT_EQ(layer()->count(), 0);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST_F(AlertIconView, NearTheRightEdgeTheCardOpensToTheLeft)
{
    ValidationResult warningsOnly;
    // Without errors the glyph and the border change to their warning form, and the card has a
    // single heading.
    warningsOnly.warnings = {warning("EMPTY_EVENT_SCRIPT")};
    QQuickItem* icon = show(warningsOnly, {1200, 300});
    ASSERT_NE(icon, nullptr) << harness.warningText().toStdString();
    EXPECT_EQ(findItem(icon, "alertGlyph")->property("text"), "warning");
    moveTo(sceneRect(*icon).center());
    ASSERT_EQ(layer()->count(), 1);
    QQuickItem* entry = layer()->entries().first();
    QQuickItem* card = findItem(entry, "validationAlertCard");
    // Measured at the card's right edge, which keeps its distance of 5 units to the icon whatever
    // the card's width.
    EXPECT_DOUBLE_EQ(sceneRect(*card).right(),
                     sceneRect(*icon).left() - 5 * entry->property("unit").toDouble());
    EXPECT_EQ(card->property("border").value<QObject*>()->property("color").value<QColor>(),
              QColor(0xFFFF9800));
    EXPECT_EQ(texts(card, "heading"), QStringList{"Warnings (1 found)"});
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

// The icon is first switched off while loaded, then destroyed by its Loader. Both times the
// pointer is still resting on it, so the card has to go without any pointer movement.
TEST_F(AlertIconView, TheCardGoesWithTheIconAndWhenItsScreenLeaves)
{
    QQuickItem* icon = show(fiveErrorsTwoWarnings(), {100, 300});
    ASSERT_NE(icon, nullptr) << harness.warningText().toStdString();
    moveTo(sceneRect(*icon).center());
    ASSERT_EQ(layer()->count(), 1);
    harness.root()->setProperty("iconActive", false);
    harness.settle();
    EXPECT_EQ(layer()->count(), 0);

    harness.root()->setProperty("iconActive", true);
    // Moves away and back so that the pointer enters the icon afresh and the second card opens.
    moveTo({5, 5});
    moveTo(sceneRect(*icon).center());
    ASSERT_EQ(layer()->count(), 1);
    // The Loader destroys the icon, so the icon pointer dangles from here on and is not used
    // again.
    harness.root()->setProperty("iconShown", false);
    harness.settle();
    EXPECT_EQ(layer()->count(), 0);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

// Gives a rectangle in failure messages as position and then size, such as (60, 10 36x36).
std::string describe(const QRectF& rect)
{
    return QStringLiteral("(%1, %2 %3x%4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

TEST_F(AlertIconView, TheCardsLinesStandOneUnderTheOtherInsideTheCardInsideTheWindow)
{
    // The longest findings, in both languages, beside icons near each corner.
    ValidationResult result = fiveErrorsTwoWarnings();
    // Put in first place because the first three errors are listed; further down it could be
    // counted without being drawn.
    result.errors[0] =
        error("VERSION_TOO_LOW", Json{{"currentVersion", "1.0.0"}, {"minVersion", "2.0.0"}});
    result.warnings[0] = warning("INVALID_PORTRAIT_PATH", Json{{"path", "casual.smile.extra"}});
    const AppLocalizationsEn en;
    const AppLocalizationsJa ja;
    // Two window sizes, two languages and four corners make 16 rounds in one scene harness.
    for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
        // The casts give the list a single element type, since &en and &ja point to different
        // classes. Inside the loop texts is the language and hides the fixture's function of that
        // name.
        for (const AppLocalizations* texts : {static_cast<const AppLocalizations*>(&en),
                                              static_cast<const AppLocalizations*>(&ja)}) {
            // An icon 36 units wide and high stays inside the window at these offsets: 60 from the
            // right leaves 24 beyond it, and 50 from the bottom leaves 14.
            for (const QPointF corner : {QPointF(60, 10), QPointF(window.width() - 60, 10),
                                         QPointF(60, window.height() - 50),
                                         QPointF(window.width() - 60, window.height() - 50)}) {
                SCOPED_TRACE(QStringLiteral("%1x%2 %3 at %4,%5")
                                 .arg(window.width())
                                 .arg(window.height())
                                 .arg(texts->localeName())
                                 .arg(corner.x())
                                 .arg(corner.y())
                                 .toStdString());
                // The window gets its new size before show loads the scene and parks the pointer.
                harness.resize(window);
                QQuickItem* icon = show(result, corner);
                ASSERT_NE(icon, nullptr) << harness.warningText().toStdString();
                // Replaces the English summary that show has set, before the pointer reaches the
                // icon and opens the card.
                icon->setProperty("summary",
                                  QVariant::fromValue(summarizeValidation(result, *texts)));
                moveTo(sceneRect(*icon).center());
                ASSERT_EQ(layer()->count(), 1);
                QQuickItem* card = findItem(layer()->entries().first(), "validationAlertCard");
                ASSERT_NE(card, nullptr);
                const QRectF box = sceneRect(*card);
                EXPECT_TRUE(QRectF(QPointF(), QSizeF(window)).contains(box)) << describe(box);

                QList<QQuickItem*> lines;
                collectTexts(card, lines);
                // The title with its glyph, two headings, five findings and the more line.
                EXPECT_EQ(lines.size(), 10);
                // Compares a line with those before it, so a pair is tested once: 45 pairs for 10
                // lines. The height is checked first because an empty rectangle intersects
                // nothing, and a line that was not laid out would otherwise pass the overlap test.
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    const QRectF line = sceneRect(*lines[i]);
                    EXPECT_GT(line.height(), 0.0);
                    EXPECT_TRUE(box.contains(line))
                        << lines[i]->property("text").toString().toStdString() << describe(line)
                        << " in " << describe(box);
                    for (qsizetype j = 0; j < i; ++j) {
                        // Edges that merely touch do not count as an intersection, so lines may
                        // stand directly on one another.
                        EXPECT_FALSE(line.intersects(sceneRect(*lines[j])))
                            << lines[i]->property("text").toString().toStdString() << " over "
                            << lines[j]->property("text").toString().toStdString();
                    }
                }
                // The middle of the window is away from the four corners, so the pointer leaves
                // the icon and the card closes before the next round loads the scene again.
                moveTo({window.width() / 2.0, window.height() / 2.0});
            }
        }
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

} // namespace
} // namespace velmoria::test
