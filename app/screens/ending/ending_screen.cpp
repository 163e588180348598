/*
 * Reads the endings once the screen has been up for a frame, plays each as an event and then gives
 * way to the credits. `inserted` queues `loadEndings`, which fills `endingSequences_` and queues
 * `playEndings` for a later frame. That coroutine waits until the events are over, while
 * `currentIndex_` counts those that have closed.
 */
#include "screens/ending/ending_screen.h"

#include "async/run_detached.h"
#include "navigation/navigator.h"
#include "providers/game_provider.h"
#include "screens/ending/staff_roll_screen.h"
#include "services/system_loader.h"

namespace velmoria {

EndingScreenState::EndingScreenState(const ScreenContext& context, QPointer<GameProvider> game,
                                     QObject* parent)
    : ScreenState(context, parent), game_(std::move(game))
{
}

EndingScreenState::~EndingScreenState() = default;

QList<EventToPlay> EndingScreenState::eventsOf(const QList<EndingSequence>& sequences)
{
    QList<EventToPlay> events;
    events.reserve(sequences.size());
    for (const EndingSequence& sequence : sequences)
        events.append({sequence.character.id, sequence.ending.toEventDefinition(), false});
    return events;
}

void EndingScreenState::inserted()
{
    afterFrame([this] { loadEndings(); });
}

void EndingScreenState::loadEndings()
{
    // A game that has gone has no endings left to play: the credits still close it.
    if (game_)
        endingSequences_ = game_->getEndingSequences();
    // The list has to be filled before this, because `playEndings` converts it to events once, at
    // its start.
    afterFrame([this] { runDetached(playEndings(), QStringLiteral("Playing the endings")); });
}

QCoro::Task<> EndingScreenState::playEndings()
{
    QPointer<EndingScreenState> self(this);
    // Made before the co_await: temporaries inside a co_await expression are not safe with
    // every compiler.
    QCoro::Task<> endings =
        playEventsOneAfterAnother(self.get(), game_, eventsOf(endingSequences_), [self](qsizetype) {
            if (self)
                ++self->currentIndex_;
        });
    co_await std::move(endings);
    // The screen may have been destroyed or covered during the wait, so the guard is tested before
    // any member is used.
    if (self && self->isShown())
        self->navigateToStaffRoll();
}

void EndingScreenState::navigateToStaffRoll()
{
    if (!isShown())
        return;
    context().navigator->pushReplacement(
        std::make_unique<StaffRollScreenState>(context(), context().systemData->staffRollConfig));
}

} // namespace velmoria
