/*
 * Runs a list of events as a chain of pushed screens, suspending on each push's completion. The
 * opener is checked on both sides of that wait, because it may leave the stack or be destroyed
 * meanwhile.
 */
#include "navigation/event_sequence.h"

#include "navigation/navigator.h"
#include "navigation/screen_state.h"
#include "providers/game_provider.h"

namespace velmoria {

QCoro::Task<> playEventsOneAfterAnother(QPointer<ScreenState> opener, QPointer<GameProvider> game,
                                        QList<EventToPlay> events,
                                        std::function<void(qsizetype index)> afterEach)
{
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (!opener || !opener->isShown())
            co_return;
        // Fetched anew in each round, after the check, since the reference comes from the opener.
        const ScreenContext& context = opener->context();
        EventToPlay& next = events[i];
        const Completion<QVariant> closed =
            context.navigator->push(context.screens->inGame.event(context, game, std::move(next)));
        co_await closed;
        if (!opener || !opener->isShown())
            co_return;
        if (afterEach)
            afterEach(i);
    }
}

} // namespace velmoria
