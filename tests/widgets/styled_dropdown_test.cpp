/*
 * Checks a dropdown button and the list it hangs in an overlay layer: first the placement
 * arithmetic on plain rectangles, then the QML component in a live scene. The fixture's load
 * builds the window, finds the dropdown, the layer and the state object, and records what a
 * changed signal carried and whether the list was still open at that moment. A test then sets
 * items, taps and settles before it reads the layer, because the list is in the layer while it is
 * open and gone once it closes. The fixture's pointers are null until load has run, so it comes
 * first in a test.
 */
#include "widgets/styled_dropdown.h"

#include "helpers/await_task.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "widgets/overlay_host.h"
#include "widgets/qml_list.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QVariantList>

namespace velmoria::test {
namespace {

// The screen is 720 high in these cases. The first button ends at 100, so 720 - 100 = 620 units
// lie below it: 200 fits in full and 2000 is cut to 620. The button at 600 ends at 650 and leaves
// 70 below, so the list goes above: 200 starts at 600 - 200 = 400, and 2000 is cut to the 600
// units there. The last button gives 720 - 850 = -130, a negative room, and its list goes above
// with its bottom at the button's top, 800.
TEST(StyledDropdown, TheListHangsUnderTheButtonAndScrollsWithinTheRoomOnScreen)
{
    struct Case {
        const char* what;
        QRectF button;
        double contentHeight;
        QRectF expected;
    };
    const Case cases[] = {
        {"fits below", {100, 50, 400, 50}, 200, {100, 100, 400, 200}},
        {"longer than the room below", {100, 50, 400, 50}, 2000, {100, 100, 400, 620}},
        {"more room above", {100, 600, 400, 50}, 200, {100, 400, 400, 200}},
        {"longer than the room above", {100, 600, 400, 50}, 2000, {100, 0, 400, 600}},
        {"button off the bottom", {100, 800, 400, 50}, 100, {100, 700, 400, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeDropdownList(c.button, 720, c.contentHeight), c.expected);
    }
}

// Leaves the icon fields at their defaults, so a test that wants icons sets them on the returned
// entry.
DropdownEntry dropdownEntry(const QVariant& value, const QString& text)
{
    DropdownEntry made;
    made.value = value;
    made.text = text;
    return made;
}

// Values are the integers 0 to count - 1, which is why a picked value can be compared with the
// index of the tapped entry.
QVariantList letters(int count)
{
    QList<DropdownEntry> entries;
    for (int index = 0; index < count; ++index)
        entries.append(dropdownEntry(index, QStringLiteral("Entry %1").arg(index)));
    return toQmlList(entries);
}

// A dropdown on a canvas scaled by 0.5, as on the design canvas of a window half the design size.
class StyledDropdownView : public testing::Test {
protected:
    // The assertions in here end this function but not its caller, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well. buttonY is in units inside the scaled item: 100
    // puts the button at 50 in the window.
    void load(QSize window = QSize(1280, 720), double buttonY = 100)
    {
        harness.emplace(window);
        const QByteArray source = "import QtQuick\n"
                                  "import Velmoria\n"
                                  "Item {\n"
                                  "    Item {\n"
                                  "        scale: 0.5\n"
                                  "        transformOrigin: Item.TopLeft\n"
                                  "        StyledDropdown {\n"
                                  "            objectName: 'dropdown'\n"
                                  "            x: 200; y: " +
                                  QByteArray::number(buttonY) +
                                  "\n"
                                  "            width: 400\n"
                                  "        }\n"
                                  "    }\n"
                                  "    OverlayLayer { objectName: 'layer'; anchors.fill: parent }\n"
                                  "}\n";
        ASSERT_NE(harness->loadSnippet(source), nullptr) << harness->warningText().toStdString();
        dropdown = harness->find(QStringLiteral("dropdown"));
        layer = harness->find<OverlayHost>(QStringLiteral("layer"));
        state = dropdown->findChild<StyledDropdownState*>();
        ASSERT_NE(state, nullptr);
        // Sender and receiver share a thread, so the lambda runs inside the emit and samples the
        // list's state before the emitter goes on.
        QObject::connect(state, &StyledDropdownState::changed, [this](const QVariant& value) {
            picks.append(value);
            // What the caller sees at the moment it hears the pick.
            openWhenPicked.append(state->isOpen() || layer->count() > 0);
        });
    }

    void setItems(const QVariantList& items)
    {
        dropdown->setProperty("items", items);
        harness->settle();
    }

    // Null unless the layer holds exactly one entry, so a check for non-null also rules out a
    // second list beside the first.
    QQuickItem* list() const
    {
        return layer->count() == 1
                   ? findItem(layer->entries().first(), QStringLiteral("dropdownList"))
                   : nullptr;
    }

    // Needs an open list, since it takes the layer's first entry.
    QQuickItem* entry(int index) const
    {
        return findItem(layer->entries().first(), QStringLiteral("dropdownEntry%1").arg(index));
    }

    QString shownText() const
    {
        return findItem(dropdown, QStringLiteral("dropdownShown"))->property("text").toString();
    }

    // Optional because the window size is not known until load runs. The item pointers below lead
    // into its scene and end with it.
    std::optional<QmlHarness> harness;
    QQuickItem* dropdown = nullptr;
    OverlayHost* layer = nullptr;
    StyledDropdownState* state = nullptr;
    QVariantList picks;
    QList<bool> openWhenPicked;
};

// The cases run on one dropdown in turn and set hint, value and items anew. A value that matches
// no entry falls back to the first one, ja, even with a hint set. The hint stands in for an absent
// value, so the last case, which has a value but no entries, shows nothing.
TEST_F(StyledDropdownView, ShowsTheEntryOfItsValueElseTheFirstAndWithoutValueTheHintOrNothing)
{
    ASSERT_NO_FATAL_FAILURE(load());
    const QVariantList languages =
        toQmlList(QList<DropdownEntry>{dropdownEntry("ja", "ja"), dropdownEntry("en", "en")});
    struct Case {
        const char* what;
        QVariantList items;
        QVariant value;
        QString hint;
        QString shown;
    };
    // An invalid QVariant reaches QML as undefined and one holding nullptr as null; both have to
    // count as no value.
    const Case cases[] = {
        {"present", languages, QStringLiteral("en"), {}, "en"},
        {"absent", languages, QStringLiteral("fr"), QStringLiteral("Pick one"), "ja"},
        {"none with a hint", languages, QVariant(), QStringLiteral("Pick one"), "Pick one"},
        {"null with a hint", languages, QVariant::fromValue(nullptr), QStringLiteral("Pick one"),
         "Pick one"},
        {"none without a hint", languages, QVariant(), {}, ""},
        {"a value but no entries", {}, QStringLiteral("en"), QStringLiteral("Pick one"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dropdown->setProperty("hint", c.hint);
        dropdown->setProperty("value", c.value);
        setItems(c.items);
        EXPECT_EQ(shownText(), c.shown);
    }
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(StyledDropdownView, EntryIconsFlankTheTextAndTextsThatLookLikeMarkupStayPlain)
{
    ASSERT_NO_FATAL_FAILURE(load());
    const QColor amber = QColor::fromRgba(0xFFFFC107);
    const QColor orange = QColor::fromRgba(0xFFFF9800);
    DropdownEntry bold = dropdownEntry("a", "<b>Bold</b>");
    bold.icon = "extension";
    bold.iconColor = amber;
    bold.trailingIcon = "warning";
    bold.trailingIconColor = orange;
    setItems(toQmlList(QList<DropdownEntry>{bold, dropdownEntry("b", "Plain")}));
    dropdown->setProperty("value", "a");
    harness->settle();
    // The leading and trailing glyphs share one object name, so the holder is looked up first to
    // tell them apart.
    const auto glyph = [](const QQuickItem* under, const char* holder) {
        const QQuickItem* icon = findItem(findItem(under, holder), "dropdownIconGlyph");
        return std::pair{icon->property("text").toString(),
                         icon->property("color").value<QColor>()};
    };
    EXPECT_EQ(shownText(), "<b>Bold</b>");
    // The text property reads the same whether or not the tags are rendered, so the format is
    // checked as well: a QML Text left at its default would guess from the tags that this is
    // styled text.
    EXPECT_EQ(findItem(dropdown, "dropdownShown")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(glyph(dropdown, "dropdownShownIcon"), std::pair(QString("extension"), amber));
    EXPECT_EQ(glyph(dropdown, "dropdownShownTrailingIcon"), std::pair(QString("warning"), orange));

    tap(*dropdown);
    harness->settle();
    ASSERT_NE(list(), nullptr);
    QQuickItem* first = entry(0);
    QStringList glyphs;
    QStringList texts;
    // Walks the direct children in order. A hidden icon adds an empty string instead of its name,
    // so the comparison below fails if an icon exists but is not visible. Having a textFormat
    // property marks a child as a text item.
    for (const QQuickItem* text : first->childItems()) {
        if (const QQuickItem* icon = findItem(text, "dropdownIconGlyph"))
            glyphs << (text->isVisible() ? icon->property("text").toString() : QString());
        else if (text->property("textFormat").isValid())
            texts << text->property("text").toString();
    }
    EXPECT_EQ(glyphs, QStringList({"extension", "warning"}));
    EXPECT_EQ(texts, QStringList{"<b>Bold</b>"});
    // An entry without icons keeps no room for them.
    for (const QQuickItem* child : entry(1)->childItems()) {
        if (findItem(child, "dropdownIconGlyph")) {
            EXPECT_FALSE(child->isVisible());
        }
    }
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

// The button sits at (200, 100) with width 400 inside an item scaled by 0.5, so in the window it
// starts at (100, 50) and is 200 wide. The layer is outside that item, so the list has to take on
// the scale itself to match.
TEST_F(StyledDropdownView, OpensItsListInTheOverlayUnderTheButtonAtTheButtonsScale)
{
    ASSERT_NO_FATAL_FAILURE(load());
    setItems(letters(3));
    tap(*dropdown);
    harness->settle();
    ASSERT_TRUE(state->isOpen());
    ASSERT_NE(list(), nullptr);
    const QRectF button = sceneRect(*dropdown);
    const QRectF floating = sceneRect(*list());
    EXPECT_EQ(button.width(), 200);
    EXPECT_EQ(floating.topLeft(), button.bottomLeft());
    EXPECT_EQ(floating.width(), button.width());
    EXPECT_EQ(layer->entries().first()->property("k").toDouble(), 0.5);
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(StyledDropdownView, APickClosesTheListFirstThenReportsWithoutChangingTheValue)
{
    ASSERT_NO_FATAL_FAILURE(load());
    setItems(letters(3));
    dropdown->setProperty("value", 0);
    tap(*dropdown);
    harness->settle();
    tap(*entry(2));
    // Read before settle is called, so the report must have arrived by the time tap returns.
    EXPECT_EQ(picks, QVariantList{2});
    EXPECT_EQ(openWhenPicked, QList<bool>{false});
    harness->settle();
    // The entry of value 0 is still shown: a pick is reported, and whoever uses the dropdown has
    // to set the new value.
    EXPECT_EQ(shownText(), "Entry 0");
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(StyledDropdownView, ATapOutsideTheButtonWhileOpenOrEscapeClosesWithoutAPick)
{
    ASSERT_NO_FATAL_FAILURE(load());
    setItems(letters(3));
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"tap elsewhere",
         [&] {
             // In the window the button spans x 100 to 300, so this point is clear of it and of
             // the list under it.
             tapAt(harness->window(), {1000, 600});
         }},
        // The transparent layer takes the tap: the list never opens twice.
        {"tap on the button", [&] { tap(*dropdown); }},
        {"Escape", [&] { pressKey(harness->window(), Qt::Key_Escape); }},
    };
    // Each round opens the list anew, which also shows that it can be reopened after the first two
    // ways of closing it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        tap(*dropdown);
        harness->settle();
        ASSERT_EQ(layer->count(), 1);
        c.close();
        harness->settle();
        EXPECT_FALSE(state->isOpen());
        EXPECT_EQ(layer->count(), 0);
    }
    // picks gathers over the three cases, so one check at the end covers them.
    EXPECT_TRUE(picks.isEmpty());
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

// The button stands at 80 x 0.5 = 40 in a window 360 high, too little room for forty entries, so
// the list has to end inside the window and scroll.
TEST_F(StyledDropdownView, FortyEntriesInASmallWindowScrollToTheLastOne)
{
    ASSERT_NO_FATAL_FAILURE(load(QSize(640, 360), 80));
    setItems(letters(40));
    tap(*dropdown);
    harness->settle();
    QQuickItem* floating = list();
    ASSERT_NE(floating, nullptr);
    const QRectF onScreen = sceneRect(*floating);
    EXPECT_EQ(onScreen.top(), sceneRect(*dropdown).bottom());
    EXPECT_LE(onScreen.bottom(), 360);

    QQuickItem* flickable = findItem(floating, QStringLiteral("dropdownFlickable"));
    const double contentHeight = flickable->property("contentHeight").toDouble();
    ASSERT_GT(contentHeight, flickable->height());
    // The content height less the visible height is the furthest scroll position. Both are in the
    // flickable's own units, before the 0.5 scale, unlike the scene rectangles around it.
    flickable->setProperty("contentY", contentHeight - flickable->height());
    harness->settle();
    QQuickItem* last = entry(39);
    EXPECT_TRUE(onScreen.contains(sceneRect(*last).center()));
    tap(*last);
    EXPECT_EQ(picks, QVariantList{39});
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(StyledDropdownView, ADropdownLeavingTheScreenTakesItsListWithIt)
{
    ASSERT_NO_FATAL_FAILURE(load());
    setItems(letters(3));
    tap(*dropdown);
    harness->settle();
    ASSERT_EQ(layer->count(), 1);
    // The state object is a descendant and is destroyed too, so dropdown and state dangle from
    // here on; the checks below read the layer.
    delete dropdown;
    harness->settle();
    EXPECT_EQ(layer->count(), 0);
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

} // namespace
} // namespace velmoria::test
