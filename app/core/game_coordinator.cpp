/*
 * Moves a game through its times and days, checks moves between locations, gathers the events on
 * offer and sets up the characters of new and loaded games. The configuration governs time, the
 * event engine decides which events may run, and their lists are merged here. Rules about time and
 * place return a changed state, while the set-up methods also alter the shared character manager,
 * whose registrations live outside the state. The protagonist is one more character with the id
 * "player", who must be registered from the player MOD before their events can be listed.
 */
#include "game_coordinator.h"

#include "core/mod_manager.h"
#include "core/priority_order.h"
#include "models/errors.h"
#include "models/location_id.h"
#include "services/file_service.h"
#include "services/mod_path.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <optional>

namespace velmoria {

namespace {

// Registration, state entries and the conflict check all use this id, so they have to agree on it.
const QString playerId = QStringLiteral("player");

// The system clock may tick finer than a microsecond; the cast drops the remainder.
TimePoint now()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

std::int64_t priorityOf(const EventWithCharacter& entry)
{
    return entry.event->priority;
}

// The list of required flags is optional, and an event without one names no flag.
bool namesFlag(const EventDefinition& event, const QString& flag)
{
    return event.requiredConditions.requiredFlags &&
           event.requiredConditions.requiredFlags->contains(flag);
}

// The events of a player MOD, in file order. Anything wrong with the file gives no events; an
// entry that is not a valid event is skipped and the others stay.
QList<EventDefinition> readPlayerEvents(const CharacterMod& mod)
{
    if (!mod.metadata.eventsMetadataFile)
        return {};
    // A file that is not there, not a regular file or lies outside the MOD by a link gives none.
    const std::optional<QString> path =
        fileToOpenInside(confinedFolder(mod.modPath), *mod.metadata.eventsMetadataFile);
    const FileService files;
    if (!path)
        return {};
    const std::optional<Json> file = files.readJsonFileSync(*path);
    if (!file || !file->is_object())
        return {};
    const Json* entries = json::find(*file, "events");
    if (!entries || !entries->is_array())
        return {};
    QList<EventDefinition> events;
    for (const Json& entry : *entries) {
        if (!entry.is_object())
            continue;
        try {
            events.append(EventDefinition::fromJson(entry));
        } catch (const std::exception&) {
            // One malformed entry costs only itself.
        }
    }
    return events;
}

// The protagonist as a character of their own, so that their events are listed, played and
// completed like any other character's.
Character makePlayerCharacter(const Player& player, const QList<EventDefinition>& events)
{
    const QString male = enumName(Gender::male);
    const QString female = enumName(Gender::female);
    Character character;
    character.id = playerId;
    // The player has a single spelling of each name, which fills both the Japanese and the English
    // fields.
    character.familyNameJa = player.familyName;
    character.givenNameJa = player.givenName;
    character.familyNameEn = player.familyName;
    character.givenNameEn = player.givenName;
    character.age = player.age;
    character.descriptionJa = QStringLiteral("主人公");
    character.descriptionEn = QStringLiteral("Player");
    character.gender = player.gender;
    // Both genders get the same entries, so a lookup by the player's gender finds one either way.
    // Stats start empty and no unlock condition is set.
    character.relationshipType = {{male, RelationshipType::friendship},
                                  {female, RelationshipType::friendship}};
    character.initialStats = {{male, Json::object()}, {female, Json::object()}};
    character.unlockConditions = {{male, std::nullopt}, {female, std::nullopt}};
    character.events = events;
    return character;
}

} // namespace

GameCoordinator::GameCoordinator(std::shared_ptr<CharacterManager> characterManager,
                                 std::shared_ptr<const LocationManager> locationManager,
                                 std::shared_ptr<const EventEngine> eventEngine,
                                 std::shared_ptr<ModManager> modManager, GameConfig gameConfig,
                                 PromiseTracker promiseTracker)
    : characterManager_(std::move(characterManager)), locationManager_(std::move(locationManager)),
      eventEngine_(std::move(eventEngine)), modManager_(std::move(modManager)),
      gameConfig_(std::move(gameConfig)), promiseTracker_(promiseTracker)
{
}

// ---- Time and days ----

GameState GameCoordinator::advanceTime(const GameState& state) const
{
    // The configuration of the time being left, not of the one being entered, decides the next
    // time, the forced location and the cost in actions. A time without configuration fails here,
    // even one that the special cases below would handle.
    const std::optional<TimeOfDayConfig> leaving =
        gameConfig_.getTimeOfDayConfig(state.currentTime);
    if (!leaving)
        throw VelmoriaException(QStringLiteral("TimeOfDay config not found: ") +
                                enumText(state.currentTime));

    // This case and the next come before the configured step, so nextTimeOfDay is not consulted
    // for these two times. A day therefore ends by passing from dayEnd to beforeDayChange and from
    // there into advanceDay.
    if (state.currentTime == TimeOfDay::beforeDayChange)
        return advanceDay(state);
    // The step into the night between days neither moves the player nor spends an action,
    // whatever the dayEnd configuration says.
    if (state.currentTime == TimeOfDay::dayEnd)
        return state.copyWith({.currentTime = TimeOfDay::beforeDayChange, .lastPlayed = now()});

    const QString location =
        leaving->forceLocationOnAdvance
            ? resolveLocationId(*leaving->forceLocationOnAdvance, state.player.gender)
            : state.currentLocation;
    const std::int64_t actions = state.actionsRemainingToday - (leaving->consumeAction ? 1 : 0);
    return state.copyWith({.currentTime = leaving->nextTimeOfDay,
                           .currentLocation = location,
                           .lastPlayed = now(),
                           .actionsRemainingToday = actions});
}

GameState GameCoordinator::advanceDay(const GameState& state) const
{
    const DayOfWeek nextWeekday = getNextDayOfWeek(state.dayOfWeek);
    // With maxDays at 30, leaving day 29 leads to day 30 in the ordinary way, while leaving day 30
    // gives 31, which is above the limit, and lands on the configured ending day. The weekday
    // still moves on.
    if (state.currentDay + 1 > gameConfig_.maxDays) {
        // The game stays on the ending day from here on; nothing is left to spend.
        return state.copyWith({.currentDay = gameConfig_.endingDay,
                               .dayOfWeek = nextWeekday,
                               .currentTime = TimeOfDay::afterDayChange,
                               .lastPlayed = now(),
                               .actionsRemainingToday = 0,
                               .locationSelectionsRemainingToday = 0,
                               .locationSelectionsAtDayStart = 0});
    }

    // Cutting by suffix lets every character who left yesterday be listed again without looking up
    // their ids. The other flags are carried over in their order.
    OrderedSet<QString> flags;
    for (const QString& flag : state.flags) {
        if (!flag.endsWith(QStringLiteral("_leave_today")))
            flags.insert(flag);
    }
    // Unspent selections carry over up to the cap: with 2 left, 2 a day and a maximum of 3, the
    // day starts with min(2 + 2, 3) = 3. Actions do not carry over and are set to the daily
    // number.
    const std::int64_t selections =
        std::min(state.locationSelectionsRemainingToday + gameConfig_.locationSelectionsPerDay,
                 gameConfig_.maxLocationSelections);
    return state.copyWith({.currentDay = state.currentDay + 1,
                           .dayOfWeek = nextWeekday,
                           .currentTime = TimeOfDay::afterDayChange,
                           .flags = flags,
                           .lastPlayed = now(),
                           .actionsRemainingToday = gameConfig_.actionsPerDay,
                           .locationSelectionsRemainingToday = selections,
                           .locationSelectionsAtDayStart = selections});
}

GameState GameCoordinator::advanceTimeToDayEnd(const GameState& state) const
{
    // At these times the day has already ended or only just begun, so the state comes back
    // unchanged. A repeated jump is therefore harmless, and a new day is not sent straight to its
    // own end.
    switch (state.currentTime) {
    case TimeOfDay::dayEnd:
    case TimeOfDay::beforeDayChange:
    case TimeOfDay::afterDayChange:
        return state;
    default:
        break;
    }
    // The jump takes over the location that leaving the night would force, so the player ends up
    // where an ordinary passage through the night would put them. Unlike advanceTime it spends no
    // action, and a missing night configuration leaves the location as it is instead of failing.
    const std::optional<TimeOfDayConfig> night = gameConfig_.getTimeOfDayConfig(TimeOfDay::night);
    const QString location =
        night && night->forceLocationOnAdvance
            ? resolveLocationId(*night->forceLocationOnAdvance, state.player.gender)
            : state.currentLocation;
    return state.copyWith(
        {.currentTime = TimeOfDay::dayEnd, .currentLocation = location, .lastPlayed = now()});
}

bool GameCoordinator::isAutoProgressTime(TimeOfDay time) const
{
    // A time without configuration counts as not automatic, so locations can be offered at it;
    // advanceTime is stricter and fails for such a time.
    const std::optional<TimeOfDayConfig> config = gameConfig_.getTimeOfDayConfig(time);
    return config && config->isAutoProgress;
}

bool GameCoordinator::shouldShowCalendar(TimeOfDay time) const
{
    const std::optional<TimeOfDayConfig> config = gameConfig_.getTimeOfDayConfig(time);
    return config && config->showCalendar;
}

// ---- Locations ----

GameState GameCoordinator::moveToLocation(const GameState& state, const QString& locationId) const
{
    // All the checks throw before the new state is built, so a refused move costs no selection.
    if (state.locationSelectionsRemainingToday <= 0)
        throw VelmoriaException(QStringLiteral("No location selections remaining today"));
    if (isAutoProgressTime(state.currentTime))
        throw VelmoriaException(QStringLiteral("Cannot move to location at ") +
                                enumText(state.currentTime) +
                                QStringLiteral(" (automatic progression time)"));
    // The resolved id is used from here on, for the lookup, the messages and the state, so the
    // stored location is the variant that belongs to the player's gender.
    const QString resolved = resolveLocationId(locationId, state.player.gender);
    const std::optional<Location> location = locationManager_->getLocation(resolved);
    if (!location)
        throw VelmoriaException(QStringLiteral("Location not found: ") + resolved);
    if (!location->availableTimes.contains(state.currentTime))
        throw VelmoriaException(QStringLiteral("Location ") + resolved +
                                QStringLiteral(" is not available at ") +
                                enumText(state.currentTime));
    // Moving spends a selection but leaves the time and the actions alone; those change in
    // advanceTime.
    return state.copyWith(
        {.currentLocation = resolved,
         .lastPlayed = now(),
         .locationSelectionsRemainingToday = state.locationSelectionsRemainingToday - 1});
}

QList<Location> GameCoordinator::getAvailableLocations(const GameState& state) const
{
    // An automatic time offers no places, in line with moveToLocation, which refuses to move then.
    if (isAutoProgressTime(state.currentTime))
        return {};
    return locationManager_->getAvailableLocations(state, state.isSchoolTime(gameConfig_));
}

// ---- Events ----

QList<EventWithCharacter> GameCoordinator::getAvailableEvents(const GameState& state) const
{
    // Each character's events come from the engine in priority order; merging them keeps the
    // whole list in priority order, ties in the order collected.
    QList<EventWithCharacter> events;

    // Broken date promises first: their events play even for a character who is locked.
    QList<PromiseInfo> broken;
    // Promises are checked at the day's end only. At other times the list stays empty, and the
    // second pass below then filters out nothing but batting events.
    if (state.currentTime == TimeOfDay::dayEnd)
        broken = promiseTracker_.checkBrokenPromises(state);
    for (const PromiseInfo& promise : broken) {
        QList<EventWithCharacter> promised =
            eventEngine_->getAvailableEvents(promise.characterId, state);
        // Only events that require this promise's flag are kept. The character's other events are
        // left to the second pass, where being unlocked counts.
        promised.removeIf([&](const EventWithCharacter& entry) {
            return entry.event->type == EventType::batting ||
                   !namesFlag(*entry.event, promise.flag);
        });
        mergeByPriorityDescending(events, std::move(promised), priorityOf);
    }

    for (const auto& [characterId, characterState] : state.characters) {
        if (!characterState.isUnlocked)
            continue;
        QList<EventWithCharacter> ordinary = eventEngine_->getAvailableEvents(characterId, state);
        // A named reference: clang before 16 cannot capture a structured binding.
        const QString& ownerId = characterId;
        // Batting events are never offered on their own; getBattingEventsForConflict asks the
        // engine for them once a choice has been made.
        ordinary.removeIf([&](const EventWithCharacter& entry) {
            if (entry.event->type == EventType::batting)
                return true;
            // Already collected for the promise it names.
            return std::any_of(broken.cbegin(), broken.cend(), [&](const PromiseInfo& promise) {
                return promise.characterId == ownerId && namesFlag(*entry.event, promise.flag);
            });
        });
        mergeByPriorityDescending(events, std::move(ordinary), priorityOf);
    }
    return events;
}

QList<EventWithCharacter>
GameCoordinator::getBattingEventsForConflict(const QList<EventWithCharacter>& available,
                                             const EventWithCharacter& chosen,
                                             const GameState& state) const
{
    // Choosing the protagonist's own event slights nobody, and a list of fewer than two entries
    // has no other character in it.
    const QString& chosenId = chosen.character->id;
    if (chosenId == playerId || available.size() < 2)
        return {};

    QList<EventWithCharacter> conflicts;
    QSet<QString> seen;
    for (const EventWithCharacter& entry : available) {
        const QString& id = entry.character->id;
        if (id == chosenId || seen.contains(id))
            continue;
        // A character may have several events in the list but is judged once. The id is noted
        // before the trigger test, so a character who does not match is not tested again either.
        seen.insert(id);
        if (!matchesBattingTrigger(*entry.character, *chosen.character, state.player.gender))
            continue;
        // The engine is asked again because the lists built by getAvailableEvents have had their
        // batting events removed. Its answer runs from the highest priority down, so the first
        // batting event found is the character's foremost one, and each character adds at most one
        // conflict.
        const QList<EventWithCharacter> events = eventEngine_->getAvailableEvents(id, state);
        const auto batting =
            std::find_if(events.cbegin(), events.cend(), [](const EventWithCharacter& candidate) {
                return candidate.event->type == EventType::batting;
            });
        if (batting != events.cend())
            conflicts.append({entry.character, batting->event});
    }
    sortByPriorityDescending(conflicts, priorityOf);
    return conflicts;
}

bool GameCoordinator::matchesBattingTrigger(const Character& other, const Character& chosen,
                                            Gender playerGender)
{
    // When the chosen character's gender differs from the player's, every other character matches,
    // whatever their own romance settings.
    if (playerGender != chosen.gender)
        return true;
    QList<Gender> romanceFor;
    for (const Gender gender : {Gender::male, Gender::female}) {
        if (other.getRelationshipTypeForPlayer(gender) == RelationshipType::romance)
            romanceFor.append(gender);
    }
    // Here the player and the chosen character share a gender. If both are male, a character whose
    // only romance is with a female player matches; one with romance for male players, for both or
    // for neither does not.
    return romanceFor.size() == 1 && romanceFor.first() != chosen.gender;
}

// ---- New and loaded games ----

CharacterState GameCoordinator::startingState(const Character& character, Gender playerGender)
{
    // Characters enter a game unlocked, with the stats and relationship meant for the player's
    // gender. Where no relationship is given, they start as an acquaintance.
    CharacterState state;
    state.characterId = character.id;
    state.stats = character.getInitialStatsForPlayer(playerGender);
    state.relationship = character.getInitialRelationshipForPlayer(playerGender)
                             .value_or(Relationship::acquaintance);
    state.isUnlocked = true;
    return state;
}

GameState GameCoordinator::startNewGame(const QString& initialLocation, const Player& player,
                                        Season season, const QList<Character>& characters)
{
    OrderedSet<QString> enabledModIds;
    for (const CharacterMod& mod : modManager_->getEnabledMods())
        enabledModIds.insert(mod.metadata.modId);

    GameState state = GameState::initial(enabledModIds, initialLocation, player, season,
                                         gameConfig_.startDayOfWeek);
    // Each round registers the definition and adds the starting state to the result of the round
    // before, so the state has to be passed along.
    for (const Character& character : characters)
        state = registerCharacter(state, character);

    // The protagonist is taken from the character manager, not from the given characters, so
    // reloadPlayerCharacterSync must have run for this player beforehand. Without a registered
    // protagonist the game starts with no entry added for one here.
    if (const std::optional<Character> playerCharacter =
            characterManager_->getCharacter(playerId)) {
        OrderedMap<QString, CharacterState> states = state.characters;
        states.insert(playerId, startingState(*playerCharacter, player.gender));
        state = state.copyWith({.characters = states});
    }
    return state;
}

GameState GameCoordinator::registerCharacter(const GameState& state, const Character& character)
{
    // Both halves are needed: the engine reads the definition from the manager and the progress
    // from the state, and lists no events if either is missing. A state the character already had
    // is replaced by a fresh starting one.
    characterManager_->registerCharacter(character);
    OrderedMap<QString, CharacterState> states = state.characters;
    states.insert(character.id, startingState(character, state.player.gender));
    return state.copyWith({.characters = states});
}

GameState GameCoordinator::ensurePlayerCharacterExists(const GameState& state)
{
    // The reload comes first because the manager may still hold the protagonist of another game,
    // and the lookup below would find that one.
    reloadPlayerCharacterSync(state.player);
    const std::optional<Character> playerCharacter = characterManager_->getCharacter(playerId);
    if (!playerCharacter)
        return state;

    const CharacterState* existing = state.characters.find(playerId);
    if (existing && existing->isUnlocked)
        return state;
    OrderedMap<QString, CharacterState> states = state.characters;
    // A locked protagonist keeps their stats and relationship and is merely unlocked; one without
    // an entry gets a starting state. Unlocking matters because getAvailableEvents passes over
    // locked characters.
    states.insert(playerId, existing ? existing->copyWith({.isUnlocked = true})
                                     : startingState(*playerCharacter, state.player.gender));
    return state.copyWith({.characters = states});
}

void GameCoordinator::reloadPlayerCharacterSync(const Player& player)
{
    modManager_->filterModsByPlayerGender(player.gender);
    const std::optional<CharacterMod> playerMod = modManager_->getPlayerMod(player.gender);
    if (!playerMod) {
        // No player MOD for this game: a player character of an earlier game must not linger.
        characterManager_->removeCharacter(playerId);
        return;
    }
    // The character is built anew from the given player, so the registered name, age and gender
    // follow the current game, and the events are read from the MOD's file again.
    characterManager_->registerCharacter(makePlayerCharacter(player, readPlayerEvents(*playerMod)));
}

} // namespace velmoria
