#pragma once

#include "core/character_manager.h"
#include "core/event_engine.h"
#include "core/location_manager.h"
#include "core/promise_tracker.h"
#include "models/character.h"
#include "models/enums.h"
#include "models/game_config.h"
#include "models/game_state.h"
#include "models/location.h"

#include <QList>
#include <QString>

#include <memory>

namespace velmoria {

class ModManager;

// The rules of a running game: how time and days pass, where the player may go, which events
// may play and which conflict, and how a new or loaded game gets its characters. The time,
// location and event rules are pure functions of the state they are given; only the operations
// that prepare a game's characters change the character registry.
class GameCoordinator {
public:
    GameCoordinator(std::shared_ptr<CharacterManager> characterManager,
                    std::shared_ptr<const LocationManager> locationManager,
                    std::shared_ptr<const EventEngine> eventEngine,
                    std::shared_ptr<ModManager> modManager, GameConfig gameConfig,
                    PromiseTracker promiseTracker = {});

    // ---- Time and days ----

    // One step: from beforeDayChange into the next day, from dayEnd to beforeDayChange, from
    // any other time to its configured next time (applying the forced location and the action
    // use of the time being left). Fails when the current time has no configuration.
    GameState advanceTime(const GameState& state) const;
    // The next day at afterDayChange with fresh actions and the selections carried over up to
    // the cap, the "_leave_today" flags dropped; after the last day, the ending day without
    // actions or selections.
    GameState advanceDay(const GameState& state) const;
    // Straight to dayEnd from any regular time (to the night's forced location, if any); the
    // state itself from dayEnd, beforeDayChange and afterDayChange.
    GameState advanceTimeToDayEnd(const GameState& state) const;
    bool isAutoProgressTime(TimeOfDay time) const;
    bool shouldShowCalendar(TimeOfDay time) const;

    // ---- Locations ----

    // Spends one location selection. Fails without selections left, at an automatic time, for
    // an unknown location and for one that is closed at the current time (the weekday is not
    // tested).
    GameState moveToLocation(const GameState& state, const QString& locationId) const;
    // Empty at an automatic time.
    QList<Location> getAvailableLocations(const GameState& state) const;

    // ---- Events ----

    // Every event that may play now, batting events left out, highest priority first. At dayEnd
    // the events that a broken date promise calls for come first among equal priorities, even
    // for a locked character; then the unlocked characters' events in the state's order.
    QList<EventWithCharacter> getAvailableEvents(const GameState& state) const;
    // The other characters' batting events that interrupt the chosen event: for each other
    // character listed, its highest-priority available batting event when the trigger matches.
    QList<EventWithCharacter>
    getBattingEventsForConflict(const QList<EventWithCharacter>& available,
                                const EventWithCharacter& chosen, const GameState& state) const;
    // A player who is not of the chosen character's gender always draws the others in; else a
    // character is drawn in only when it is romantic towards exactly one gender, the other one.
    static bool matchesBattingTrigger(const Character& other, const Character& chosen,
                                      Gender playerGender);

    // ---- New and loaded games ----

    // The first state of a new game: the characters in the given order, each unlocked at its
    // starting values for the player's gender, then the player character when there is one.
    GameState startNewGame(const QString& initialLocation, const Player& player, Season season,
                           const QList<Character>& characters);
    // Registers the character and gives it its starting state in place (or last when new).
    GameState registerCharacter(const GameState& state, const Character& character);
    // Builds this game's player character and makes sure the state holds it unlocked.
    GameState ensurePlayerCharacterExists(const GameState& state);
    // Registers the player character of this player under "player", with the events of the
    // player MOD for their gender, or removes it when there is no such MOD. Both a new game and
    // a load build it this way, so the two read the MOD's events alike: an entry that is not a
    // valid event is skipped and the others stay.
    void reloadPlayerCharacterSync(const Player& player);

    static CharacterState startingState(const Character& character, Gender playerGender);

private:
    std::shared_ptr<CharacterManager> characterManager_;
    std::shared_ptr<const LocationManager> locationManager_;
    std::shared_ptr<const EventEngine> eventEngine_;
    std::shared_ptr<ModManager> modManager_;
    GameConfig gameConfig_;
    PromiseTracker promiseTracker_;
};

} // namespace velmoria
