#include "core/save_manager.h"
#include "helpers/qt_printing.h"
#include "helpers/warning_log.h"
#include "models/enum_info.h"
#include "screens/day/calendar_screen.h"
#include "screens/day/calendar_table.h"
#include "screens/in_game_fixture.h"
#include "style/ui_colors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>

#include <memory>

namespace velmoria::test {
namespace {

using D = DayOfWeek;

const AppLocalizationsEn english;
const AppLocalizationsJa japanese;

// Every weekday configured with its own colour and names, but for those left out.
GameConfig weekConfig(D calendarStart, D dayOne, QList<D> unconfigured = {})
{
    GameConfig config;
    config.calendarStartDay = calendarStart;
    config.startDayOfWeek = dayOne;
    // Counts weekdays from Monday as 1 to Sunday as 7. It goes up before the skip below, so
    // leaving one weekday out does not shift the names and colours of those after it.
    int order = 0;
    for (const D day : calendarWeekdays(D::monday)) {
        ++order;
        if (unconfigured.contains(day))
            continue;
        DayOfWeekConfig entry;
        entry.dayOfWeek = day;
        entry.shortNameEn = enumName(day).left(2).toUpper();
        entry.shortNameJa = QStringLiteral("曜") + QString::number(order);
        // The factor 30 keeps both channels within 0 to 255 and gives each weekday its own colour:
        // Monday gets (30, 0, 225) and Sunday (210, 0, 45).
        entry.calendarColor = QColor::fromRgb(order * 30, 0, 255 - order * 30);
        config.dayOfWeekConfigs.append(entry);
    }
    return config;
}

// ---- The table ----

struct GridCase {
    D calendarStart;
    D dayOne;
    // Empty cells before day 1, which is the distance from the first column's weekday to that of
    // day 1: from Friday to Monday it is 3.
    int blanks;
    // The blanks and the 30 days, rounded up to whole weeks: 5 + 30 = 35 cells fill 5 rows, while
    // 6 + 30 = 36 need a sixth.
    int rows;
};

class CalendarScreenTableTest : public testing::TestWithParam<GridCase> {};

TEST_P(CalendarScreenTableTest, ColumnsTurnToTheStartDayAndDayOneFollowsItsWeekday)
{
    const GridCase c = GetParam();
    const GameConfig config = weekConfig(c.calendarStart, c.dayOne);
    const CalendarTable table = buildCalendarTable(config, 1, english);

    ASSERT_EQ(table.columns.size(), 7);
    EXPECT_EQ(table.columns.first().dayOfWeek, c.calendarStart);
    // Adding one modulo 7 wraps from the enum's last value to 0, so the same check serves every
    // start day.
    for (qsizetype i = 1; i < 7; ++i) {
        // Each column is the weekday after the one before it.
        EXPECT_EQ((int(table.columns[i - 1].dayOfWeek) + 1) % 7, int(table.columns[i].dayOfWeek))
            << i;
    }
    // The number of blanks is also the index of day 1's column, since those blanks fill the
    // columns before it.
    EXPECT_EQ(table.columns[c.blanks].dayOfWeek, c.dayOne);

    // The last row is filled up with blanks too, so the cell count is a whole number of weeks.
    ASSERT_EQ(table.cells.size(), c.rows * 7);
    EXPECT_EQ(table.rowCount(), c.rows);
    for (qsizetype i = 0; i < table.cells.size(); ++i) {
        // Day 0 stands for an empty cell. With 6 blanks, cell 6 holds day 1, cell 35 holds day 30,
        // and cells 36 to 41 are empty again.
        const int expected =
            i < c.blanks || i >= c.blanks + calendarDays ? 0 : int(i) - c.blanks + 1;
        EXPECT_EQ(table.cells[i].day, expected) << "cell " << i;
        if (expected != 0) {
            // A day takes its column's weekday colour.
            EXPECT_EQ(table.cells[i].color, table.columns[i % 7].color) << "cell " << i;
        }
    }
}

// The cases lie on both sides of the step from five rows to six, and include start days in the
// middle of the week, where the columns have to wrap.
INSTANTIATE_TEST_SUITE_P(
    StartDays, CalendarScreenTableTest,
    testing::Values(GridCase{D::monday, D::monday, 0, 5}, GridCase{D::sunday, D::sunday, 0, 5},
                    GridCase{D::sunday, D::monday, 1, 5}, GridCase{D::monday, D::saturday, 5, 5},
                    GridCase{D::sunday, D::saturday, 6, 6}, GridCase{D::monday, D::sunday, 6, 6},
                    GridCase{D::wednesday, D::tuesday, 6, 6},
                    GridCase{D::friday, D::monday, 3, 5}));

TEST(CalendarScreenTodayTest, OnlyTheCurrentDayOfTheMonthIsMarked)
{
    const GameConfig config = weekConfig(D::sunday, D::monday);
    struct Case {
        std::int64_t currentDay;
        // The day expected to carry the mark, or 0 when none should.
        int marked;
    };
    // 30 and 31 are the two sides of the month's end. Days past it, and day 0, give a sheet
    // without a mark and not one clamped to the nearest day.
    for (const Case c :
         {Case{1, 1}, Case{17, 17}, Case{30, 30}, Case{31, 0}, Case{45, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.currentDay);
        const CalendarTable table = buildCalendarTable(config, c.currentDay, english);
        // All marked days are collected, not just the first, so a second mark would fail the
        // comparison as well.
        QList<int> marked;
        for (const CalendarCell& cell : table.cells) {
            if (cell.today)
                marked << cell.day;
        }
        EXPECT_EQ(marked, c.marked == 0 ? QList<int>() : QList<int>{c.marked});
        // Whatever the day, the sheet holds days 1 to 30.
        EXPECT_EQ(std::count_if(table.cells.begin(), table.cells.end(),
                                [](const CalendarCell& cell) { return !cell.isEmpty(); }),
                  calendarDays);
    }
}

TEST(CalendarScreenWeekdayTest, NamesFollowTheLanguageAndAnUnconfiguredWeekdayIsBlack)
{
    const GameConfig config = weekConfig(D::monday, D::monday, {D::thursday});
    const CalendarTable en = buildCalendarTable(config, 1, english);
    const CalendarTable ja = buildCalendarTable(config, 1, japanese);

    EXPECT_EQ(en.columns[0].name, "MO");
    EXPECT_EQ(ja.columns[0].name, "曜1");
    EXPECT_EQ(en.columns[6].name, "SU");
    EXPECT_EQ(ja.columns[6].name, "曜7");
    // Sunday is the seventh weekday in weekConfig: 7 * 30 = 210 for red and 255 - 210 = 45 for
    // blue.
    EXPECT_EQ(en.columns[6].color, QColor::fromRgb(210, 0, 45));

    // Thursday has no entry: its short name falls back to the weekday's own, in black, and so
    // do its days.
    EXPECT_EQ(en.columns[3].name, "thu");
    EXPECT_EQ(en.columns[3].color, QColor(Qt::black));
    // The month starts on the first column here, without blanks, so cell 3 is day 4 and lies in
    // Thursday's column.
    EXPECT_EQ(en.cells[3].day, 4);
    EXPECT_EQ(en.cells[3].color, QColor(Qt::black));
}

TEST(CalendarScreenSeasonTest, EachSeasonHasItsNameColourAndGlyphInBothLanguages)
{
    struct Case {
        Season season;
        const char* en;
        const char* ja;
        // Written as 0xAARRGGBB; the leading FF makes the colour opaque.
        QRgb color;
        const char* glyph;
    };
    for (const Case c : {Case{Season::spring, "Spring", "春", 0xFF4CAF50, "local_florist"},
                         Case{Season::summer, "Summer", "夏", 0xFF2196F3, "wb_sunny"},
                         Case{Season::autumn, "Autumn", "秋", 0xFFFF9800, "eco"},
                         Case{Season::winter, "Winter", "冬", 0xFF9E9E9E, "ac_unit"}}) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(getSeasonName(c.season, english), c.en);
        EXPECT_EQ(getSeasonName(c.season, japanese), c.ja);
        const SeasonBadge badge = buildSeasonInfo(c.season, japanese);
        EXPECT_EQ(badge.name, c.ja);
        EXPECT_EQ(badge.color, QColor::fromRgba(c.color));
        // QColor::rgb() leaves the alpha out, so this compares the hue alone; the transparency is
        // checked next.
        EXPECT_EQ(badge.wash.rgb(), badge.color.rgb());
        // QColor keeps alpha in 16 bits, so 0.1 comes back as about 0.100008. An alpha rounded to
        // 8 bits, 26 / 255 or about 0.102, would miss the tolerance.
        EXPECT_NEAR(badge.wash.alphaF(), 0.1, 1e-4);
        EXPECT_EQ(badge.glyph, c.glyph);
    }
}

TEST(CalendarScreenGridModelTest, TheHeaderComesFirstThenTheDaysAndAnEqualTableChangesNothing)
{
    CalendarGridModel model;
    int resets = 0;
    QObject::connect(&model, &CalendarGridModel::modelReset, [&] { ++resets; });
    const GameConfig config = weekConfig(D::sunday, D::monday);
    model.setTable(buildCalendarTable(config, 2, english));
    model.setTable(buildCalendarTable(config, 2, english));
    EXPECT_EQ(resets, 1);
    // Seven header cells, then one blank, 30 days and four blanks: 35 cells in five rows.
    ASSERT_EQ(model.rowCount(), 7 + 35);
    EXPECT_EQ(model.dayRows(), 5);

    // Rows are flat indexes: 0 to 6 are the header and 7 is the single blank, so day n is found at
    // row 7 + n.
    const auto at = [&](int row, CalendarGridModel::Role role) {
        return model.data(model.index(row), role);
    };
    EXPECT_TRUE(at(0, CalendarGridModel::headerRole).toBool());
    EXPECT_EQ(at(0, CalendarGridModel::textRole).toString(), "SU");
    EXPECT_FALSE(at(7, CalendarGridModel::headerRole).toBool());
    EXPECT_TRUE(at(7, CalendarGridModel::emptyRole).toBool());
    EXPECT_EQ(at(7, CalendarGridModel::textRole).toString(), "");
    EXPECT_EQ(at(8, CalendarGridModel::textRole).toString(), "1");
    EXPECT_FALSE(at(8, CalendarGridModel::todayRole).toBool());
    EXPECT_EQ(at(9, CalendarGridModel::textRole).toString(), "2");
    EXPECT_TRUE(at(9, CalendarGridModel::todayRole).toBool());

    // Only the current day differs from the table before, and that alone must count as a change,
    // or the mark would stay on day 2.
    model.setTable(buildCalendarTable(config, 3, english));
    EXPECT_EQ(resets, 2);
    EXPECT_TRUE(at(10, CalendarGridModel::todayRole).toBool());
}

// ---- The screen over the shipped game ----

class CalendarScreenTest : public InGameTest {
protected:
    // Spelled out so that the tests can look for the file, delete it or put a folder in its place
    // without going through the save manager.
    QString autoSavePath() const
    {
        return platform.documentsDirectory() + QStringLiteral("/Velmoria/saves/autosave.json");
    }

