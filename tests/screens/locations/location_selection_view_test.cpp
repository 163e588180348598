/*
 * Loads the location selection view over a started game and checks what its items show, where they
 * stand and how they answer scrolling and presses. newGame sets the time, openSelection builds the
 * screen state, and show() hands that state to QML as screenState. From there the state is read
 * through selection and the view through item(), which looks items up by name. Loops that reopen
 * the screen swap in an empty scene before popping it, so that no binding outlives its state. Each
 * test ends by expecting no QML warnings.
 */
#include "helpers/await_task.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "screens/in_game_fixture.h"
#include "services/asset_preloader.h"
#include "style/ui_colors.h"
#include "widgets/contrast.h"
#include "widgets/file_image_provider.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QQmlContext>
#include <QQuickItem>

namespace velmoria::test {
namespace {

using T = TimeOfDay;

// Location selection's view on the offscreen platform, over the shipped game.
class LocationSelectionViewTest : public InGameTest {
protected:
    // The application's image provider, over a cache of its own.
    LocationSelectionViewTest()
    {
        // The lambda reads game when an image is asked for, not here during construction, so game
        // need only be set by the time a view loads.
        FileImageProvider::installInto(harness.engine(), images, [this](const QString& path) {
            return game->assetPreloader().getFileImage(path);
        });
    }

    // Needs selection set, so openSelection or its equivalent comes first. Returns null when the
    // snippet does not load, which is why callers assert on it and print the harness warnings.
    QQuickItem* show()
    {
        // Set before the snippet loads, because its state binding looks the name up at once. The
        // engine outlives the scenes, so each call has to replace the state of the one before.
        harness.engine().rootContext()->setContextProperty("screenState", selection.data());
        QQuickItem* root = harness.loadSnippet(
            "import Velmoria\nLocationSelectionScreen { state: screenState }\n");
        harness.settle();
        return root;
    }

    // Null both when nothing is loaded and when no item has the name; the spinner test relies on
    // the second.
    QQuickItem* item(const QString& name) const
    {
        return harness.root() ? findItem(harness.root(), name) : nullptr;
    }

    // Reads through the pointer unchecked, so the item must exist.
    static QString text(const QQuickItem* item) { return item->property("text").toString(); }

    QQuickItem* list() const { return item("locationCards"); }
    // The largest contentY that still fills the viewport, and zero for a list that fits: content
    // 900 high in a 500 high list gives 400, content 300 high gives 0 instead of -200.
    double maxOffset() const
    {
        return std::max(0.0, list()->property("contentHeight").toDouble() - list()->height());
    }
    // Writes contentY directly, without the animation a tap would run, then settles so that the
    // arrows' visibility follows. Keep offset between 0 and maxOffset().
    void scrollTo(double offset)
    {
        list()->setProperty("contentY", offset);
        harness.settle();
    }
    // isVisible() is the effective state, so an arrow inside a hidden parent counts as hidden too.
    bool arrowShown(const char* name) const { return item(name)->isVisible(); }

