#pragma once

#include "navigation/screen_context.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace velmoria {

class GameProvider;
class ScreenState;

// Plays the events one after another, each in an event screen pushed above the opener with the
// running game, the next once the one before has closed. Stops before an event when the opener
// is no longer shown; `afterEach` runs with the index of each that closed while it still is.
QCoro::Task<> playEventsOneAfterAnother(QPointer<ScreenState> opener, QPointer<GameProvider> game,
                                        QList<EventToPlay> events,
                                        std::function<void(qsizetype index)> afterEach = {});

} // namespace velmoria