    // Pushes the calendar above the hub's stand-in, as the hub does.
    CalendarScreenState& openCalendar()
    {
        auto screen =
            std::make_unique<CalendarScreenState>(context, QPointer<GameProvider>(provider.get()));
        // Taken before the move, which hands the screen over to the navigator.
        calendar = screen.get();
        navigator.push(std::move(screen));
        return *calendar;
    }

    // The first frame, and everything it starts.
    void showFrame()
    {
        frames.presentFrame();
        settle();
    }

    std::optional<GameState> storedAutoSave()
    {
        // Reads through the game's own save manager, so the tests learn that the file loads, not
        // merely that it exists.
        return runTask(scheduler, game->operations().saveManager()->loadAutoSave());
    }

    // Turns null when the screen is destroyed, so tests must check it before use once the calendar
    // may have closed.
    QPointer<CalendarScreenState> calendar;
};

TEST_F(CalendarScreenTest, EveryOpeningWritesTheAutosaveAfterTheFirstFrame)
{
    newGame(Gender::male, {"kotori"}, {.currentDay = 4, .dayOfWeek = D::thursday});
    openCalendar();
    settle();
    EXPECT_FALSE(QFile::exists(autoSavePath())) << "written before the first frame";
    showFrame();
    std::optional<GameState> saved = storedAutoSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->currentDay, 4);
    EXPECT_EQ(saved->characters.keys(), state().characters.keys());

