/*
 * Turns the configured weekdays and the current day into a flat run of cells and serves it to the
 * view as one list model. buildCalendarTable rotates the week and pads the days with blanks before
 * and after; setTable swaps the result into the model, whose rows run through the columns first
 * and the cells after them. The season badge is built apart from the table.
 */
#include "screens/day/calendar_table.h"

#include "l10n/app_localizations.h"
#include "models/game_config.h"
#include "style/ui_colors.h"

#include <algorithm>

namespace velmoria {

namespace {

constexpr std::array<DayOfWeek, 7> weekOrder{
    DayOfWeek::monday, DayOfWeek::tuesday,  DayOfWeek::wednesday, DayOfWeek::thursday,
    DayOfWeek::friday, DayOfWeek::saturday, DayOfWeek::sunday};

} // namespace

QList<DayOfWeek> calendarWeekdays(DayOfWeek first)
{
    // With Wednesday first, start points at index 2: Wednesday to Sunday are copied, then Monday
    // and Tuesday are appended.
    const auto start = std::find(weekOrder.begin(), weekOrder.end(), first);
    QList<DayOfWeek> days(start, weekOrder.end());
    days.append(QList<DayOfWeek>(weekOrder.begin(), start));
    return days;
}

CalendarTable buildCalendarTable(const GameConfig& config, std::int64_t currentDay,
                                 const AppLocalizations& texts)
{
    const QString language = texts.localeName();
    CalendarTable table;
    for (const DayOfWeek day : calendarWeekdays(config.calendarStartDay)) {
        table.columns.append({day, config.getDayOfWeekShortName(day, language),
                              config.getDayOfWeekCalendarColor(day)});
    }
    // The position of day 1's weekday in the rotated week is the number of blanks: Monday first
    // and Wednesday for day 1 give 2.
    const auto blanks = calendarWeekdays(config.calendarStartDay).indexOf(config.startDayOfWeek);
    table.cells.fill(CalendarCell{}, blanks);
    for (int day = 1; day <= calendarDays; ++day) {
        // The size before the append is the new cell's index, and modulo 7 its column: after 2
        // blanks, day 1 takes column 2 and day 6 column 0.
        const QColor color = table.columns[table.cells.size() % 7].color;
        table.cells.append({day, day == currentDay, color});
    }
    // 2 blanks and 30 days make 32 cells, filled up to 35; with 5 blanks the last row is already
    // full.
    while (table.cells.size() % 7 != 0)
        table.cells.append(CalendarCell{});
    return table;
}

QString getSeasonName(Season season, const AppLocalizations& texts)
{
    return texts.seasonName(season);
}

SeasonBadge buildSeasonInfo(Season season, const AppLocalizations& texts)
{
    // Indexed by the season's enum value, so the order here has to follow the enum's and a new
    // season needs a glyph.
    static constexpr std::array<const char*, 4> glyphs{"local_florist", "wb_sunny", "eco",
                                                       "ac_unit"};
    return {getSeasonName(season, texts), UiColors::seasonColor(season),
            UiColors::seasonWash(season), QString::fromLatin1(glyphs[std::size_t(season)])};
}

void CalendarGridModel::setTable(CalendarTable table)
{
    // An equal table returns before the reset, which would make views rebuild their items.
    if (table.columns == table_.columns && table.cells == table_.cells)
        return;
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
    emit tableChanged();
}

int CalendarGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(table_.columns.size() + table_.cells.size());
}

QVariant CalendarGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const qsizetype row = index.row();
    if (row < table_.columns.size()) {
        const CalendarColumn& column = table_.columns[row];
        switch (role) {
        case textRole:
            return column.name;
        case colorRole:
            return column.color;
        case headerRole:
            return true;
        case emptyRole:
        case todayRole:
            return false;
        default:
            return {};
        }
    }
    // With seven columns, row 9 is cell 2.
    const CalendarCell& cell = table_.cells[row - table_.columns.size()];
    switch (role) {
    case textRole:
        return cell.isEmpty() ? QString() : QString::number(cell.day);
    case colorRole:
        return cell.color;
    case headerRole:
        return false;
    case emptyRole:
        return cell.isEmpty();
    case todayRole:
        return cell.today;
    default:
        return {};
    }
}

QHash<int, QByteArray> CalendarGridModel::roleNames() const
{
    return {{textRole, "text"},
            {colorRole, "cellColor"},
            {headerRole, "header"},
            {emptyRole, "empty"},
            {todayRole, "today"}};
}

} // namespace velmoria
