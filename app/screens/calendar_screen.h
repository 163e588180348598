#pragma once

#include "navigation/screen_state.h"

#include <QPointer>

namespace velmoria {

class GameProvider;

// The start of a game day: the month of days 1 to 30 with today marked, the season, and the
// autosave written on every opening. The running game is the hub's; the screen never keeps it
// alive.
class CalendarScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")

public:
    CalendarScreenState(const ScreenContext& context, QPointer<GameProvider> game,
                        QObject* parent = nullptr);
    ~CalendarScreenState() override;

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/CalendarScreen.qml"));
    }

    GameProvider* game() const { return game_; }

private:
    QPointer<GameProvider> game_;
};

} // namespace velmoria
