/*
 * Turns a location's JSON object into a Location and back, and answers which days, background
 * image and music apply to it. Reading settles the background first, merging its "default" and
 * "spring" parts into one default image and an optional set of images by time of day, and then
 * takes the remaining keys. Writing picks a background layout from which of those optional parts
 * are set, so that reading it again gives the same images and filters. The lookups at the end rely
 * on the difference between an unset optional and an empty collection.
 */
#include "location.h"

namespace velmoria {

namespace {

// The id as the background errors show it: a text as it stands, "null" when absent.
QString idText(const Json& object)
{
    // The background is checked before the id is, so the id may still be missing or of another
    // type here; an id of 7 is shown as 7 rather than causing a second failure.
    const Json* id = json::find(object, "id");
    if (!id)
        return QStringLiteral("null");
    return id->is_string() ? json::toString(*id, "id") : QString::fromUtf8(json::write(*id));
}

// The per-time images of an image object: text values under the exact name of a time of day.
// Everything else ("default", comments beginning with "_", other keys and values) is skipped.
OrderedMap<TimeOfDay, QString> readTimeOfDayImages(const Json& images)
{
    OrderedMap<TimeOfDay, QString> result;
    for (const auto& item : images.items()) {
        if (item.key().starts_with('_') || !item.value().is_string())
            continue;
        // A name that is no time of day gives no value here and is passed over, so a misspelt time
        // silently loses its image.
        if (const auto time = enumFromName<TimeOfDay>(std::string_view(item.key())))
            result.insert(*time, json::toString(item.value(), item.key()));
    }
    return result;
}

// Stricter than the images: no key is skipped, not even one beginning with "_", and each value
// must be an object, so a null filter fails.
OrderedMap<TimeOfDay, Json> readTimeFilters(const Json& filters)
{
    OrderedMap<TimeOfDay, Json> result;
    for (const auto& item : filters.items()) {
        const TimeOfDay time = enumByName<TimeOfDay>(QString::fromStdString(item.key()));
        result.insert(time, json::toObject(item.value(), item.key()));
    }
    return result;
}

template<typename E>
QList<E> readEnumList(const Json& list, std::string_view key)
{
    QList<E> result;
    std::size_t index = 0;
    // The index only serves the message: a bad second entry is reported as "available_times[1]".
    // Order and duplicates are kept.
    for (const Json& element : json::toArray(list, key))
        result.append(json::toEnum<E>(element, json::elementKey(key, index++)));
    return result;
}

// A null path under a season fails, although a null "season_bgm" as a whole counts as not given.
OrderedMap<Season, QString> readSeasonBgm(const Json& object)
{
    OrderedMap<Season, QString> result;
    for (const auto& item : object.items()) {
        const Season season = enumByName<Season>(QString::fromStdString(item.key()));
        result.insert(season, json::toString(item.value(), item.key()));
    }
    return result;
}

// The language key, else the shared key, else "".
QString textOr(const Json& object, std::string_view key, std::string_view sharedKey)
{
    // A present "" under the language key wins over the shared one. With "name": "Park" and
    // "name_en": "Garden", the Japanese name is "Park" and the English one "Garden".
    if (auto text = json::optionalString(object, key))
        return *text;
    return json::stringOr(object, sharedKey, {});
}

// Adds to what the object already holds, so the "default" image set before the call stays beside
// the entries by time.
template<typename E, typename V>
void writeByName(Json& object, const OrderedMap<E, V>& map)
{
    for (const auto& [key, value] : map)
        object[std::string(enumNameView(key))] = value;
}

template<typename E>
Json enumList(const QList<E>& values)
{
    Json list = Json::array();
    for (const E value : values)
        list.push_back(value);
    return list;
}

} // namespace

Location Location::fromJson(const Json& object)
{
    const Json* background = json::find(object, "background_image");
    if (!background || !background->is_object())
        throw FormatException(
            QStringLiteral("Invalid background_image format in location: %1. "
                           "Expected object with \"default\" or \"spring\" field.")
                .arg(idText(object)));

    std::optional<QString> defaultImage;
    OrderedMap<TimeOfDay, QString> timeOfDayImages;
    if (const Json* defaultPart = json::find(*background, "default")) {
        // A plain text gives the default image and no images by time. A value that is neither text
        // nor object is ignored, leaving "spring" to supply the image.
        if (defaultPart->is_string()) {
            defaultImage = json::toString(*defaultPart, "default");
        } else if (defaultPart->is_object()) {
            // The inner default may be missing at this point, because "spring" can still provide
            // it.
            defaultImage = json::optionalString(*defaultPart, "default");
            timeOfDayImages = readTimeOfDayImages(*defaultPart);
        }
    }
    // Spring overrides the default part; no other season is read.
    if (const Json* spring = json::optionalObject(*background, "spring")) {
        if (auto springDefault = json::optionalString(*spring, "default"))
            defaultImage = springDefault;
        const auto springImages = readTimeOfDayImages(*spring);
        // The spring images replace the whole map and are not merged. If the default part covers
        // two times and spring only one of them, the other time falls back to the default image. A
        // spring part without such images leaves the map alone.
        if (!springImages.isEmpty())
            timeOfDayImages = springImages;
    }
    // Images by time alone are not enough, since getBackgroundImage needs a fallback for times
    // without an entry.
    if (!defaultImage)
        throw FormatException(
            QStringLiteral("Missing background image in location: %1. Specify \"default\" (string "
                           "or object with default field) or \"spring.default\".")
                .arg(idText(object)));

    Location location;
    location.backgroundImage = *defaultImage;
    // An empty map stays unset, which lets toJson write the background as a plain text.
    if (!timeOfDayImages.isEmpty())
        location.timeOfDayBackgrounds = timeOfDayImages;
    if (const Json* filters = json::optionalObject(*background, "time_filter"))
        location.timeFilters = readTimeFilters(*filters);
    location.id = json::requireString(object, "id");
    location.nameJa = textOr(object, "name_ja", "name");
    location.nameEn = textOr(object, "name_en", "name");
    location.descriptionJa = textOr(object, "description_ja", "description");
    location.descriptionEn = textOr(object, "description_en", "description");
    location.availableTimes =
        readEnumList<TimeOfDay>(json::require(object, "available_times"), "available_times");
    // Unset means every day, while a present [] is stored as an empty list and means no day at
    // all.
    if (const Json* days = json::find(object, "available_days"))
        location.availableDays = readEnumList<DayOfWeek>(*days, "available_days");
    location.bgm = json::optionalString(object, "bgm");
    if (const Json* seasonBgm = json::optionalObject(object, "season_bgm"))
        location.seasonBgm = readSeasonBgm(*seasonBgm);
    location.isCustom = json::boolOr(object, "is_custom", false);
    location.type = json::enumOr(object, "type", LocationType::outdoor);
    location.parentLocationId = json::optionalString(object, "parent_location_id");
    return location;
}

// Optional members that are unset get no key. The texts go out under their language keys, so a
// shared "name" that was read comes back as "name_ja" and "name_en".
Json Location::toJson() const
{
    Json images = Json::object();
    images["default"] = backgroundImage;
    if (timeOfDayBackgrounds)
        writeByName(images, *timeOfDayBackgrounds);

    // Filters can only be written beside a "spring" object, so a location with filters keeps its
    // images there; without filters the plainest form that reads back the same is written.
    Json background = Json::object();
    // Tests whether filters are set, not whether there are any: an empty "time_filter" object also
    // leads to the "spring" layout and is written back empty.
    if (timeFilters) {
        background["spring"] = std::move(images);
        Json filters = Json::object();
        writeByName(filters, *timeFilters);
        background["time_filter"] = std::move(filters);
    } else if (timeOfDayBackgrounds) {
        background["default"] = std::move(images);
    } else {
        background["default"] = backgroundImage;
    }

    Json object = Json::object();
    object["id"] = id;
    object["name_ja"] = nameJa;
    object["name_en"] = nameEn;
    object["description_ja"] = descriptionJa;
    object["description_en"] = descriptionEn;
    object["background_image"] = std::move(background);
    object["available_times"] = enumList(availableTimes);
    if (availableDays)
        object["available_days"] = enumList(*availableDays);
    if (bgm)
        object["bgm"] = *bgm;
    if (seasonBgm) {
        Json seasons = Json::object();
        writeByName(seasons, *seasonBgm);
        object["season_bgm"] = std::move(seasons);
    }
    object["is_custom"] = isCustom;
    object["type"] = type;
    if (parentLocationId)
        object["parent_location_id"] = *parentLocationId;
    return object;
}

bool Location::isAvailableOnDay(DayOfWeek day) const
{
    return !availableDays || availableDays->contains(day);
}

// A time without its own image gets the default one, as does every time when no map is set.
QString Location::getBackgroundImage(TimeOfDay timeOfDay) const
{
    return timeOfDayBackgrounds ? timeOfDayBackgrounds->value(timeOfDay, backgroundImage)
                                : backgroundImage;
}

std::optional<QString> Location::getBgm(Season season) const
{
    // A season's own path comes first, then the general one; the result is empty when neither is
    // set.
    if (seasonBgm)
        if (const QString* path = seasonBgm->find(season))
            return *path;
    return bgm;
}

} // namespace velmoria
