#pragma once

#include "core/event_engine.h"
#include "models/enums.h"
#include "models/game_state.h"
#include "models/location.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <random>

namespace velmoria {

// The rules of a day's flow through the hub, location selection and into the endings. Each is a
// pure function of the game state and of what the game's configuration says about the current
// time (whether it moves on by itself, whether it shows a calendar, which day is the ending
// day): the screens ask them and act.

// ---- The hub ----

// What the hub does when it decides.
enum class HubStep { openLocationSelection, jumpToDayEnd, nothing };

// The decision on a game that nothing covers. The ending day opens location selection until
// "ending_opening_completed" is set, then nothing (location selection leads on to the endings).
// Another day opens location selection while selections remain; without, a regular time jumps to
// the day's end, and the day's end and the day change open location selection, whose automatic
// check moves the day on: so no situation repeats the jump.
HubStep decideHubStep(const GameState& state, std::int64_t endingDay);

// ---- Location selection ----

// What location selection shows.
enum class SelectionFace { ending, automatic, list };

// The endings once the ending day's opening is done, the automatic progression at a time that
// moves on by itself, the list of locations otherwise.
SelectionFace decideSelectionFace(const GameState& state, bool automaticTime);

// Confirm acts with a location picked and a selection left today.
bool canConfirmLocation(const GameState& state, const std::optional<QString>& picked);

// A picked location is confirmed only while it is still among the open ones, since a place can
// close between the pick and the confirmation.
bool isStillOpen(const QList<Location>& open, const QString& locationId);

// Sorts a location's events by priority, highest first, and draws one among those of the top
// priority; fails for an empty list.
EventWithCharacter selectEventByPriority(QList<EventWithCharacter>& events, std::mt19937& random);

// An automatic time's event: the protagonist's, else the first listed, never drawn; fails for an
// empty list.
EventWithCharacter selectAutomaticEvent(const QList<EventWithCharacter>& events);

// One event of a chain, and whether it leaves its step of time to a later one.
struct ChainedEvent {
    EventWithCharacter entry;
    bool skipTimeAdvance = false;
};

// The chosen event followed by the events that conflict with it, played in turn: only the last
// one moves the time.
QList<ChainedEvent> chainEvents(const EventWithCharacter& chosen,
                                const QList<EventWithCharacter>& conflicts);

// A chain whose first event cancelled the rest still owes the step of time that event left to the
// last of them, if it left one.
bool cancelledChainOwesAStep(const QList<ChainedEvent>& chain);

// After a location's events the day jumps to its end once the last selection of an ordinary day
// is spent at a free time; the ending day never jumps.
bool shouldJumpToDayEnd(const GameState& state, bool automaticTime, std::int64_t endingDay);

// ---- Automatic times ----

// What an automatic time does next.
enum class AutoCycleStep { play, advance, stop };

// Plays what is offered, else steps on, and stops once a whole cycle of times (counted by
// `stepsTaken` over every check of the stretch) has offered nothing.
AutoCycleStep decideAutoCycleStep(bool eventsOffered, qsizetype stepsTaken);

// How an automatic stretch goes on after one of its steps.
enum class AfterAutoStep { stop, awaitCalendar, goOn };

// A free time ends the stretch, a new day that shows its calendar pauses it until the calendar
// has closed, and any other automatic time lets it go on.
AfterAutoStep decideAfterAutoStep(const GameState& before, const GameState& after,
                                  bool automaticTime, bool showsCalendar);

// Events of an automatic time that left the game at the moment they found it (a chain that ended
// on its error page) owe one step of time, so that the automatic time does not wait forever.
bool owesStepAfterAutomaticEvents(const GameState& before, const GameState& after,
                                  bool automaticTime);

// ---- The endings ----

// The game as the endings take it over: the same state at morning.
GameState stateForEndings(const GameState& state);

} // namespace velmoria
