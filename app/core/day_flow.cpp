/*
 * Holds the rules for how a game day moves on, as functions that take the state and answer with a
 * decision for the caller to carry out. They cover what the hub opens, which event plays, how
 * events chain and when a run of automatic times stops. Nothing is stored between calls;
 * selectEventByPriority alone changes what it is given, the event list and the random source.
 */
#include "day_flow.h"

#include "models/enum_info.h"
#include "models/errors.h"

#include <algorithm>

namespace velmoria {

namespace {

const QString endingOpeningFlag = QStringLiteral("ending_opening_completed");
const QString playerId = QStringLiteral("player");

bool isRegularTime(TimeOfDay time)
{
    // Relies on the order of the enum: a time declared before dayEnd is regular, so a new value's
    // place decides how it is treated.
    return time < TimeOfDay::dayEnd;
}

bool sameMoment(const GameState& a, const GameState& b)
{
    return a.currentDay == b.currentDay && a.currentTime == b.currentTime;
}

void requireEvents(const QList<EventWithCharacter>& events)
{
    if (events.isEmpty())
        throw VelmoriaException(QStringLiteral("イベントリストが空です"));
}

} // namespace

// ---- The hub ----

HubStep decideHubStep(const GameState& state, std::int64_t endingDay)
{
    if (state.currentDay == endingDay)
        return state.flags.contains(endingOpeningFlag) ? HubStep::nothing
                                                       : HubStep::openLocationSelection;
    if (state.locationSelectionsRemainingToday > 0)
        return HubStep::openLocationSelection;
    // Reached with no selections left: a regular time skips ahead, while dayEnd and anything after
    // it still opens the selection.
    if (isRegularTime(state.currentTime))
        return HubStep::jumpToDayEnd;
    return HubStep::openLocationSelection;
}

// ---- Location selection ----

SelectionFace decideSelectionFace(const GameState& state, bool automaticTime)
{
    if (state.flags.contains(endingOpeningFlag))
        return SelectionFace::ending;
    return automaticTime ? SelectionFace::automatic : SelectionFace::list;
}

bool canConfirmLocation(const GameState& state, const std::optional<QString>& picked)
{
    return picked && state.locationSelectionsRemainingToday > 0;
}

bool isStillOpen(const QList<Location>& open, const QString& locationId)
{
    return std::any_of(open.cbegin(), open.cend(),
                       [&](const Location& place) { return place.id == locationId; });
}

EventWithCharacter selectEventByPriority(QList<EventWithCharacter>& events, std::mt19937& random)
{
    requireEvents(events);
    // Reorders the caller's own list; being stable, it keeps equal priorities in the order given.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        return a.event->priority > b.event->priority;
    });
    // Finds the end of the leading run of equal priorities. Priorities 5, 9, 9, 1 sort to 9, 9, 5,
    // 1, so top is at index 2 and the draw is between 0 and 1.
    const auto top = std::find_if(events.cbegin(), events.cend(), [&](const auto& entry) {
        return entry.event->priority != events.first().event->priority;
    });
    const qsizetype candidates = top - events.cbegin();
    // A single candidate takes nothing from the random source.
    if (candidates == 1)
        return events.first();
    return events.at(std::uniform_int_distribution<qsizetype>(0, candidates - 1)(random));
}

EventWithCharacter selectAutomaticEvent(const QList<EventWithCharacter>& events)
{
    requireEvents(events);
    const auto own = std::find_if(events.cbegin(), events.cend(), [](const auto& entry) {
        return entry.character->id == playerId;
    });
    return own != events.cend() ? *own : events.first();
}

QList<ChainedEvent> chainEvents(const EventWithCharacter& chosen,
                                const QList<EventWithCharacter>& conflicts)
{
    // Only the last event of a chain lets time advance, so the whole chain costs one step: with
    // conflicts B and C, the chosen event and B skip it and C does not.
    QList<ChainedEvent> chain{{chosen, !conflicts.isEmpty()}};
    for (qsizetype i = 0; i < conflicts.size(); ++i)
        chain.append({conflicts[i], i != conflicts.size() - 1});
    return chain;
}

bool cancelledChainOwesAStep(const QList<ChainedEvent>& chain)
{
    return !chain.isEmpty() && chain.first().skipTimeAdvance;
}

bool shouldJumpToDayEnd(const GameState& state, bool automaticTime, std::int64_t endingDay)
{
    return state.locationSelectionsRemainingToday < 1 && !automaticTime &&
           state.currentDay != endingDay;
}

// ---- Automatic times ----

AutoCycleStep decideAutoCycleStep(bool eventsOffered, qsizetype stepsTaken)
{
    if (eventsOffered)
        return AutoCycleStep::play;
    // Each time of the cycle once: a game whose every time is automatic and empty stops here.
    const qsizetype cycle = qsizetype(enumValues<TimeOfDay>().size());
    // stepsTaken excludes the current step: in a cycle of four times, 0 to 2 would advance and 3
    // would stop.
    return stepsTaken + 1 >= cycle ? AutoCycleStep::stop : AutoCycleStep::advance;
}

AfterAutoStep decideAfterAutoStep(const GameState& before, const GameState& after,
                                  bool automaticTime, bool showsCalendar)
{
    if (!automaticTime)
        return AfterAutoStep::stop;
    // The hub shows a new day's calendar first; the new day's events wait for it.
    if (after.currentDay != before.currentDay && showsCalendar)
        return AfterAutoStep::awaitCalendar;
    return AfterAutoStep::goOn;
}

bool owesStepAfterAutomaticEvents(const GameState& before, const GameState& after,
                                  bool automaticTime)
{
    // An unchanged day and time mean that the events have not moved time on.
    return sameMoment(before, after) && automaticTime;
}

// ---- The endings ----

GameState stateForEndings(const GameState& state)
{
    return state.copyWith({.currentTime = TimeOfDay::morning});
}

} // namespace velmoria