    // Declared before harness so that it is destroyed after it: the engine's image provider works
    // over this cache.
    ImageCache images;
    QmlHarness harness{QSize(1280, 720)};
};

TEST_F(LocationSelectionViewTest, CardsShowTheHintBadgeAndConfirmTurnsBlueOnceAPlaceIsPicked)
{
    runTask(scheduler, settings.setShowEventLocationHint(true));
    // Kotori waits in the classroom on the first morning.
    newGame(Gender::male, {"kotori"}, {.currentTime = T::morning});
    openSelection();
    ASSERT_NE(show(), nullptr) << harness.warningText().toStdString();

    const QList<LocationCard> cards = selection->locations();
    // Two cards at least, so that one with the badge and one without are both seen.
    ASSERT_GE(cards.size(), 2);
    int hinted = 0;
    // Card items are numbered in the order of locations(), so index i pairs an item with its data.
    for (int i = 0; i < cards.size(); ++i) {
        const LocationCard& card = cards[i];
        QQuickItem* face = item(QStringLiteral("locationCard%1").arg(i));
        ASSERT_NE(face, nullptr) << i;
        EXPECT_EQ(text(findItem(face, "locationName")), card.name);
        const bool badge = findItem(face, "hintBadge")->isVisible();
        EXPECT_EQ(badge, card.id == u"school_classroom") << i;
        hinted += badge;
    }
    // Without this count the loop would also pass if the classroom were missing and no card had a
    // badge.
    EXPECT_EQ(hinted, 1);

    QQuickItem* confirm = item("confirmButton");
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_EQ(confirm->property("color").value<QColor>(), UiColors::confirmButtonDisabled());
    EXPECT_TRUE(item("skipButton")->isEnabled());
    // Each label reads on its button, Confirm disabled and enabled.
    const auto expectLegible = [&] {
        // The labels are looked up and measured on each call, since enabling Confirm changes its
        // colour and so its contrast.
        for (const char* button : {"skipButton", "confirmButton"}) {
            const QQuickItem* label = findItem(item(button), "buttonLabel");
            EXPECT_GE(shownContrast(*label), neededContrast(*label)) << button;
        }
    };
    expectLegible();
    // The pick is made on the state, not by a press, so this checks that the view follows the
    // state.
    selection->selectLocation(cards.first().id);
    harness.settle();
    EXPECT_TRUE(confirm->isEnabled());
    // Opaque ARGB: red 0x21 = 33, green 0x96 = 150, blue 0xF3 = 243.
    EXPECT_EQ(confirm->property("color").value<QColor>(), QColor::fromRgba(0xFF2196F3));
    expectLegible();
    EXPECT_EQ(text(findItem(item("locationCard0"), "pickMark")), "check_circle");
    // Picking a place does not use up a selection, so the count still stands at its full 3.
    EXPECT_EQ(text(item("selectionsText")), "3 / 3");
    EXPECT_EQ(harness.warnings(), QStringList());
}

// Four times on two days give eight lists of differing length. What is expected follows from each
// list's measured overflow, so no list has to be known in advance.
TEST_F(LocationSelectionViewTest, TheArrowsShowOnlyWithOverflowAndVanishWithinAPixelOfTheEnds)
{
    int overflowing = 0;
    for (const T time : {T::morning, T::afternoon, T::evening, T::night}) {
        for (const DayOfWeek day : {DayOfWeek::monday, DayOfWeek::saturday}) {
            SCOPED_TRACE(testing::Message()
                         << enumName(time).toStdString() << " " << enumName(day).toStdString());
            newGame(Gender::male, {"kotori"},
                    {.currentDay = 6, .dayOfWeek = day, .currentTime = time});
            openSelection();
            ASSERT_NE(show(), nullptr) << harness.warningText().toStdString();
            // The state does work of its own once a first frame is up, so the list is measured
            // only after that.
            frames.presentFrame();
            harness.settle();
            const double end = maxOffset();
            EXPECT_FALSE(arrowShown("scrollUpArrow"));
            // At the top, the distance to the end is the whole overflow. A list that overflows by
            // 0.8 is already within a pixel of its end and shows no arrow.
            EXPECT_EQ(arrowShown("scrollDownArrow"), end > 1);
            if (end > 1) {
                ++overflowing;
                scrollTo(end / 2);
                EXPECT_TRUE(arrowShown("scrollUpArrow"));
                EXPECT_TRUE(arrowShown("scrollDownArrow"));
                scrollTo(end - 0.5);
                EXPECT_FALSE(arrowShown("scrollDownArrow"));
                EXPECT_TRUE(arrowShown("scrollUpArrow"));
                // Half a pixel from the top counts as the top. It is also where the scroll below
                // starts, hence the 0.5 in its expected offset.
                scrollTo(0.5);
                EXPECT_FALSE(arrowShown("scrollUpArrow"));
                EXPECT_TRUE(arrowShown("scrollDownArrow"));

                // A tap moves half a viewport down, within the list, over 300 ms.
                selection->scrollDown();
                settle();
                harness.stepAnimations(std::chrono::milliseconds(300));
                // With a list 500 high and an end of 400 the target is 0.5 + 250 = 250.5; with an
                // end of 100 it stops at 100.
                EXPECT_NEAR(list()->property("contentY").toDouble(),
                            std::min(end, 0.5 + list()->height() / 2), 1);
            }
            // The scene goes before the state it is bound to, and the navigator is back at its
            // first screen before the next pass.
            harness.loadSnippet("import QtQuick\nItem {}\n");
            navigator.popToFirst();
            settle();
        }
    }
    // The checks inside the branch run only for lists that overflow, so at least one has to.
    EXPECT_GE(overflowing, 1);
    EXPECT_EQ(harness.warnings(), QStringList());
}

// Beside the cards, never over their text; 50 below the last card; a pressed card ripples in the
// location splash, inside its rounded corners.
TEST_F(LocationSelectionViewTest, ArrowsStandClearOfTheCardsWhichRippleWhenPressed)
{
    int overflowing = 0;
    for (const T time : {T::morning, T::afternoon, T::evening, T::night}) {
        SCOPED_TRACE(enumName(time).toStdString());
        newGame(Gender::male, {"kotori"},
                {.currentDay = 6, .dayOfWeek = DayOfWeek::saturday, .currentTime = time});
        openSelection();
        ASSERT_NE(show(), nullptr) << harness.warningText().toStdString();
        frames.presentFrame();
        harness.settle();
        const int count = selection->locations().size();
        ASSERT_GE(count, 1);
        // At the end of the list, 50 design units below the last card.
        scrollTo(maxOffset());
        QQuickItem* last = item(QStringLiteral("locationCard%1").arg(count - 1));
        const QQuickItem* content = list()->property("contentItem").value<QQuickItem*>();
        // The card's bottom edge is taken in the content item's coordinates, which do not move
        // with scrolling. Content 1000 high needs its last card to end at 950.
        EXPECT_NEAR(list()->property("contentHeight").toDouble() -
                        last->mapToItem(content, QPointF(0, last->height())).y(),
                    50.0, 1e-6);
        if (maxOffset() > 1) {
            ++overflowing;
            // Half way down both arrows show, so both can be measured at one offset.
            scrollTo(maxOffset() / 2);
            for (const char* arrow : {"scrollUpArrow", "scrollDownArrow"}) {
                ASSERT_TRUE(arrowShown(arrow));
                const QRectF at = sceneRect(*item(arrow));
                EXPECT_TRUE(QRectF(0, 0, 1280, 720).contains(at)) << arrow;
                // Arrow and card parts are compared in scene coordinates as scrolled now.
                // Rectangles that merely share an edge do not intersect.
                for (int i = 0; i < count; ++i) {
                    QQuickItem* card = item(QStringLiteral("locationCard%1").arg(i));
                    for (const char* part : {"locationName", "locationDescription", "pickMark"})
                        EXPECT_FALSE(at.intersects(sceneRect(*findItem(card, part))))
                            << arrow << " over " << part << " of card " << i;
                }
            }
        }
        // A press ripples in the splash colour, within the card's corners.
        QQuickItem* card = item("locationCard0");
        // Back to the top before the centre is taken, since the press goes to a scene position and
        // the first card must lie under it.
        scrollTo(0);
        const QPointF middle = sceneRect(*card).center();
        QMouseEvent press(QEvent::MouseButtonPress, middle, harness.window().mapToGlobal(middle),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&harness.window(), &press);
        harness.settle();
        const QQuickItem* ripple = findItem(card, "cardRipple");
        // Read while the button is still down; the release comes only after the ripple's checks.
        EXPECT_TRUE(ripple->property("running").toBool());
        EXPECT_EQ(ripple->property("color").value<QColor>(), UiColors::locationCardHoverSplash());
        EXPECT_EQ(ripple->property("radius").toDouble(), card->property("radius").toDouble());
        // The buttons argument is the state after the event: left for the press, none for the
        // release. Releasing here leaves no button held when the scene is replaced.
        QMouseEvent release(QEvent::MouseButtonRelease, middle,
                            harness.window().mapToGlobal(middle), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&harness.window(), &release);
        harness.loadSnippet("import QtQuick\nItem {}\n");
        navigator.popToFirst();
        settle();
    }
    EXPECT_GE(overflowing, 1);
    EXPECT_EQ(harness.warnings(), QStringList());
}

TEST_F(LocationSelectionViewTest, TheHeaderAndTheBarSpeakTheTablesLanguage)
{
    // The expected texts are written out instead of read from the table, so a wrong entry in a
    // table shows up. The tooltip alone is compared with the table itself.
    const struct {
        std::shared_ptr<const AppLocalizations> table;
        const char* title;
        const char* day;
        const char* skip;
        const char* confirm;
        const char* classroom;
    } cases[] = {
        {std::make_shared<AppLocalizationsEn>(), "Select Location", "Day 2(Tuesday) Afternoon",
         "Skip", "Confirm", "Classroom"},
        {std::make_shared<AppLocalizationsJa>(), "場所を選ぶ", "2日目(火曜日) 昼", "スキップ",
         "決定", "教室"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Replaced before the game and the screen are made, so that both start in this language.
        context.localizations = c.table;
        newGame(Gender::male, {"kotori"},
                {.currentDay = 2,
                 .dayOfWeek = DayOfWeek::tuesday,
                 .currentTime = T::afternoon,
                 .locationSelectionsRemainingToday = 2});
        openSelection();
        ASSERT_NE(show(), nullptr) << harness.warningText().toStdString();
        EXPECT_EQ(text(item("locationTitle")), c.title);
        EXPECT_EQ(text(item("dayText")), c.day);
        EXPECT_EQ(text(item("selectionsText")), "2 / 3");
        QStringList names;
        // The classroom may stand anywhere in the list, so the names are collected and searched.
        for (const LocationCard& card : selection->locations())
            names << card.name;
        EXPECT_TRUE(names.contains(c.classroom)) << names.join(", ").toStdString();
        EXPECT_EQ(item("homeButton")->property("tooltip").toString(), c.table->returnToTitle());
        EXPECT_TRUE(item("loadButton")->isEnabled());
        EXPECT_TRUE(item("settingsButton")->isEnabled());
        EXPECT_EQ(selection->skipLabel(), c.skip);
        EXPECT_EQ(selection->confirmLabel(), c.confirm);
        harness.loadSnippet("import QtQuick\nItem {}\n");
        navigator.popToFirst();
        settle();
    }
    EXPECT_EQ(harness.warnings(), QStringList());
}

// A header button's tooltip floats above everything the window shows; a dialog that opens over
// the screen takes it away rather than have it drawn over the dialog's shade.
TEST_F(LocationSelectionViewTest, AHeaderTooltipClosesWhenADialogOpensOverIt)
{
    newGame(Gender::male, {"kotori"}, {.currentTime = T::morning});
    openSelection();
    // show() loads the screen alone. Here an OverlayLayer has to lie over it for the dialog, so
    // the scene is written out with both context properties.
    harness.engine().rootContext()->setContextProperty("screenState", selection.data());
    harness.engine().rootContext()->setContextProperty("dialogService", &dialogs);
    ASSERT_NE(harness.loadSnippet(R"(
import QtQuick
import Velmoria
Item {
    LocationSelectionScreen { anchors.fill: parent; state: screenState }
    OverlayLayer { anchors.fill: parent; dialogs: dialogService }
}
)"),
              nullptr)
        << harness.warningText().toStdString();
    harness.settle();
    QQuickItem* home = item("homeButton");
    const QObject* tooltip = nullptr;
    // The tooltip is found by its class name among the button's descendants, as the Qt class is
    // not part of the public API.
    for (const QObject* child : home->findChildren<QObject*>()) {
        if (child->inherits("QQuickToolTip"))
            tooltip = child;
    }
    ASSERT_NE(tooltip, nullptr);
    const QPointF middle = sceneRect(*home).center();
    // A move with no button held is a hover, which is what brings the tooltip up.
    QMouseEvent move(QEvent::MouseMove, middle, harness.window().mapToGlobal(middle), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&harness.window(), &move);
    // The tooltip shows after its delay, on the platform's clock.
    ASSERT_TRUE(processEventsUntil([&] { return tooltip->property("visible").toBool(); }));

    // The first settle lets the tap open the dialog, the harness's own lets the scene show its
    // panel.
    tap(*home);
    settle();
    harness.settle();
    ASSERT_NE(findItem(harness.root(), "dialogPanel"), nullptr)
        << "the return-to-title dialog did not open";
    harness.stepAnimations(std::chrono::milliseconds(1000));
    EXPECT_FALSE(tooltip->property("visible").toBool());

    // Answered, so that the return waiting on it ends.
    dialogs.openDialogs().last()->dismiss();
    settle();
    harness.stepAnimations(std::chrono::milliseconds(1000));
    harness.settle();
    EXPECT_EQ(dialogs.openCount(), 0);
    EXPECT_EQ(harness.warnings(), QStringList());
}

TEST_F(LocationSelectionViewTest, AnAutomaticTimeShowsOnlyTheSpinner)
{
    // The day's end offers no places to choose from, so the view has only the spinner to show.
    newGame(Gender::male, {"kotori"}, {.currentTime = T::dayEnd});
    // Before the first frame, after which the check moves the time on.
    auto screen = std::make_unique<LocationSelectionScreenState>(
        context, QPointer<GameProvider>(provider.get()));
    // The pointer is taken before the navigator becomes the owner; show() needs it. No frame is
    // presented afterwards, which keeps the state at this time.
    selection = screen.get();
    navigator.push(std::move(screen));
    ASSERT_NE(show(), nullptr) << harness.warningText().toStdString();
    EXPECT_NE(item("locationSpinner"), nullptr);
    // Null means that the list is not in the scene at all, not merely hidden.
    EXPECT_EQ(item("locationCards"), nullptr);
    EXPECT_EQ(harness.warnings(), QStringList());
}

} // namespace
} // namespace velmoria::test
