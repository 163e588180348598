#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "screens/day/calendar_screen.h"
#include "screens/in_game_fixture.h"
#include "services/asset_preloader.h"
#include "widgets/contrast.h"
#include "widgets/file_image_provider.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQuickItem>

namespace velmoria::test {
namespace {

// The calendar's view on the offscreen platform, over the shipped game: its month starts on
// Sunday and day 1 is a Monday.
class CalendarScreenViewTest : public InGameTest {
protected:
    CalendarScreenViewTest()
    {
        FileImageProvider::installInto(harness.engine(), images, [this](const QString& path) {
            return game->assetPreloader().getFileImage(path);
        });
    }

    QQuickItem* show(CalendarScreenState& calendar)
    {
        harness.engine().rootContext()->setContextProperty("screenState", &calendar);
        QQuickItem* root =
            harness.loadSnippet("import Velmoria\nCalendarScreen { state: screenState }\n");
        harness.settle();
        return root;
    }

    QQuickItem* item(const QString& name) const
    {
        return harness.root() ? findItem(harness.root(), name) : nullptr;
    }

    static QString text(const QQuickItem* item) { return item->property("text").toString(); }

    ImageCache images;
    QmlHarness harness{QSize(1280, 720)};
};

TEST_F(CalendarScreenViewTest, AMonthOfFiveRowsWithTodayMarkedInBothLanguages)
{
    struct Case {
        std::shared_ptr<const AppLocalizations> table;
        const char* title;
        const char* firstColumn;
        const char* season;
        const char* close;
    };
    const QList<Case> cases{
        {std::make_shared<AppLocalizationsEn>(), "Calendar", "Sun", "Summer", "Close"},
        {std::make_shared<AppLocalizationsJa>(), "カレンダー", "日", "夏", "閉じる"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        context.localizations = c.table;
        newGame(Gender::male, {"kotori"}, {.currentDay = 9, .dayOfWeek = DayOfWeek::tuesday});
        auto screen =
            std::make_unique<CalendarScreenState>(context, QPointer<GameProvider>(provider.get()));
        CalendarScreenState& calendar = *screen;
        // A summer game: the season is fixed at the start.
        GameState summer = state();
        summer.season = Season::summer;
        provider->setState(summer);
        navigator.push(std::move(screen));
        ASSERT_NE(show(calendar), nullptr) << harness.warningText().toStdString();
        frames.presentFrame();
        settle();
        harness.settle();

        EXPECT_EQ(calendar.grid()->dayRows(), 5);
        EXPECT_EQ(text(item("calendarTitle")), c.title);
        EXPECT_EQ(text(findItem(item("seasonBadge"), "seasonName")), c.season);
        EXPECT_EQ(text(findItem(item("calendarCloseButton"), "buttonLabel")), c.close);
        EXPECT_TRUE(item("calendarSaveButton")->isEnabled());
        // The buttons' labels and glyph read on their faces.
        for (const char* button : {"calendarSaveButton", "calendarCloseButton"}) {
            const QQuickItem* label = findItem(item(button), "buttonLabel");
            EXPECT_GE(shownContrast(*label), neededContrast(*label)) << button;
        }
        const QQuickItem* glyph = findItem(item("calendarSaveButton"), "buttonIcon");
        EXPECT_GE(shownContrast(*glyph), neededContrast(*glyph));

        // The header, then five rows of seven; the last cell exists, no further one.
        ASSERT_NE(item("calendarCell41"), nullptr);
        EXPECT_EQ(item("calendarCell42"), nullptr);
        const QQuickItem* header = item("calendarCell0");
        EXPECT_EQ(header->property("text").toString(), c.firstColumn);
        // Sunday first and day 1 on Monday: day 9 sits in the second row's third cell.
        const QQuickItem* nine = item("calendarCell16");
        EXPECT_EQ(text(findItem(nine, "dayNumber")), "9");
        EXPECT_TRUE(findItem(nine, "todayMark")->isVisible());
        EXPECT_EQ(findItem(nine, "dayNumber")->property("color").value<QColor>(),
                  QColor(Qt::white));
        const QQuickItem* ten = item("calendarCell17");
        EXPECT_FALSE(findItem(ten, "todayMark")->isVisible());
        EXPECT_FALSE(findItem(item("calendarCell7"), "dayNumber")->isVisible());
        // Each row of days is 90 high plus its line, the panel inside the canvas.
        EXPECT_EQ(ten->y() - item("calendarCell10")->y(),
                  90 + item("calendarGrid")->property("line").toDouble());
        EXPECT_EQ(harness.warnings(), QStringList());

        navigator.popToFirst();
        settle();
        harness.clearMessages();
    }
}

// Every line of the table, inner and outer, is at least one device pixel wide at both window
// sizes: the gaps between the cells' faces, and between the faces and the table's edge.
TEST_F(CalendarScreenViewTest, EveryLineIsAtLeastOneDevicePixelWide)
{
    newGame(Gender::male, {"kotori"}, {.currentDay = 9});
    auto screen =
        std::make_unique<CalendarScreenState>(context, QPointer<GameProvider>(provider.get()));
    CalendarScreenState& calendar = *screen;
    navigator.push(std::move(screen));
    ASSERT_NE(show(calendar), nullptr) << harness.warningText().toStdString();
    frames.presentFrame();
    settle();
    for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(window.width());
        harness.resize(window);
        // Within rounding: the sums of design units are not exact in window pixels.
        const double pixel = 1.0 / harness.window().effectiveDevicePixelRatio() - 1e-9;
        const QRectF table = sceneRect(*item("calendarGrid"));
        // The faces by row and column: the header and five rows of seven.
        QList<QRectF> faces;
        for (int i = 0; i < 42; ++i)
            faces << sceneRect(*findItem(item("calendarCell" + QString::number(i)), "cellFace"));
        for (int row = 0; row < 6; ++row) {
            EXPECT_GE(faces[row * 7].left() - table.left(), pixel) << "left edge, row " << row;
            for (int column = 1; column < 7; ++column) {
                EXPECT_GE(faces[row * 7 + column].left() - faces[row * 7 + column - 1].right(),
                          pixel)
                    << "row " << row << " before column " << column;
            }
            EXPECT_GE(table.right() - faces[row * 7 + 6].right(), pixel) << "right edge";
        }
        for (int column = 0; column < 7; ++column) {
            EXPECT_GE(faces[column].top() - table.top(), pixel) << "top edge";
            for (int row = 1; row < 6; ++row) {
                EXPECT_GE(faces[row * 7 + column].top() - faces[(row - 1) * 7 + column].bottom(),
                          pixel)
                    << "column " << column << " above row " << row;
            }
            EXPECT_GE(table.bottom() - faces[35 + column].bottom(), pixel) << "bottom edge";
        }
    }
    EXPECT_EQ(harness.warnings(), QStringList());
}

} // namespace
} // namespace velmoria::test
