/*
 * Reads, writes and derives the values of a saved game: the player, the progress of each character
 * and the state of the world around them. GameState::fromJson drives the reading of the nested
 * records, and toJson mirrors it, except that the selections left today are not stored. Play moves
 * on through copyWith, which leaves the old state untouched and returns a changed copy. The rules
 * are not part of the state: school time, relationship levels and the next time of day are worked
 * out from configuration passed in, so one save can give other answers under other rules.
 */
#include "game_state.h"

#include "models/content_language.h"
#include "models/copy_with.h"
#include "models/errors.h"

#include <chrono>

namespace velmoria {

namespace {

// A set is stored as a plain list; a text that the list repeats ends up in the set once.
OrderedSet<QString> readTextSet(const Json& list, std::string_view key)
{
    return OrderedSet<QString>::fromList(json::toStringList(list, key));
}

Json writeTextSet(const OrderedSet<QString>& set)
{
    Json list = Json::array();
    for (const QString& member : set)
        list.push_back(member);
    return list;
}

OrderedMap<QString, std::int64_t> readIntMap(const Json& object, std::string_view key)
{
    OrderedMap<QString, std::int64_t> map;
    // Each value is read under its own name, not under the key of the map, which only names the
    // enclosing object.
    for (const auto& [name, value] : json::toObject(object, key).items())
        map.insert(QString::fromStdString(name), json::toInt64(value, name));
    return map;
}

Json writeIntMap(const OrderedMap<QString, std::int64_t>& map)
{
    Json object = Json::object();
    // toStdString and fromStdString both use UTF-8, so names outside ASCII survive writing and
    // reading.
    for (const auto& [name, value] : map)
        object[name.toStdString()] = value;
    return object;
}

} // namespace

// Player

Player Player::fromJson(const Json& object)
{
    Player player;
    // The optional keys fall back to what the new record already holds, so the member initialisers
    // serve as the defaults.
    player.id = json::stringOr(object, "id", player.id);
    player.familyName = json::requireString(object, "family_name");
    player.givenName = json::requireString(object, "given_name");
    player.nickname = json::optionalString(object, "nickname");
    player.gender = json::requireEnum<Gender>(object, "gender");
    player.age = json::optionalInt64(object, "age").value_or(player.age);
    player.gradeJa = json::stringOr(object, "grade_ja", player.gradeJa);
    player.gradeEn = json::stringOr(object, "grade_en", player.gradeEn);
    player.displayNameFormat =
        json::stringOr(object, "display_name_format", player.displayNameFormat);
    return player;
}

Json Player::toJson() const
{
    Json object = Json::object();
    object["id"] = id;
    object["family_name"] = familyName;
    object["given_name"] = givenName;
    // Written as null when unset, whereas GameState leaves an unset current_bgm out altogether.
    object["nickname"] = nickname ? Json(*nickname) : Json(nullptr);
    object["gender"] = gender;
    object["age"] = age;
    object["grade_ja"] = gradeJa;
    object["grade_en"] = gradeEn;
    object["display_name_format"] = displayNameFormat;
    return object;
}

QString Player::getFullName(const QString& language) const
{
    // Japanese content puts the family name first, other content the given name. The nickname and
    // displayNameFormat play no part here.
    return readsJapaneseContent(language) ? familyName + u' ' + givenName
                                          : givenName + u' ' + familyName;
}

// CharacterState

CharacterState CharacterState::fromJson(const Json& object)
{
    CharacterState state;
    state.characterId = json::requireString(object, "character_id");
    state.stats = readIntMap(json::require(object, "stats"), "stats");
    state.relationship = json::requireEnum<Relationship>(object, "relationship");
    state.completedEvents =
        json::toStringList(json::require(object, "completed_events"), "completed_events");
    state.currentEnding = json::optionalString(object, "current_ending");
    // A save without this key leaves the character locked.
    state.isUnlocked = json::boolOr(object, "is_unlocked", false);
    return state;
}

Json CharacterState::toJson() const
{
    Json object = Json::object();
    object["character_id"] = characterId;
    object["stats"] = writeIntMap(stats);
    object["relationship"] = relationship;
    object["completed_events"] = completedEvents;
    object["current_ending"] = currentEnding ? Json(*currentEnding) : Json(nullptr);
    object["is_unlocked"] = isUnlocked;
    return object;
}

// Only these three fields can be replaced; the id, the completed events and the current ending are
// carried over as they are.
CharacterState CharacterState::copyWith(const Changes& changes) const
{
    CharacterState copy = *this;
    replaceIfGiven(copy.stats, changes.stats);
    replaceIfGiven(copy.relationship, changes.relationship);
    replaceIfGiven(copy.isUnlocked, changes.isUnlocked);
    return copy;
}

Relationship CharacterState::calculateRelationship(const StatMap& stats,
                                                   const RelationshipConfig& config,
                                                   Relationship current)
{
    // Dating is kept whatever the numbers say, and it is never reached from here: it comes out
    // only when it went in.
    if (current == Relationship::dating)
        return Relationship::dating;
    // Affection counts only through its sign; intimacy sets the level.
    const std::int64_t affection = stats.value(QStringLiteral("affection"), 0);
    // A missing stat counts as 0, not as a failure. With the default thresholds a character
    // without stats is therefore an acquaintance, since 0 is not below 0 but is below 30.
    const std::int64_t intimacy = stats.value(QStringLiteral("intimacy"), 0);
    // Has to come before the thresholds, so that a negative affection outweighs any intimacy: -1
    // and 90 still give dislike.
    if (affection < 0 || intimacy < 0)
        return Relationship::dislike;
    // Each test is reached only when the lower levels are passed, so a threshold belongs to the
    // level it opens. With 0, 30 and 70, an intimacy of 29 is an acquaintance, 30 a friend and 70
    // a best friend.
    if (intimacy < config.acquaintanceThreshold)
        return Relationship::dislike;
    if (intimacy < config.friendThreshold)
        return Relationship::acquaintance;
    if (intimacy < config.bestFriendThreshold)
        return Relationship::friend_;
    return Relationship::bestFriend;
}

// GameState

GameState GameState::initial(const OrderedSet<QString>& enabledModIds, const QString& location,
                             const Player& player, Season season, DayOfWeek dayOfWeek)
{
    // Whatever is not assigned below keeps its member initialiser.
    GameState state;
    state.dayOfWeek = dayOfWeek;
    state.season = season;
    state.currentLocation = location;
    state.player = player;
    state.enabledModIds = enabledModIds;
    // The system clock may tick finer than a microsecond, and a conversion that loses precision
    // has to be asked for; the cast cuts the rest off.
    state.lastPlayed =
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    return state;
}

GameState GameState::fromJson(const Json& object)
{
    GameState state;

    // Older saves stored only the selections left; either way the day starts over with the
    // selections it began with.
    std::optional<std::int64_t> selections =
        json::optionalInt64(object, "location_selections_at_day_start");
    if (!selections)
        selections = json::optionalInt64(object, "location_selections_remaining_today");
    state.locationSelectionsAtDayStart = selections.value_or(initialLocationSelections);
    // Both counters start from the same number: a save with 3 at the start of the day loads with 3
    // left, however many had been used.
    state.locationSelectionsRemainingToday = state.locationSelectionsAtDayStart;

    state.currentDay = json::requireInt64(object, "current_day");
    state.dayOfWeek = json::requireEnum<DayOfWeek>(object, "day_of_week");
    state.currentTime = json::requireEnum<TimeOfDay>(object, "current_time");
    state.season = json::requireEnum<Season>(object, "season");
    state.currentLocation = json::requireString(object, "current_location");
    state.player = Player::fromJson(json::requireObject(object, "player"));

    // The map is keyed by the name in the file, while the character_id inside the object is read
    // separately into the character.
    for (const auto& [id, value] : json::requireObject(object, "characters").items())
        state.characters.insert(QString::fromStdString(id),
                                CharacterState::fromJson(json::toObject(value, id)));

    state.flags = readTextSet(json::require(object, "flags"), "flags");
    // The values are kept as raw JSON, so a variable can be of any type and is written back as it
    // was read.
    for (const auto& [name, value] : json::requireObject(object, "variables").items())
        state.variables.insert(QString::fromStdString(name), value);
    state.completedEvents =
        json::toStringList(json::require(object, "completed_events"), "completed_events");
    state.lastPlayed = json::requireDateTime(object, "last_played");
    // Unlike the selections, the actions left are resumed as saved, so loading does not give used
    // ones back.
    state.actionsRemainingToday =
        json::optionalInt64(object, "actions_remaining_today").value_or(initialActions);
    if (const Json* days = json::find(object, "event_last_executed_day"))
        state.eventLastExecutedDay = readIntMap(*days, "event_last_executed_day");
    if (const Json* ids = json::find(object, "enabled_mod_ids"))
        state.enabledModIds = readTextSet(*ids, "enabled_mod_ids");
    state.currentBgmSource = json::enumOr(object, "current_bgm_source", BgmSource::none);
    state.currentBgm = json::optionalString(object, "current_bgm");
    return state;
}

Json GameState::toJson() const
{
    Json characterObjects = Json::object();
    for (const auto& [id, character] : characters)
        characterObjects[id.toStdString()] = character.toJson();
    Json variableObject = Json::object();
    for (const auto& [name, value] : variables)
        variableObject[name.toStdString()] = value;

    Json object = Json::object();
    object["current_day"] = currentDay;
    object["day_of_week"] = dayOfWeek;
    object["current_time"] = currentTime;
    object["season"] = season;
    object["current_location"] = currentLocation;
    object["player"] = player.toJson();
    object["characters"] = std::move(characterObjects);
    object["flags"] = writeTextSet(flags);
    object["variables"] = std::move(variableObject);
    object["completed_events"] = completedEvents;
    object["last_played"] = formatIsoDateTime(lastPlayed);
    object["actions_remaining_today"] = actionsRemainingToday;
    // The remaining selections are not written beside it, because fromJson sets both counters from
    // this key.
    object["location_selections_at_day_start"] = locationSelectionsAtDayStart;
    object["event_last_executed_day"] = writeIntMap(eventLastExecutedDay);
    object["enabled_mod_ids"] = writeTextSet(enabledModIds);
    object["current_bgm_source"] = currentBgmSource;
    if (currentBgm)
        object["current_bgm"] = *currentBgm;
    return object;
}

// The season, the player and the enabled mods cannot be changed this way and stay those of the
// original.
GameState GameState::copyWith(const Changes& changes) const
{
    GameState copy = *this;
    replaceIfGiven(copy.currentDay, changes.currentDay);
    replaceIfGiven(copy.dayOfWeek, changes.dayOfWeek);
    replaceIfGiven(copy.currentTime, changes.currentTime);
    replaceIfGiven(copy.currentLocation, changes.currentLocation);
    replaceIfGiven(copy.characters, changes.characters);
    replaceIfGiven(copy.flags, changes.flags);
    replaceIfGiven(copy.variables, changes.variables);
    replaceIfGiven(copy.completedEvents, changes.completedEvents);
    replaceIfGiven(copy.lastPlayed, changes.lastPlayed);
    replaceIfGiven(copy.actionsRemainingToday, changes.actionsRemainingToday);
    replaceIfGiven(copy.locationSelectionsRemainingToday, changes.locationSelectionsRemainingToday);
    replaceIfGiven(copy.locationSelectionsAtDayStart, changes.locationSelectionsAtDayStart);
    replaceIfGiven(copy.eventLastExecutedDay, changes.eventLastExecutedDay);
    replaceIfGiven(copy.currentBgmSource, changes.currentBgmSource);
    replaceIfGiven(copy.currentBgm, changes.currentBgm);
    return copy;
}

// Goes by the stored weekday, which is not worked out from currentDay; whoever advances the day
// has to set both.
bool GameState::isSchoolDay(const GameConfig& config) const
{
    return config.isSchoolDay(dayOfWeek);
}

bool GameState::isSchoolTime(const GameConfig& config) const
{
    // The weekday decides first: a time marked as school time does not count on a day off. A
    // weekday or time without an entry gives false.
    if (!isSchoolDay(config))
        return false;
    const std::optional<TimeOfDayConfig> time = config.getTimeOfDayConfig(currentTime);
    return time && time->isSchoolTime;
}

TimeOfDay getNextTimeOfDay(TimeOfDay current, const GameConfig& config)
{
    if (const std::optional<TimeOfDayConfig> time = config.getTimeOfDayConfig(current))
        return time->nextTimeOfDay;
    // There is no sensible time to go on to without an entry, so this throws where isSchoolTime
    // would answer false.
    throw VelmoriaException(QStringLiteral("TimeOfDay config not found: ") + enumText(current));
}

DayOfWeek getNextDayOfWeek(DayOfWeek current)
{
    // The enumeration is declared in weekday order.
    constexpr auto& days = EnumInfo<DayOfWeek>::values;
    // The remainder wraps the last weekday round to the first: with seven values, index 6 gives 7
    // % 7 = 0. The value is used as an index, so the enumerators must count up from 0 without
    // gaps.
    return days[(std::size_t(current) + 1) % days.size()].first;
}

} // namespace velmoria
