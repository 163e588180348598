#pragma once

#include "navigation/screen_state.h"
#include "screens/day/calendar_table.h"
#include "widgets/background_view_data.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

namespace velmoria {

class GameProvider;

// The start of a game day: the month of days 1 to 30 with today marked, the season, and the
// autosave written after the first frame of every opening. The running game is the hub's; the
// screen never keeps it alive, and it follows every change of the game while it is open.
class CalendarScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    Q_PROPERTY(velmoria::BackgroundViewData background READ background NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(velmoria::SeasonBadge seasonBadge READ seasonBadge NOTIFY changed)
    Q_PROPERTY(velmoria::CalendarGridModel* grid READ grid CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
    Q_PROPERTY(QString closeLabel READ closeLabel NOTIFY changed)

public:
    CalendarScreenState(const ScreenContext& context, QPointer<GameProvider> game,
                        QObject* parent = nullptr);
    ~CalendarScreenState() override;

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/day/CalendarScreen.qml"));
    }

    GameProvider* game() const { return game_; }

    // The season's calendar background; grey when it cannot be resolved.
    BackgroundViewData background() const;
    QString title() const;
    SeasonBadge seasonBadge() const { return seasonBadge_; }
    CalendarGridModel* grid() { return &grid_; }
    QString saveLabel() const;
    QString closeLabel() const;

    // The click, then the save screen above the calendar, over the same game.
    Q_INVOKABLE void pressSave();
    // The click, then the calendar closes.
    Q_INVOKABLE void pressClose();
    // Like Close.
    void handleBackRequest() override;
    bool takesBackKey() const override { return true; }

    // Writes the game's current state as the autosave. A failure is logged and shown as a red
    // notice; the calendar stays as it is.
    QCoro::Task<> autoSave();

signals:
    void changed();

protected:
    void inserted() override;
    void removed() override;

private:
    // The table and the badge from the game's current state.
    void rebuild();
    void closeCalendar();

    QPointer<GameProvider> game_;
    CalendarGridModel grid_;
    SeasonBadge seasonBadge_;
    QMetaObject::Connection gameConnection_;
};

} // namespace velmoria