    calendar->pressClose();
    settle();
    ASSERT_TRUE(onlyTheHubLeft());
    // With the first file gone, whatever is found below must come from the second opening.
    ASSERT_TRUE(QFile::remove(autoSavePath()));

    // The same day again, as after a load: a second autosave.
    openCalendar();
    showFrame();
    saved = storedAutoSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->currentDay, 4);
    EXPECT_FALSE(notices.isShown());
}

TEST_F(CalendarScreenTest, AFailingAutosaveShowsARedNoticeAndTheCalendarStillCloses)
{
    newGame(Gender::male, {"kotori"}, {.currentDay = 2, .dayOfWeek = D::tuesday});
    // A folder where the file should go: the write cannot replace it.
    ASSERT_TRUE(QDir().mkpath(autoSavePath()));
    // Created before the calendar opens, so that it is in place when the first frame starts the
    // write.
    WarningLog warnings;
    openCalendar();
    frames.presentFrame();
    // The notice hides by itself later on; look while it is up.
    ASSERT_TRUE(runUntil([&] { return notices.isShown(); }));
    EXPECT_EQ(notices.tone(), NoticeTone::red);
    EXPECT_TRUE(notices.text().startsWith("Auto save failed: Exception: Cannot write "))
        << notices.text().toStdString();
    EXPECT_EQ(warnings.lines().filter("The autosave failed:").size(), 1)
        << warnings.lines().join("; ").toStdString();
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(calendar->isTop());
    // The shipped month starts on Sunday and its day 1 is a Monday, so one blank comes first and
    // day n sits in cell n.
    EXPECT_EQ(calendar->grid()->table().cells[2].day, 2);
    EXPECT_TRUE(calendar->grid()->table().cells[2].today);

    calendar->pressClose();
    settle();
    EXPECT_TRUE(onlyTheHubLeft());
}

