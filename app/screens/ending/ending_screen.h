#pragma once

#include "core/ending_manager.h"
#include "navigation/event_sequence.h"
#include "navigation/screen_state.h"

#include <QList>
#include <QPointer>

#include <qcoro/qcorotask.h>

namespace velmoria {

class GameProvider;

// The ending day's last screen: a black page with a spinner above which the endings play, each
// in an event screen of its own, from the lowest relationship up to dating; then the staff roll
// takes its place. The running game is the opener's and is handed on to every event screen.
class EndingScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")

public:
    EndingScreenState(const ScreenContext& context, QPointer<GameProvider> game,
                      QObject* parent = nullptr);
    ~EndingScreenState() override;

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/ending/EndingScreen.qml"));
    }

    // The ending being played or next to play; grows by one as each ending's screen closes.
    qsizetype currentIndex() const { return currentIndex_; }
    // Empty until the first frame has been shown.
    const QList<EndingSequence>& endingSequences() const { return endingSequences_; }

protected:
    void inserted() override;

private:
    // Each ending as the story event it plays as. None skips the time advance: no later event of
    // the same step follows an ending.
    static QList<EventToPlay> eventsOf(const QList<EndingSequence>& sequences);
    // Reads the endings of the game's current state, then plays them after the next frame.
    void loadEndings();
    QCoro::Task<> playEndings();
    // Puts the staff roll in place of this screen.
    void navigateToStaffRoll();

    QPointer<GameProvider> game_;
    qsizetype currentIndex_ = 0;
    QList<EndingSequence> endingSequences_;
};

} // namespace velmoria
