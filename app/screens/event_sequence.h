#pragma once

#include "models/event_definition.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace velmoria {

class GameProvider;
class ScreenState;

// One event to play in an event screen.
struct EventToPlay {
    QString characterId;
    EventDefinition event;
    // Completing it leaves the time of day alone: a later event of the same step advances it.
    bool skipTimeAdvance = false;
};

// Plays the events one after another, each in an event screen pushed above the opener with the
// running game, the next once the one before has closed. Stops before an event when the opener
// is no longer shown; `afterEach` runs with the index of each that closed while it still is.
QCoro::Task<> playEventsOneAfterAnother(QPointer<ScreenState> opener, QPointer<GameProvider> game,
                                        QList<EventToPlay> events,
                                        std::function<void(qsizetype index)> afterEach = {});

} // namespace velmoria
