#pragma once

#include "models/enums.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace velmoria {

class AppLocalizations;
struct GameConfig;

// One column of the calendar: its weekday's short name in its calendar colour.
struct CalendarColumn {
    DayOfWeek dayOfWeek = DayOfWeek::monday;
    QString name;
    QColor color;

    friend bool operator==(const CalendarColumn&, const CalendarColumn&) = default;
};

// One cell below the header: empty (day 0) or a day of the month in its column's colour.
struct CalendarCell {
    int day = 0;
    bool today = false;
    QColor color;

    bool isEmpty() const { return day == 0; }
    friend bool operator==(const CalendarCell&, const CalendarCell&) = default;
};

// The month as the calendar draws it: seven columns and the cells row after row, a multiple of
// seven.
struct CalendarTable {
    QList<CalendarColumn> columns;
    QList<CalendarCell> cells;

    qsizetype rowCount() const { return cells.size() / 7; }
};

// The month always runs from day 1 to 30, whatever the game's length: the calendar is a fixed
// sheet, not a countdown.
inline constexpr int calendarDays = 30;

// The weekdays from Monday to Sunday, turned so that the first is `first`.
QList<DayOfWeek> calendarWeekdays(DayOfWeek first);
// The columns start at "calendar_start_day"; day 1 sits under "start_day_of_week", after as many
// empty cells as columns come before it; the last row is filled up with empty cells. The day equal
// to `currentDay` is marked, so a day past the month marks nothing. Weekday names are in the text
// table's language.
CalendarTable buildCalendarTable(const GameConfig& config, std::int64_t currentDay,
                                 const AppLocalizations& texts);

// The season badge: the season's name in the text table's language, its colour, the faint wash of
// it behind the name and its glyph of the standard icon set.
struct SeasonBadge {
    Q_GADGET
    QML_VALUE_TYPE(seasonBadge)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QColor wash MEMBER wash)
    Q_PROPERTY(QString glyph MEMBER glyph)

public:
    QString name;
    QColor color;
    QColor wash;
    QString glyph;

    friend bool operator==(const SeasonBadge&, const SeasonBadge&) = default;
};

QString getSeasonName(Season season, const AppLocalizations& texts);
SeasonBadge buildSeasonInfo(Season season, const AppLocalizations& texts);

// The calendar's cells for the view: the header's seven weekdays first, then the day cells, to be
// laid out seven to a row.
class CalendarGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the calendar screen")
    // Rows of days, the header not counted.
    Q_PROPERTY(int dayRows READ dayRows NOTIFY tableChanged)

public:
    enum Role { textRole = Qt::UserRole + 1, colorRole, headerRole, emptyRole, todayRole };

    using QAbstractListModel::QAbstractListModel;

    const CalendarTable& table() const { return table_; }
    // Resets the model only when the table differs.
    void setTable(CalendarTable table);
    int dayRows() const { return int(table_.rowCount()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void tableChanged();

private:
    CalendarTable table_;
};

} // namespace velmoria
