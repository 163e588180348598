#pragma once

#include "models/game_state.h"
#include "models/location.h"
#include "models/ordered_map.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmoria {

// The places of the game, by id in registration order. Filled once at start-up.
class LocationManager {
public:
    // A later location with an id already present replaces the earlier one in its place.
    void registerDefaultLocations(const QList<Location>& locations);

    std::optional<Location> getLocation(const QString& id) const;

    // The locations open at the state's time and weekday. At school time only school locations;
    // otherwise every open location except the gendered rooms that are not the player's own
    // (a player of another gender has neither room).
    QList<Location> getAvailableLocations(const GameState& state, bool isSchoolTime) const;

private:
    OrderedMap<QString, Location> locations_;
};

} // namespace velmoria
