/*
 * Carries a confirmed location or an automatic time through to its events and the time steps they
 * owe. A confirmation spends the move, then a frame later `dispatch` plays one chosen chain, or
 * shows a dialog whose OK advances the time. An automatic time is stepped forward in a loop until
 * events turn up or a rule stops it. Both paths play through `playChosen`. `isProcessing_` guards
 * the first path and `autoCheck_` the second, and since the screen can go away during a wait, the
 * coroutines test a guarded pointer to it before touching members again.
 */
#include "location_selection_screen.h"

#include "async/run_detached.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "navigation/click_sound.h"
#include "navigation/event_sequence.h"
#include "services/system_loader.h"
#include "widgets/custom_dialog.h"
#include "widgets/notice_bar.h"

#include <QDebug>

#include <utility>

// Location selection's flow: a confirmed location's events, the No Event dialog, the jump to the
// day's end and the automatic times, each as the day's rules decide.

namespace velmoria {

namespace {

// The id and the event are copied out, so the result does not depend on the chain staying alive.
// The link must have both its character and its event set.
EventToPlay toPlay(const ChainedEvent& link)
{
    return {link.entry.character->id, *link.entry.event, link.skipTimeAdvance};
}

void warn(const char* what, const std::exception& error)
{
    qWarning().noquote() << what << velmoria::errorText(error);
}

} // namespace

// A generator supplied by the context wins, which lets its owner determine the sequence of picks;
// the screen's own is the fallback.
std::mt19937& LocationSelectionScreenState::random()
{
    return context().random ? *context().random : ownRandom_;
}

// Throws instead of returning null, so a game that went away during a wait ends up in the callers'
// catch blocks as a warning. Fetch it again after a suspension rather than keeping the reference.
GameProvider& LocationSelectionScreenState::requireGame() const
{
    if (!game_)
        throw VelmoriaException(QStringLiteral("The running game has gone"));
    return *game_;
}

std::int64_t LocationSelectionScreenState::endingDay() const
{
    return context().systemData->gameConfig.endingDay;
}

// ---- A confirmed location ----

QCoro::Task<> LocationSelectionScreenState::confirmLocation()
{
    const QPointer<LocationSelectionScreenState> self(this);
    if (!selectedLocationId_ || isProcessing_ || !game_)
        co_return;
    // Copied because the selection can be reset while the move is suspended; the copy lives in the
    // coroutine frame until the call is over.
    const QString locationId = *selectedLocationId_;
    // The offer can change between the pick and the press, so it is asked again before anything is
    // spent.
    if (!isStillOpen(game_->getAvailableLocations(), locationId)) {
        selectedLocationId_.reset();
        emit changed();
        if (isShown())
            context().notices->show(texts()->locationUnavailable(), NoticeTone::red,
                                    unavailableNoticeDuration);
        co_return;
    }
    // Raised before the first wait, so that another press of Confirm is turned away. Each way out
    // from here must lower it or pass it on to `dispatch`, which lowers it in turn.
    isProcessing_ = true;
    emit changed();
    const QPointer<GameProvider> game = game_;
    std::optional<QString> failure;
    try {
        co_await game->moveToLocation(locationId);
    } catch (const std::exception& error) {
        // Only the text is kept here: members may be touched only after the check below that the
        // screen still exists.
        failure = velmoria::errorText(error);
    }
    if (!self)
        co_return;
    if (failure) {
        // Nothing was spent: Confirm works again.
        isProcessing_ = false;
        emit changed();
        if (isShown())
            context().notices->show(*failure, NoticeTone::red, unavailableNoticeDuration);
        co_return;
    }
    if (!isShown() || !game) {
        isProcessing_ = false;
        co_return;
    }
    // Read after the move and carried into the next frame by value. `isProcessing_` stays raised
    // over that gap.
    QList<EventWithCharacter> events = game->getAvailableEvents();
    afterFrame([this, events = std::move(events)]() mutable {
        runDetached(dispatch(std::move(events)), QStringLiteral("Playing a location's events"));
    });
}

QCoro::Task<> LocationSelectionScreenState::dispatch(QList<EventWithCharacter> events)
{
    const QPointer<LocationSelectionScreenState> self(this);
    if (events.isEmpty()) {
        showNoEventDialog();
        // The dialog runs detached, so this does not wait for its answer. The time step belongs to
        // its OK, and this path makes no jump to the day's end.
        isProcessing_ = false;
        emit changed();
        co_return;
    }
    try {
        const EventWithCharacter chosen = selectEventByPriority(events, random());
        const QList<EventWithCharacter> conflicts =
            requireGame().getBattingEventsForConflict(events, chosen);
        co_await playChosen(chosen, conflicts);
    } catch (const std::exception& error) {
        // A failed event counts as a finished one from here on: the flag is still lowered, so
        // Confirm does not stay locked, and the jump is still considered.
        warn("Playing a location's events:", error);
    }
    if (!self)
        co_return;
    isProcessing_ = false;
    emit changed();
    if (isShown())
        jumpToDayEndAfterFrame();
}

// The first link plays alone because its outcome decides about the rest. With a chain A, B, C, A
// is played, then B and C follow unless A left the batting cancelled, in which case neither is
// shown. The chain must hold at least one link.
QCoro::Task<> LocationSelectionScreenState::playChosen(EventWithCharacter chosen,
                                                       QList<EventWithCharacter> conflicts)
{
    const QPointer<LocationSelectionScreenState> self(this);
    QList<ChainedEvent> chain = chainEvents(chosen, conflicts);
    // A named local: g++ 12 cannot take a braced list in a co_await expression.
    QList<EventToPlay> first{toPlay(chain.first())};
    co_await playEventsOneAfterAnother(this, game_, std::move(first));
    if (!self || !isShown())
        co_return;
    co_await runEventsSequentially(std::move(chain));
}

QCoro::Task<> LocationSelectionScreenState::runEventsSequentially(QList<ChainedEvent> chain)
{
    GameProvider& game = requireGame();
    if (game.battingCancelled()) {
        // Reset at once, or the flag would also cancel the next chain. The first event may have
        // left its time step to a later link; with those links dropped, the step has to be made
        // here.
        game.resetBattingCancel();
        if (cancelledChainOwesAStep(chain))
            game.advanceTime();
        co_return;
    }
    QList<EventToPlay> events;
    // Starts at 1, since the caller has already played link 0. A chain of one leaves the list
    // empty and no screen is pushed.
    for (qsizetype i = 1; i < chain.size(); ++i)
        events.append(toPlay(chain[i]));
    co_await playEventsOneAfterAnother(this, game_, std::move(events));
}

void LocationSelectionScreenState::jumpToDayEndAfterFrame()
{
    // Registered after the last event screen's own step, which runs after the same frame: the
    // jump starts from the time that step reached, so the day's end still plays its events.
    afterFrame([this] {
        if (!game_)
            return;
        try {
            if (shouldJumpToDayEnd(game_->gameState(), game_->isAutoProgressTime(), endingDay()))
                game_->advanceTimeToDayEnd();
        } catch (const std::exception& error) {
            warn("Jumping to the day's end:", error);
        }
    });
}

// ---- No event ----

void LocationSelectionScreenState::showNoEventDialog()
{
    const std::shared_ptr<const AppLocalizations> table = texts();
    DialogRequest request;
    request.kind = DialogRequest::Kind::alert;
    request.title = table->noEvent();
    request.message = table->noEventMessage();
    // The dialog's action holds a guarded pointer instead of `this`, so a press after the screen
    // has gone finds null.
    const QPointer<LocationSelectionScreenState> self(this);
    request.actions = {{
        .label = table->ok(),
        .onPressed = {},
        .isPrimary = true,
        .isDestructive = false,
        .icon = {},
        // The dialog takes no second OK while the click plays: one OK, one step of time.
        .onPressedAwaited =
            [self](QPointer<DialogRoute> dialog) { return acceptNoEvent(self, std::move(dialog)); },
    }};
    // The lambda captures nothing and takes all it needs as parameters: those are kept in the
    // coroutine frame, while captures would die with the temporary lambda at the first suspension.
    runDetached(
        [](CustomDialog* dialogs, DialogRequest request, QObject* scope) -> QCoro::Task<> {
            co_await dialogs->show(std::move(request), scope);
        }(context().dialogs, std::move(request), this),
        QStringLiteral("Showing the No Event dialog"));
}

QCoro::Task<>
LocationSelectionScreenState::acceptNoEvent(QPointer<LocationSelectionScreenState> self,
                                            QPointer<DialogRoute> dialog)
{
    auto accept = [self, dialog] {
        if (!self)
            return;
        // A failed step is only logged, so the dialog and the screen still close and the player is
        // not left stuck in them.
        try {
            self->requireGame().advanceTime();
        } catch (const std::exception& error) {
            warn("Advancing the time after no event:", error);
        }
        if (dialog)
            dialog->close();
        self->closeSelf();
    };
    const ClickSound* click = self ? self->context().clickSound : nullptr;
    if (!click) {
        accept();
        co_return;
    }
    co_await click->playClickSeAndExecute(std::move(accept));
}

// ---- Automatic times ----

void LocationSelectionScreenState::scheduleAutoCheck()
{
    // Set before the frame is over, because `chooseFace` schedules only from idle and would
    // otherwise queue a second check.
    autoCheck_ = AutoCheck::scheduled;
    afterFrame([this] { runAutoCheckWhenOnTop(); });
}

void LocationSelectionScreenState::runAutoCheckWhenOnTop()
{
    if (!isTop()) {
        // Covered (an event screen, the hub's calendar of a new day): what lies above comes first.
        autoCheck_ = AutoCheck::waitingForTop;
        return;
    }
    autoCheck_ = AutoCheck::idle;
    runDetached(checkDayEndEvents(), QStringLiteral("Playing the events of an automatic time"));
}

// Back to idle before closing, so no state of a finished check is left behind.
void LocationSelectionScreenState::stopAutoCheck()
{
    autoCheck_ = AutoCheck::idle;
    closeSelf();
}

QCoro::Task<> LocationSelectionScreenState::checkDayEndEvents()
{
    const QPointer<LocationSelectionScreenState> self(this);
    const QPointer<GameProvider> game = game_;
    if (!game || !isShown() || !game->isAutoProgressTime())
        co_return;
    QList<EventWithCharacter> events;
    // While this is set, a change notification raised by a step makes `chooseFace` record the new
    // moment without scheduling a check; the loop takes that time itself.
    autoCheck_ = AutoCheck::running;
    try {
        // The count continues from a check that broke off for the calendar, and the exchange
        // zeroes it for later ones. If the calendar comes after the step taken at `steps` 2, 3 is
        // stored and the next check starts at 3, so the limit spans both.
        for (qsizetype steps = std::exchange(cycleStepsTaken_, 0);; ++steps) {
            events = game->getAvailableEvents();
            const AutoCycleStep next = decideAutoCycleStep(!events.isEmpty(), steps);
            if (next == AutoCycleStep::play)
                break;
            if (next == AutoCycleStep::stop) {
                stopAutoCheck();
                co_return;
            }
            // A copy, since the decision below needs the state from before the step beside the one
            // after it.
            const GameState before = game->gameState();
            game->advanceTime();
            switch (decideAfterAutoStep(before, game->gameState(), game->isAutoProgressTime(),
                                        game->shouldShowCalendar())) {
            case AfterAutoStep::stop:
                stopAutoCheck();
                co_return;
            case AfterAutoStep::awaitCalendar:
                // The new day's events wait for the calendar, in a check of their own.
                cycleStepsTaken_ = steps + 1;
                scheduleAutoCheck();
                co_return;
            case AfterAutoStep::goOn:
                break;
            }
        }
    } catch (const std::exception& error) {
        autoCheck_ = AutoCheck::idle;
        warn("Checking an automatic time:", error);
        co_return;
    }
    // The loop is left this way only with events in hand. Idle comes before playing, so that an
    // automatic time reached by those events can schedule its own check, which waits while an
    // event screen covers this one.
    autoCheck_ = AutoCheck::idle;
    const EventWithCharacter chosen = selectAutomaticEvent(events);
    const GameState before = game->gameState();
    try {
        co_await playChosen(chosen, game->getBattingEventsForConflict(events, chosen));
    } catch (const std::exception& error) {
        // Falls through to the comparison below, so a step that is still owed is made even after a
        // failure.
        warn("Playing the events of an automatic time:", error);
    }
    if (!self || !game || !isShown())
        co_return;
    try {
        if (owesStepAfterAutomaticEvents(before, game->gameState(), game->isAutoProgressTime()))
            game->advanceTime();
    } catch (const std::exception& error) {
        warn("Leaving an automatic time:", error);
    }
}

} // namespace velmoria
