/*
 * Keeps the places by id and picks the ones open for a game state, first by time and weekday, then
 * by a rule that depends on school time. Lookups and lists hand out copies, so callers cannot
 * change the registry through them.
 */
#include "location_manager.h"

namespace velmoria {

namespace {

bool isOtherPlayersRoom(const QString& id, Gender playerGender)
{
    if (id == u"my_room_male")
        return playerGender != Gender::male;
    if (id == u"my_room_female")
        return playerGender != Gender::female;
    return false;
}

} // namespace

void LocationManager::registerDefaultLocations(const QList<Location>& locations)
{
    for (const Location& location : locations)
        locations_.insert(location.id, location);
}

std::optional<Location> LocationManager::getLocation(const QString& id) const
{
    if (const Location* location = locations_.find(id))
        return *location;
    return std::nullopt;
}

QList<Location> LocationManager::getAvailableLocations(const GameState& state,
                                                       bool isSchoolTime) const
{
    QList<Location> open;
    for (const auto& [id, location] : locations_) {
        if (!location.availableTimes.contains(state.currentTime) ||
            !location.isAvailableOnDay(state.dayOfWeek))
            continue;
        // One rule or the other applies, never both. Outside school time a male player keeps
        // my_room_male and loses my_room_female, while school locations stay if their times allow
        // it.
        if (isSchoolTime ? location.type != LocationType::school
                         : isOtherPlayersRoom(id, state.player.gender))
            continue;
        open.append(location);
    }
    return open;
}

} // namespace velmoria