TEST_F(CalendarScreenTest, CloseAndBackReturnToTheScreenBelowAfterTheClick)
{
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back" : "close");
        newGame(Gender::female, {"kotori"});
        openCalendar();
        showFrame();
        // Only the growth of this count matters, because opening the calendar may have made calls
        // of its own.
        const qsizetype clicks = audioPlugin.calls().size();
        if (back)
            calendar->handleBackRequest();
        else
            calendar->pressClose();
        // Checked before settling: the press may start the click and schedule the closing, but
        // must not pop the screen within the call.
        EXPECT_TRUE(calendar->isTop()) << "closed before the click";
        settle();
        EXPECT_GT(audioPlugin.calls().size(), clicks) << "no click sound";
        EXPECT_TRUE(onlyTheHubLeft());
        // Either outcome is accepted: the screen is already destroyed, or it still exists but is
        // no longer shown.
        EXPECT_TRUE(!calendar || !calendar->isShown());
    }
}

TEST_F(CalendarScreenTest, TheCalendarFollowsTheGameAndLeavesAReleasedGameAlone)
{
    newGame(Gender::male, {"kotori"}, {.currentDay = 5, .dayOfWeek = D::friday});
    openCalendar();
    showFrame();
    const auto today = [&] {
        for (const CalendarCell& cell : calendar->grid()->table().cells) {
            if (cell.today)
                return cell.day;
        }
        // 0 is no day of the month, so it reports a table without a mark.
        return 0;
    };
    EXPECT_EQ(today(), 5);
    EXPECT_EQ(calendar->seasonBadge().name, "Spring");
    // Neither a frame nor a settle follows, so the calendar has to take up the new state within
    // this call.
    provider->setState(state().copyWith({.currentDay = 6}));
    EXPECT_EQ(today(), 6);

    // The hub lets its game go before the calendar's first frame: nothing is saved, nothing
    // breaks, and the calendar still closes.
    calendar->pressClose();
    settle();
    // The first calendar wrote this file; unless it is removed, the check for a missing autosave
    // below would prove nothing.
    ASSERT_TRUE(QFile::remove(autoSavePath()));
    openCalendar();
    // Destroys the provider while the calendar waits for its first frame, which leaves the
    // calendar's guarded pointer null.
    provider.reset();
    showFrame();
    EXPECT_FALSE(QFile::exists(autoSavePath()));
    // The table keeps the last state it was given and is not emptied when the game goes.
    EXPECT_EQ(today(), 6);
    calendar->handleBackRequest();
    settle();
    EXPECT_TRUE(onlyTheHubLeft());
}

TEST_F(CalendarScreenTest, ACalendarClosedBeforeItsFirstFrameSavesNothing)
{
    newGame(Gender::male, {"kotori"});
    openCalendar();
    // Popped with the first frame still to come, so the frame presented next must find no save
    // left to do.
    navigator.pop();
    showFrame();
    EXPECT_FALSE(QFile::exists(autoSavePath()));
    EXPECT_TRUE(onlyTheHubLeft());
}

} // namespace
} // namespace velmoria::test
