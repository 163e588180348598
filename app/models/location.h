#pragma once

#include "models/enums.h"
#include "models/json_reader.h"
#include "models/ordered_map.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmoria {

// A place the protagonist can go to, from locations.json. Its maps keep the order of the file.
struct Location {
    QString id;
    QString nameJa;
    QString nameEn;
    QString descriptionJa;
    QString descriptionEn;
    // The default background image path.
    QString backgroundImage;
    // Images for particular times of day; never present and empty.
    std::optional<OrderedMap<TimeOfDay, QString>> timeOfDayBackgrounds;
    // Filter objects as read; drawing code reads the current one with TimeFilterConfig::fromJson.
    std::optional<OrderedMap<TimeOfDay, Json>> timeFilters;
    QList<TimeOfDay> availableTimes;
    // Absent: open every day.
    std::optional<QList<DayOfWeek>> availableDays;
    std::optional<QString> bgm;
    // Takes precedence over bgm for the seasons it names.
    std::optional<OrderedMap<Season, QString>> seasonBgm;
    bool isCustom = false;
    LocationType type = LocationType::outdoor;
    std::optional<QString> parentLocationId;

    // The background object takes a plain "default" image, a "default" object with per-time
    // images, and a "spring" object that overrides both (no other season is read). Fails with
    // a FormatException when the background object is missing or no default image results, and
    // on any other malformed value.
    static Location fromJson(const Json& object);
    // The background object in the shape that reads back to this location.
    Json toJson() const;

    // An empty list of days means never.
    bool isAvailableOnDay(DayOfWeek day) const;
    QString getBackgroundImage(TimeOfDay timeOfDay) const;
    std::optional<QString> getBgm(Season season) const;
};

} // namespace velmoria
