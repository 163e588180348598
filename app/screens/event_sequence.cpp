/*
 * Runs a list of events in order as a coroutine: each gets its own event screen above the opener,
 * and the wait for its closing keeps two from being open at once.
 */
#include "screens/event_sequence.h"

#include "navigation/navigator.h"
#include "navigation/screen_state.h"
#include "providers/game_provider.h"
#include "screens/event_screen.h"

namespace velmoria {

QCoro::Task<> playEventsOneAfterAnother(QPointer<ScreenState> opener, QPointer<GameProvider> game,
                                        QList<EventToPlay> events,
                                        std::function<void(qsizetype index)> afterEach)
{
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (!opener || !opener->isShown())
            co_return;
        const ScreenContext& context = opener->context();
        EventToPlay& next = events[i];
        const Completion<QVariant> closed =
            context.navigator->push(std::make_unique<EventScreenState>(
                context, next.characterId, std::move(next.event), next.skipTimeAdvance, game));
        co_await closed;
        // The opener can be destroyed during the wait, so it is tested again before `afterEach`
        // runs or its context is read.
        if (!opener || !opener->isShown())
            co_return;
        if (afterEach)
            afterEach(i);
    }
}

} // namespace velmoria
