/*
 * Turns the JSON assets into typed configuration. Loading the game configuration's record throws
 * when it fails, while the other loads give way to built-in or empty values. Reading and
 * interpreting are kept apart: readOptionalAsset fetches an object or nothing, and the free
 * helpers take that optional object and pick a section or its fallback. The single loaders each
 * ask for their asset again when called, whereas loadSystemData hands one object to several
 * helpers. No result is kept in the loader between calls.
 */
#include "system_loader.h"

#include "models/errors.h"

namespace velmoria {

namespace {

const QString gameConfigAsset = QStringLiteral("assets/configs/game_config.json");
const QString uiConfigAsset = QStringLiteral("assets/configs/ui_config.json");
const QString locationsAsset = QStringLiteral("assets/configs/locations.json");
const QString playerConfigAsset = QStringLiteral("assets/configs/player_config.json");
const QString staffRollAsset = QStringLiteral("assets/configs/staff_roll.json");

// The char pointers are decoded as UTF-8, so the literals passed in must be UTF-8 for the Japanese
// texts to survive.
Location builtInLocation(const char* id, const char* nameJa, const char* nameEn,
                         const char* descriptionJa, const char* descriptionEn,
                         QList<TimeOfDay> times, LocationType type,
                         std::optional<QString> parent = std::nullopt)
{
    Location location;
    location.id = QString::fromUtf8(id);
    location.nameJa = QString::fromUtf8(nameJa);
    location.nameEn = QString::fromUtf8(nameEn);
    location.descriptionJa = QString::fromUtf8(descriptionJa);
    location.descriptionEn = QString::fromUtf8(descriptionEn);
    // The image path is derived from the id: "park" gives assets/backgrounds/park.png, so renaming
    // an id also changes the picture it points to.
    location.backgroundImage = QStringLiteral("assets/backgrounds/%1.png").arg(location.id);
    location.availableTimes = std::move(times);
    location.type = type;
    location.parentLocationId = std::move(parent);
    return location;
}

// The sections of the UI configuration's object, each falling back on its own when the file is
// missing or broken or the section cannot be read.
OrderedMap<QString, UiBackgroundConfig> uiBackgroundsIn(const std::optional<Json>& file)
{
    // A missing file and an absent section both leave the table null and reach the empty map
    // below, as does anything the reader throws. A throw here costs this section only, not the
    // others taken from the same object.
    try {
        if (const Json* table = file ? json::optionalObject(*file, "ui_backgrounds") : nullptr)
            return BackgroundConfigs::readUiBackgrounds(*table);
    } catch (const std::exception&) {
    }
    return {};
}

OrderedMap<QString, PlaceholderBackground> placeholderBackgroundsIn(const std::optional<Json>& file)
{
    try {
        if (const Json* table =
                file ? json::optionalObject(*file, "placeholder_backgrounds") : nullptr)
            return BackgroundConfigs::readPlaceholderBackgrounds(*table);
    } catch (const std::exception&) {
    }
    return {};
}

// Nullopt stands for no file, no section and an unreadable section alike; the caller cannot tell
// them apart.
std::optional<UiSounds> uiSoundsIn(const std::optional<Json>& file)
{
    try {
        if (const Json* section = file ? json::optionalObject(*file, "ui_sounds") : nullptr)
            return UiSounds::fromJson(*section);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Expects the object of game_config.json, unlike the helpers around it, which take the one of
// ui_config.json.
OrderedMap<QString, PlaceholderBackground> fallbackBackgroundsIn(const std::optional<Json>& file)
{
    if (file) {
        try {
            if (const Json* table = json::optionalObject(*file, "background_fallback"))
                return BackgroundConfigs::readFallbackBackgrounds(*table);
        } catch (const std::exception&) {
        }
    }
    return {};
}

// Passes on the root object rather than one section. After a throw the result is a default-made
// UiConfig, never a partly filled one.
UiConfig uiConfigIn(const std::optional<Json>& file)
{
    try {
        if (file)
            return UiConfig::fromJson(*file);
    } catch (const std::exception&) {
    }
    return UiConfig{};
}

// The file's locations, or the built-in ones when it is missing or any location is broken.
QList<Location> locationsIn(const std::optional<Json>& file)
{
    if (file) {
        try {
            // The list lives inside the try, so a broken element also discards the locations read
            // before it: if the third of four fails, the caller gets the five built-in ones, not
            // the first two. File and built-in locations are never mixed. A list without elements
            // is returned empty and does not bring in the built-in ones.
            QList<Location> locations;
            const Json& list = json::requireArray(*file, "locations");
            std::size_t index = 0;
            for (const Json& element : list)
                locations.append(Location::fromJson(
                    json::toObject(element, json::elementKey("locations", index++))));
            return locations;
        } catch (const std::exception&) {
        }
    }
    return SystemLoader::builtInLocations();
}

// The id of every entry of the file's list, whatever else an entry holds; none when the list
// or an id cannot be read.
QStringList listedLocationIdsIn(const std::optional<Json>& file)
{
    QStringList ids;
    if (!file)
        return ids;
    // Only the id is read here, so an entry that makes locationsIn fall back can still be listed.
    try {
        for (const Json& location : json::requireArray(*file, "locations"))
            ids.append(json::requireString(location, "id"));
    } catch (const std::exception&) {
        // Drops the ids gathered before the failing entry, so that the result is the full list or
        // nothing.
        ids.clear();
    }
    return ids;
}

} // namespace

// The ids tie these entries together and to builtInPlayerConfig: both rooms name "home" as their
// parent, and the player's initial locations name the two rooms. Change an id in all of these
// places at once.
QList<Location> SystemLoader::builtInLocations()
{
    const std::vector<TimeOfDay> times = enumValues<TimeOfDay>();
    const QList<TimeOfDay> allTimes(times.begin(), times.end());
    const char* roomJa = "自分の部屋。ゆっくり休める。";
    const char* roomEn = "Your own room. A place to relax.";
    return {
        builtInLocation("home", "自宅", "Home", "自宅のリビング。家族と過ごす場所。",
                        "Your home's living room. A place to spend time with family.", allTimes,
                        LocationType::home),
        builtInLocation("my_room_male", "自室", "My Room", roomJa, roomEn, allTimes,
                        LocationType::home, QStringLiteral("home")),
        builtInLocation("my_room_female", "自室", "My Room", roomJa, roomEn, allTimes,
                        LocationType::home, QStringLiteral("home")),
        builtInLocation("school", "学校", "School", "通っている学校。クラスメイトとよく会う。",
                        "The school you attend. You often meet classmates here.",
                        {TimeOfDay::morning, TimeOfDay::afternoon}, LocationType::school),
        builtInLocation(
            "park", "公園", "Park", "広々とした公園。散歩やジョギングに最適。",
            "A spacious park. Perfect for walking or jogging.",
            {TimeOfDay::earlyMorning, TimeOfDay::morning, TimeOfDay::afternoon, TimeOfDay::evening},
            LocationType::outdoor),
    };
}

PlayerConfig SystemLoader::builtInPlayerConfig()
{
    PlayerConfig config;
    config.defaultAge = 17;
    config.gradeJa = QStringLiteral("高校2年生");
    config.gradeEn = QStringLiteral("High School 2nd Year");
    // These are ids from builtInLocations. The two files fall back separately, so this
    // configuration can also end up beside locations read from locations.json.
    config.initialLocations = {{Gender::male, QStringLiteral("my_room_male")},
                               {Gender::female, QStringLiteral("my_room_female")}};
    DefaultNames male;
    male.familyNameJa = QStringLiteral("山田");
    male.givenNameJa = QStringLiteral("太郎");
    male.nicknameJa = QStringLiteral("たろう");
    male.familyNameEn = QStringLiteral("Yamada");
    male.givenNameEn = QStringLiteral("Taro");
    male.nicknameEn = QStringLiteral("Taro");
    // Copying the male names carries over the family name in both languages; the given name and
    // nickname are then replaced.
    DefaultNames female = male;
    female.givenNameJa = QStringLiteral("花子");
    female.nicknameJa = QStringLiteral("はなこ");
    female.givenNameEn = QStringLiteral("Hanako");
    female.nicknameEn = QStringLiteral("Hanako");
    config.defaultNames = {{Gender::male, male}, {Gender::female, female}};
    return config;
}

StaffRollConfig SystemLoader::builtInStaffRoll()
{
    StaffRollConfig config;
    config.gameTitleJa = QStringLiteral("ヴェルモリア");
    config.gameTitleEn = QStringLiteral("Velmoria");
    config.thankYouTitleJa = QStringLiteral("ありがとうございました");
    config.thankYouTitleEn = QStringLiteral("Thank you");
    config.thankYouMessageJa = QStringLiteral("Thank you for playing!");
    config.thankYouMessageEn = QStringLiteral("Thank you for playing!");
    return config;
}

void SystemLoader::validateGameConfig(const GameConfig& config)
{
    // Gathers all missing times before throwing, so that one message names them all. This pass
    // must stay ahead of the walk below, which dereferences the configuration of each time without
    // a test.
    QList<TimeOfDay> missing;
    for (const TimeOfDay time : enumValues<TimeOfDay>()) {
        if (!config.getTimeOfDayConfig(time))
            missing.append(time);
    }
    if (!missing.isEmpty()) {
        QStringList names;
        for (const TimeOfDay time : missing)
            names.append(enumText(time));
        throw VelmoriaException(
            QStringLiteral("Not all time of day configs are defined. Missing: {%1}")
                .arg(names.join(QStringLiteral(", "))));
    }
    // The walk follows the entry the game itself uses for each time: the first one listed.
    for (const TimeOfDay start : enumValues<TimeOfDay>()) {
        // Follows the next links until a time comes up twice. Each step adds a time not yet
        // visited, so the walk ends even when the links never lead back to the start.
        QList<TimeOfDay> visited;
        TimeOfDay current = start;
        while (!visited.contains(current)) {
            visited.append(current);
            current = config.getTimeOfDayConfig(current)->nextTimeOfDay;
        }
        // Both tests are needed. Links A to B, B to C and C to B stop at B, which differs from the
        // start A. Links A to B and B to A do return to the start, but after 2 times instead of 8.
        // The 8 is written out, so it has to change together with the number of TimeOfDay values.
        if (current != start || visited.size() != 8)
            throw VelmoriaException(
                QStringLiteral("Time of day cycle is invalid: %1").arg(enumText(start)));
    }
}

QCoro::Task<GameConfig> SystemLoader::loadGameConfig() const
{
    std::pair<GameConfig, Json> read = co_await readGameConfig();
    co_return std::move(read.first);
}

QCoro::Task<std::pair<GameConfig, Json>> SystemLoader::readGameConfig() const
{
    // The read, the conversion and the validation share one try, so a failure in any of them
    // reaches the caller as the same GameConfigException. Validating before the return means that
    // no caller receives an unchecked record.
    try {
        Json object = co_await files_.readJsonFileFromAssets(gameConfigAsset);
        GameConfig config = GameConfig::fromJson(object);
        validateGameConfig(config);
        // The object is moved only now, after the record has been built from it.
        co_return std::pair(std::move(config), std::move(object));
    } catch (const std::exception& error) {
        // The cause goes into the exception twice: at the end of the full message and on its own.
        const QString cause = errorText(error);
        throw GameConfigException(
            QStringLiteral(
                "Failed to load game_config.json. This file is required to run the game: ") +
                cause,
            cause);
    }
}

QCoro::Task<std::optional<Json>> SystemLoader::readOptionalAsset(QString assetPath) const
{
    try {
        // Awaiting inside the try matters: an exception from the read surfaces at this co_await
        // and becomes nullopt here.
        co_return co_await files_.readJsonFileFromAssets(assetPath);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<QList<Location>> SystemLoader::loadDefaultLocations() const
{
    co_return locationsIn(co_await readOptionalAsset(locationsAsset));
}

QCoro::Task<PlayerConfig> SystemLoader::loadPlayerConfig() const
{
    // Two failures lead to the built-in configuration: no readable object, and an object that
    // PlayerConfig::fromJson rejects. The empty handler lets control run on to the last line.
    if (const auto file = co_await readOptionalAsset(playerConfigAsset)) {
        try {
            co_return PlayerConfig::fromJson(*file);
        } catch (const std::exception&) {
        }
    }
    co_return builtInPlayerConfig();
}

QCoro::Task<OrderedMap<QString, UiBackgroundConfig>> SystemLoader::loadUiBackgrounds() const
{
    const std::optional<Json> file = co_await readOptionalAsset(uiConfigAsset);
    co_return uiBackgroundsIn(file);
}

QCoro::Task<OrderedMap<QString, PlaceholderBackground>>
SystemLoader::loadPlaceholderBackgrounds() const
{
    const std::optional<Json> file = co_await readOptionalAsset(uiConfigAsset);
    co_return placeholderBackgroundsIn(file);
}

QCoro::Task<OrderedMap<QString, PlaceholderBackground>>
SystemLoader::loadFallbackBackgrounds() const
{
    // Goes through the optional read, not readGameConfig, so a missing or broken game_config.json
    // gives an empty map here instead of an exception, and the times of day are not checked.
    const std::optional<Json> file = co_await readOptionalAsset(gameConfigAsset);
    co_return fallbackBackgroundsIn(file);
}

QCoro::Task<std::optional<UiSounds>> SystemLoader::loadUiSounds() const
{
    const std::optional<Json> file = co_await readOptionalAsset(uiConfigAsset);
    co_return uiSoundsIn(file);
}

QCoro::Task<StaffRollConfig> SystemLoader::loadStaffRoll() const
{
    // Falls back in the same two steps as loadPlayerConfig.
    if (const auto file = co_await readOptionalAsset(staffRollAsset)) {
        try {
            co_return StaffRollConfig::fromJson(*file);
        } catch (const std::exception&) {
        }
    }
    co_return builtInStaffRoll();
}

QCoro::Task<SystemData> SystemLoader::loadSystemData() const
{
    // The required file comes first, so its failure ends the load before any optional asset is
    // read.
    SystemData data;
    // One read of the game configuration for the record and its fallback backgrounds.
    std::pair<GameConfig, Json> game = co_await readGameConfig();
    data.gameConfig = std::move(game.first);
    // One read of the locations for the records and the ids the MOD validator knows.
    const std::optional<Json> locations = co_await readOptionalAsset(locationsAsset);
    // The two results can differ on purpose: if one of six entries has an id but is otherwise
    // broken, the locations are the five built-in ones while the listed ids are still the file's
    // six.
    data.locations = locationsIn(locations);
    data.listedLocationIds = listedLocationIdsIn(locations);
    data.playerConfig = co_await loadPlayerConfig();
    // One read of the UI configuration for all of its sections.
    const std::optional<Json> ui = co_await readOptionalAsset(uiConfigAsset);
    data.backgroundConfigs.uiBackgrounds = uiBackgroundsIn(ui);
    data.backgroundConfigs.placeholderBackgrounds = placeholderBackgroundsIn(ui);
    // Moving game.first out earlier left game.second untouched, so the raw object is still there
    // to read this section from.
    data.backgroundConfigs.fallbackBackgrounds = fallbackBackgroundsIn(game.second);
    data.uiSounds = uiSoundsIn(ui);
    data.uiConfig = uiConfigIn(ui);
    data.staffRollConfig = co_await loadStaffRoll();
    co_return data;
}

} // namespace velmoria
