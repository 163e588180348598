/*
 * Turns the JSON tables of screen and drawn backgrounds into records, writes records back and
 * answers lookups on them. The table readers share one loop that hands each entry to its record
 * type's fromJson. A screen entry then goes to the grouped or the flat reader, and both fill the
 * same record, so later code never sees which layout was read. No failure is caught here, so one
 * bad entry ends the read of its whole table. Writing uses the grouped layout only, so a flat
 * entry changes layout when it is read and written.
 */
#include "ui_background.h"

namespace velmoria {

namespace {

// QString::fromStdString decodes the bytes as UTF-8, so names outside ASCII survive.
QString keyText(const std::string& key)
{
    return QString::fromStdString(key);
}

// Keys are compared with the season names after lower-casing; other keys are skipped without
// looking at their values, so comments of any kind may stand beside the seasons. A season whose
// value is null counts as missing.
OrderedMap<Season, QString> readSeasonVariants(const Json& object)
{
    // Two keys that differ only in letter case reach insert for the same season, so the map's
    // insert decides which path stays.
    OrderedMap<Season, QString> variants;
    for (const auto& item : object.items()) {
        const auto season = enumFromName<Season>(keyText(item.key()).toLower());
        // Both tests must precede the insert: *season needs a value, and a comment's number or
        // object must not reach json::toString.
        if (!season || item.value().is_null())
            continue;
        variants.insert(*season, json::toString(item.value(), item.key()));
    }
    return variants;
}

// Missing or null gives nullopt, while an object without a usable season gives an empty map. Both
// lead to the base image, and BackgroundSettings::toJson writes neither.
std::optional<OrderedMap<Season, QString>> optionalSeasonVariants(const Json& object,
                                                                  std::string_view key)
{
    if (const Json* variants = json::optionalObject(object, key))
        return readSeasonVariants(*variants);
    return std::nullopt;
}

// An empty object still counts as present: "offset": {} gives a LogoOffset of 0, 0, whereas a
// missing key gives nullopt.
template<typename T>
std::optional<T> optionalRecord(const Json& object, std::string_view key)
{
    if (const Json* value = json::optionalObject(object, key))
        return T::fromJson(*value);
    return std::nullopt;
}

// Any "logo" object makes a logo here, even an empty one, which gets position "center", scale 1
// and no image. The flat reader decides by its three logo keys instead.
UiBackgroundConfig readGroupedLayout(const Json& object)
{
    UiBackgroundConfig config;
    config.nameJa = json::requireString(object, "name_ja");
    config.nameEn = json::requireString(object, "name_en");
    config.background = BackgroundSettings::fromJson(json::requireObject(object, "background"));
    config.logo = optionalRecord<LogoSettings>(object, "logo");
    config.audio = optionalRecord<AudioSettings>(object, "audio");
    return config;
}

// The older layout with every key at the entry's top level.
UiBackgroundConfig readFlatLayout(const Json& object)
{
    // Supplies the defaults declared in the struct, so both layouts agree on them without
    // repeating the values.
    const LogoSettings logoDefaults;
    // The optional keys are read ahead of the required ones, so an entry wrong in both ways fails
    // on the optional key.
    const auto seasonVariants = optionalSeasonVariants(object, "season_backgrounds");
    // Read before deciding whether there is a logo at all, so that a malformed one still fails.
    const auto customPosition = optionalRecord<LogoCustomPosition>(object, "logo_custom_position");
    const auto offset = optionalRecord<LogoOffset>(object, "logo_offset");
    const auto logoImage = json::optionalString(object, "logo_image");
    const auto logoPosition = json::optionalString(object, "logo_position");
    const auto logoScale = json::optionalReal(object, "logo_scale");

    UiBackgroundConfig config;
    config.nameJa = json::requireString(object, "name_ja");
    config.nameEn = json::requireString(object, "name_en");
    config.background.image = json::requireString(object, "background_image");
    config.background.seasonVariants = seasonVariants;
    // Only these three make a logo; a custom position or offset alone does not.
    if (logoImage || logoPosition || logoScale) {
        // A lone "logo_scale" of 0.5, for example, gives a logo at "center" with scale 0.5 and no
        // image.
        LogoSettings logo;
        logo.image = logoImage;
        logo.position = logoPosition.value_or(logoDefaults.position);
        logo.customPosition = customPosition;
        logo.offset = offset;
        logo.scale = logoScale.value_or(logoDefaults.scale);
        config.logo = logo;
    }
    // Without "bgm" the audio part stays unset, whereas an empty "audio" object in the grouped
    // layout gives an AudioSettings that holds no music.
    if (const auto bgm = json::optionalString(object, "bgm"))
        config.audio = AudioSettings{bgm};
    return config;
}

// T needs a static fromJson that takes a JSON object. An exception from an entry leaves before the
// return, so no partly filled table gets out.
template<typename T>
OrderedMap<QString, T> readTable(const Json& table, std::string_view tableKey, bool skipComments)
{
    OrderedMap<QString, T> entries;
    for (const auto& item : json::toObject(table, tableKey).items()) {
        const QString name = keyText(item.key());
        // Tested before the value is converted, so "_note": "text" passes in the fallback table.
        // In the other two tables the same entry fails, because its value is not an object.
        if (skipComments && name.startsWith(QLatin1Char('_')))
            continue;
        entries.insert(name, T::fromJson(json::toObject(item.value(), item.key())));
    }
    return entries;
}

// Hands out a copy, so the caller's record does not depend on the table staying alive or
// unchanged.
template<typename T>
std::optional<T> findEntry(const OrderedMap<QString, T>& entries, const QString& name)
{
    if (const T* entry = entries.find(name))
        return *entry;
    return std::nullopt;
}

} // namespace

LogoOffset LogoOffset::fromJson(const Json& object)
{
    // Each axis falls back on its own: {"x": 20} shifts by 20 and 0.
    LogoOffset offset;
    offset.x = json::realOr(object, "x", 0.0);
    offset.y = json::realOr(object, "y", 0.0);
    return offset;
}

Json LogoOffset::toJson() const
{
    Json object = Json::object();
    object["x"] = x;
    object["y"] = y;
    return object;
}

// A point needs both coordinates, unlike an offset: a missing one fails instead of becoming 0.
LogoCustomPosition LogoCustomPosition::fromJson(const Json& object)
{
    LogoCustomPosition position;
    position.x = json::requireReal(object, "x");
    position.y = json::requireReal(object, "y");
    position.unit = parseUnit(json::optionalString(object, "unit"));
    // Without the key the member keeps its declared center, and an unknown word reaches the same
    // value through value_or, so neither case fails.
    if (const auto alignment = json::optionalString(object, "alignment"))
        position.alignment =
            enumFromName<LogoAlignment>(*alignment).value_or(LogoAlignment::center);
    return position;
}

Json LogoCustomPosition::toJson() const
{
    Json object = Json::object();
    object["x"] = x;
    object["y"] = y;
    // Unit and alignment are written even when the source had neither, so defaults taken on
    // reading become explicit.
    object["unit"] = unit;
    object["alignment"] = alignment;
    return object;
}

// An unknown unit does not fail: a misspelt "pixel" makes x and y count as ratios.
LogoPositionUnit LogoCustomPosition::parseUnit(const std::optional<QString>& text)
{
    if (text && text->toLower() == QLatin1String("pixels"))
        return LogoPositionUnit::pixels;
    return LogoPositionUnit::ratio;
}

LogoSettings LogoSettings::fromJson(const Json& object)
{
    const LogoSettings defaults;
    LogoSettings logo;
    logo.customPosition = optionalRecord<LogoCustomPosition>(object, "custom_position");
    logo.offset = optionalRecord<LogoOffset>(object, "offset");
    logo.image = json::optionalString(object, "image");
    // Any word is accepted, and nothing here ties "custom" to the presence of customPosition.
    logo.position = json::stringOr(object, "position", defaults.position);
    logo.scale = json::realOr(object, "scale", defaults.scale);
    return logo;
}

Json LogoSettings::toJson() const
{
    Json object = Json::object();
    object["position"] = position;
    object["scale"] = scale;
    if (image)
        object["image"] = *image;
    if (customPosition)
        object["custom_position"] = customPosition->toJson();
    if (offset)
        object["offset"] = offset->toJson();
    return object;
}

AudioSettings AudioSettings::fromJson(const Json& object)
{
    return AudioSettings{json::optionalString(object, "bgm")};
}

Json AudioSettings::toJson() const
{
    Json object = Json::object();
    if (bgm)
        object["bgm"] = *bgm;
    return object;
}

BackgroundSettings BackgroundSettings::fromJson(const Json& object)
{
    BackgroundSettings settings;
    // The flat layout keeps the same data under "season_backgrounds".
    settings.seasonVariants = optionalSeasonVariants(object, "season_variants");
    settings.image = json::requireString(object, "image");
    return settings;
}

Json BackgroundSettings::toJson() const
{
    Json object = Json::object();
    object["image"] = image;
    // An empty map is written like a missing one, so it comes back as nullopt.
    if (seasonVariants && !seasonVariants->isEmpty()) {
        Json variants = Json::object();
        for (const auto& [season, path] : *seasonVariants)
            variants[std::string(enumNameView(season))] = path;
        object["season_variants"] = std::move(variants);
    }
    return object;
}

QString BackgroundSettings::getImageForSeason(std::optional<Season> season) const
{
    // The second argument of value is its fallback, so a season without a variant gives the base
    // image just as a missing map does.
    if (season && seasonVariants)
        return seasonVariants->value(*season, image);
    return image;
}

UiBackgroundConfig UiBackgroundConfig::fromJson(const Json& object)
{
    // The choice is made once for the whole entry. When "background" is given, flat keys beside
    // it, such as "background_image" or "bgm", are ignored without a failure.
    return json::has(object, "background") ? readGroupedLayout(object) : readFlatLayout(object);
}

Json UiBackgroundConfig::toJson() const
{
    Json object = Json::object();
    object["name_ja"] = nameJa;
    object["name_en"] = nameEn;
    // This key is always written and is the one fromJson tests, so written entries are read back
    // through the grouped reader.
    object["background"] = background.toJson();
    if (logo)
        object["logo"] = logo->toJson();
    if (audio)
        object["audio"] = audio->toJson();
    return object;
}

QString UiBackgroundConfig::getBackgroundForSeason(std::optional<Season> season) const
{
    return background.getImageForSeason(season);
}

PlaceholderBackground PlaceholderBackground::fromJson(const Json& object)
{
    PlaceholderBackground placeholder;
    // Only the type is required, and it is not checked against the other parts: a "gradient"
    // without colors is read without failing.
    placeholder.type = json::requireString(object, "type");
    placeholder.colors = json::optionalStringList(object, "colors");
    placeholder.color = json::optionalString(object, "color");
    placeholder.direction = json::optionalString(object, "direction");
    return placeholder;
}

Json PlaceholderBackground::toJson() const
{
    Json object = Json::object();
    object["type"] = type;
    if (colors)
        object["colors"] = *colors;
    if (color)
        object["color"] = *color;
    if (direction)
        object["direction"] = *direction;
    return object;
}

OrderedMap<QString, UiBackgroundConfig> BackgroundConfigs::readUiBackgrounds(const Json& table)
{
    return readTable<UiBackgroundConfig>(table, "ui_backgrounds", false);
}

OrderedMap<QString, PlaceholderBackground>
BackgroundConfigs::readPlaceholderBackgrounds(const Json& table)
{
    return readTable<PlaceholderBackground>(table, "placeholder_backgrounds", false);
}

OrderedMap<QString, PlaceholderBackground>
BackgroundConfigs::readFallbackBackgrounds(const Json& table)
{
    return readTable<PlaceholderBackground>(table, "background_fallback", true);
}

std::optional<UiBackgroundConfig> BackgroundConfigs::getUiBackground(const QString& key) const
{
    return findEntry(uiBackgrounds, key);
}

// Looks in its own table only. It does not turn to the fallback table when "default" is missing; a
// caller that wants that calls getFallback.
std::optional<PlaceholderBackground> BackgroundConfigs::getPlaceholder() const
{
    return findEntry(placeholderBackgrounds, QStringLiteral("default"));
}

std::optional<PlaceholderBackground> BackgroundConfigs::getFallback() const
{
    return findEntry(fallbackBackgrounds, QStringLiteral("default"));
}

} // namespace velmoria
