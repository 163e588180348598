/*
 * Converts the game's rules between JSON and value records, and answers lookups over the result.
 * Reading goes top down: GameConfig::fromJson hands each nested object or list element to that
 * record's own fromJson, and nothing here catches a failure, so the caller gets a complete
 * configuration or none. Fallbacks are taken from default-constructed records, which keeps the
 * member initialisers as their single source. The weekday queries all go through
 * getDayOfWeekConfig, so they agree on which entry counts, and each settles its own answer for a
 * weekday without one.
 */
#include "game_config.h"

#include "models/content_language.h"

#include <limits>

namespace velmoria {

namespace {

// Used both for a colour text that cannot be read and for a weekday without an entry, so a caller
// cannot tell either case from a configured black.
const QColor opaqueBlack = QColor::fromRgba(0xFF000000);

// The fallback applies only when no value is found; a stored 0 is a value and is kept.
std::int64_t int64Or(const Json& object, std::string_view key, std::int64_t fallback)
{
    return json::optionalInt64(object, key).value_or(fallback);
}

// Absent or null gives the section's defaults; anything present must be an object.
template<typename Section>
Section sectionOr(const Json& object, std::string_view key, const Section& fallback)
{
    // The fallback is not passed down to a section that is present. A partial object is completed
    // from the record's own defaults, not from the caller's values: a default_window_size without
    // "width" fails instead of keeping 1280.
    if (const Json* section = json::optionalObject(object, key))
        return Section::fromJson(*section);
    return fallback;
}

// Keeps file order and duplicates. The first element that cannot be read ends the whole read,
// unlike the scenes of an event script, which are dropped one by one.
template<typename Entry>
QList<Entry> readEntries(const Json& list, std::string_view key)
{
    QList<Entry> entries;
    std::size_t index = 0;
    for (const Json& element : list) {
        // The name is built from the list's key and the position, counted from 0, so that toObject
        // is told which element it is looking at.
        const std::string elementKey = json::elementKey(key, index++);
        entries.append(Entry::fromJson(json::toObject(element, elementKey)));
    }
    return entries;
}

template<typename Entry>
Json writeEntries(const QList<Entry>& entries)
{
    // Starting from an explicit array makes an empty list come out as [], where a
    // default-constructed Json would be null.
    Json list = Json::array();
    for (const Entry& entry : entries)
        list.push_back(entry.toJson());
    return list;
}

// Gives 0 to 15, or -1 for anything else. Only the ASCII digits and letters count, in either case:
// "c" and "C" are both 12, while a full-width digit is refused.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The first character is dropped whatever it is (normally "#"), "FF" is put in front of the rest
// and the whole is read as one hexadecimal number whose low 32 bits are alpha, red, green and
// blue. Six digits thus give an opaque colour and eight keep their own alpha; shorter strings
// follow the same bits. Any text that does not read this way is opaque black.
QColor readCalendarColor(const QString& text)
{
    // Dropping the first character needs one to drop, so an empty text has to be answered before
    // the loop.
    if (text.isEmpty())
        return opaqueBlack;
    constexpr std::int64_t maxValue = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0xFF;
    for (const QChar c : QStringView(text).sliced(1)) {
        const int digit = hexDigitValue(c);
        // Checked before the multiplication because signed overflow is undefined behaviour. With
        // the leading FF in place, thirteen digits still fit into 63 bits; a fourteenth makes the
        // text unreadable.
        if (digit < 0 || value > (maxValue - digit) / 16)
            return opaqueBlack;
        value = value * 16 + digit;
    }
    // The mask keeps the last eight hexadecimal digits. "#336699" has become 0xFF336699 and stays
    // whole, so the added FF is its alpha; "#80336699" has become 0xFF80336699, loses the added FF
    // and keeps 80 as its alpha.
    return QColor::fromRgba(QRgb(value & 0xFFFFFFFF));
}

// The mask removes the alpha bits, which would otherwise print as two more digits, and the zero
// padding keeps six digits for dark colours: pure blue is "#0000FF", not "#FF". A half-transparent
// "#80336699" is therefore written as "#336699" and is opaque when read again.
QString calendarColorText(const QColor& color)
{
    return QStringLiteral("#%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Every key except force_location_on_advance is required, so one incomplete entry fails the whole
// configuration. There are no defaults to fall back on here, unlike in the status, relationship
// and event sections.
TimeOfDayConfig TimeOfDayConfig::fromJson(const Json& object)
{
    TimeOfDayConfig config;
    config.timeOfDay = json::requireEnum<TimeOfDay>(object, "time_of_day");
    config.nameJa = json::requireString(object, "name_ja");
    config.nameEn = json::requireString(object, "name_en");
    config.descriptionJa = json::requireString(object, "description_ja");
    config.descriptionEn = json::requireString(object, "description_en");
    config.startHour = json::requireInt64(object, "start_hour");
    config.endHour = json::requireInt64(object, "end_hour");
    config.isAutoProgress = json::requireBool(object, "is_auto_progress");
    // Only checked to be a value of the enumeration. Whether the list also has an entry for it
    // matters later, when getNextTimeOfDay is asked to go on from there.
    config.nextTimeOfDay = json::requireEnum<TimeOfDay>(object, "next_time_of_day");
    config.showCalendar = json::requireBool(object, "show_calendar");
    config.isSchoolTime = json::requireBool(object, "is_school_time");
    config.forceLocationOnAdvance = json::optionalString(object, "force_location_on_advance");
    config.consumeAction = json::requireBool(object, "consume_action");
    return config;
}

Json TimeOfDayConfig::toJson() const
{
    Json object = Json::object();
    object["time_of_day"] = timeOfDay;
    object["name_ja"] = nameJa;
    object["name_en"] = nameEn;
    object["description_ja"] = descriptionJa;
    object["description_en"] = descriptionEn;
    object["start_hour"] = startHour;
    object["end_hour"] = endHour;
    object["is_auto_progress"] = isAutoProgress;
    object["next_time_of_day"] = nextTimeOfDay;
    object["show_calendar"] = showCalendar;
    object["is_school_time"] = isSchoolTime;
    // Left out when unset, not written as null; an absent key reads back as unset.
    if (forceLocationOnAdvance)
        object["force_location_on_advance"] = *forceLocationOnAdvance;
    object["consume_action"] = consumeAction;
    return object;
}

DayOfWeekConfig DayOfWeekConfig::fromJson(const Json& object)
{
    DayOfWeekConfig config;
    config.dayOfWeek = json::requireEnum<DayOfWeek>(object, "day_of_week");
    config.nameJa = json::requireString(object, "name_ja");
    config.nameEn = json::requireString(object, "name_en");
    config.shortNameJa = json::requireString(object, "short_name_ja");
    config.shortNameEn = json::requireString(object, "short_name_en");
    config.order = json::requireInt64(object, "order");
    config.isSchoolDay = json::requireBool(object, "is_school_day");
    // The key must be present and hold a text, but what the text says cannot fail the read, since
    // readCalendarColor answers an unreadable one with black.
    config.calendarColor = readCalendarColor(json::requireString(object, "calendar_color"));
    return config;
}

Json DayOfWeekConfig::toJson() const
{
    Json object = Json::object();
    object["day_of_week"] = dayOfWeek;
    object["name_ja"] = nameJa;
    object["name_en"] = nameEn;
    object["short_name_ja"] = shortNameJa;
    object["short_name_en"] = shortNameEn;
    object["order"] = order;
    object["is_school_day"] = isSchoolDay;
    object["calendar_color"] = calendarColorText(calendarColor);
    return object;
}

StatusConfig StatusConfig::fromJson(const Json& object)
{
    // Supplies the fallback for each key separately, so a section may name only what it changes:
    // {"default_max": 50} gives a range of -100 to 50.
    const StatusConfig defaults;
    StatusConfig config;
    config.defaultMin = int64Or(object, "default_min", defaults.defaultMin);
    config.defaultMax = int64Or(object, "default_max", defaults.defaultMax);
    config.defaultAffection = int64Or(object, "default_affection", defaults.defaultAffection);
    config.defaultIntimacy = int64Or(object, "default_intimacy", defaults.defaultIntimacy);
    config.defaultTrust = int64Or(object, "default_trust", defaults.defaultTrust);
    config.standardStats = json::stringListOr(object, "standard_stats", defaults.standardStats);
    return config;
}

// Values equal to the defaults are written too. A configuration that has been saved once therefore
// no longer follows a later change of the member initialisers.
Json StatusConfig::toJson() const
{
    Json object = Json::object();
    object["default_min"] = defaultMin;
    object["default_max"] = defaultMax;
    object["default_affection"] = defaultAffection;
    object["default_intimacy"] = defaultIntimacy;
    object["default_trust"] = defaultTrust;
    object["standard_stats"] = standardStats;
    return object;
}

RelationshipConfig RelationshipConfig::fromJson(const Json& object)
{
    // Changing one threshold leaves the others alone: with only friend_threshold set to 50,
    // acquaintance, friend and best friend start at 0, 50 and 70.
    // CharacterState::calculateRelationship tests them in that order, so raising one may call for
    // raising the next.
    const RelationshipConfig defaults;
    RelationshipConfig config;
    config.dislikeThreshold = int64Or(object, "dislike_threshold", defaults.dislikeThreshold);
    config.acquaintanceThreshold =
        int64Or(object, "acquaintance_threshold", defaults.acquaintanceThreshold);
    config.friendThreshold = int64Or(object, "friend_threshold", defaults.friendThreshold);
    config.bestFriendThreshold =
        int64Or(object, "best_friend_threshold", defaults.bestFriendThreshold);
    return config;
}

Json RelationshipConfig::toJson() const
{
    Json object = Json::object();
    object["dislike_threshold"] = dislikeThreshold;
    object["acquaintance_threshold"] = acquaintanceThreshold;
    object["friend_threshold"] = friendThreshold;
    object["best_friend_threshold"] = bestFriendThreshold;
    return object;
}

EventConfig EventConfig::fromJson(const Json& object)
{
    const EventConfig defaults;
    EventConfig config;
    config.defaultPriority = int64Or(object, "default_priority", defaults.defaultPriority);
    config.highPriority = int64Or(object, "high_priority", defaults.highPriority);
    config.lowPriority = int64Or(object, "low_priority", defaults.lowPriority);
    // Has no fallback and stays empty when the file gives none, which keeps a missing limit apart
    // from a limit of 0. toJson preserves the difference by leaving the key out.
    config.defaultChoiceTimeLimit = json::optionalInt64(object, "default_choice_time_limit");
    config.enableBattingEvents =
        json::boolOr(object, "enable_batting_events", defaults.enableBattingEvents);
    return config;
}

Json EventConfig::toJson() const
{
    Json object = Json::object();
    object["default_priority"] = defaultPriority;
    object["high_priority"] = highPriority;
    object["low_priority"] = lowPriority;
    if (defaultChoiceTimeLimit)
        object["default_choice_time_limit"] = *defaultChoiceTimeLimit;
    object["enable_batting_events"] = enableBattingEvents;
    return object;
}

ResolutionConfig ResolutionConfig::fromJson(const Json& object)
{
    ResolutionConfig config;
    config.width = json::requireReal(object, "width");
    config.height = json::requireReal(object, "height");
    // The record still holds its own initialiser at this point, so it serves as the fallback
    // itself. Width and height have none and must be given.
    config.resizable = json::boolOr(object, "resizable", config.resizable);
    return config;
}

Json ResolutionConfig::toJson() const
{
    Json object = Json::object();
    object["width"] = width;
    object["height"] = height;
    object["resizable"] = resizable;
    return object;
}

// The smallest readable file has game_title, game_version, time_of_day_configs and
// available_seasons; everything else takes its default, stays empty or stays unset. A new key
// should get a fallback here if existing files are to remain readable.
GameConfig GameConfig::fromJson(const Json& object)
{
    const GameConfig defaults;
    GameConfig config;
    config.gameTitle = json::requireString(object, "game_title");
    config.gameTitleEn = json::stringOr(object, "game_title_en", defaults.gameTitleEn);
    config.gameVersion = json::requireString(object, "game_version");
    config.maxDays = int64Or(object, "max_days", defaults.maxDays);
    config.endingDay = int64Or(object, "ending_day", defaults.endingDay);
    config.actionsPerDay = int64Or(object, "actions_per_day", defaults.actionsPerDay);
    config.locationSelectionsPerDay =
        int64Or(object, "location_selections_per_day", defaults.locationSelectionsPerDay);
    config.maxLocationSelections =
        int64Or(object, "max_location_selections", defaults.maxLocationSelections);
    config.maxSaveSlots = int64Or(object, "max_save_slots", defaults.maxSaveSlots);
    config.autoSaveSlot = int64Or(object, "auto_save_slot", defaults.autoSaveSlot);
    config.maxModSizeMb = int64Or(object, "max_mod_size_mb", defaults.maxModSizeMb);
    config.statusConfig = sectionOr(object, "status_config", defaults.statusConfig);
    config.relationshipConfig =
        sectionOr(object, "relationship_config", defaults.relationshipConfig);
    config.eventConfig = sectionOr(object, "event_config", defaults.eventConfig);
    config.timeOfDayConfigs = readEntries<TimeOfDayConfig>(
        json::requireArray(object, "time_of_day_configs"), "time_of_day_configs");
    // Without this list the weekday queries still work, on their answers for a missing entry: no
    // school days, enumeration names and black.
    if (const Json* list = json::optionalArray(object, "day_of_week_configs"))
        config.dayOfWeekConfigs = readEntries<DayOfWeekConfig>(*list, "day_of_week_configs");
    // Seasons are bare enumeration texts, not objects, so readEntries does not fit; the loop names
    // the elements in the same way.
    std::size_t index = 0;
    for (const Json& season : json::requireArray(object, "available_seasons"))
        config.availableSeasons.append(
            json::toEnum<Season>(season, json::elementKey("available_seasons", index++)));
    config.designResolution = sectionOr(object, "design_resolution", defaults.designResolution);
    config.defaultWindowSize = sectionOr(object, "default_window_size", defaults.defaultWindowSize);
    config.defaultBgm = json::optionalString(object, "default_bgm");
    config.calendarStartDay = json::enumOr(object, "calendar_start_day", defaults.calendarStartDay);
    config.startDayOfWeek = json::enumOr(object, "start_day_of_week", defaults.startDayOfWeek);
    return config;
}

Json GameConfig::toJson() const
{
    Json seasons = Json::array();
    for (const Season season : availableSeasons)
        seasons.push_back(season);

    Json object = Json::object();
    object["game_title"] = gameTitle;
    object["game_title_en"] = gameTitleEn;
    object["game_version"] = gameVersion;
    object["max_days"] = maxDays;
    object["ending_day"] = endingDay;
    object["actions_per_day"] = actionsPerDay;
    object["location_selections_per_day"] = locationSelectionsPerDay;
    object["max_location_selections"] = maxLocationSelections;
    object["max_save_slots"] = maxSaveSlots;
    object["auto_save_slot"] = autoSaveSlot;
    object["max_mod_size_mb"] = maxModSizeMb;
    object["status_config"] = statusConfig.toJson();
    object["relationship_config"] = relationshipConfig.toJson();
    object["event_config"] = eventConfig.toJson();
    object["time_of_day_configs"] = writeEntries(timeOfDayConfigs);
    // Written even when empty, so a file that had no such list gains an empty one, which reads
    // back the same.
    object["day_of_week_configs"] = writeEntries(dayOfWeekConfigs);
    object["available_seasons"] = std::move(seasons);
    object["design_resolution"] = designResolution.toJson();
    object["default_window_size"] = defaultWindowSize.toJson();
    if (defaultBgm)
        object["default_bgm"] = *defaultBgm;
    object["calendar_start_day"] = calendarStartDay;
    object["start_day_of_week"] = startDayOfWeek;
    return object;
}

// Returns a copy, so the result stays valid when the configuration is gone. The scan is linear and
// stops at the first match.
std::optional<TimeOfDayConfig> GameConfig::getTimeOfDayConfig(TimeOfDay timeOfDay) const
{
    for (const TimeOfDayConfig& config : timeOfDayConfigs)
        if (config.timeOfDay == timeOfDay)
            return config;
    return std::nullopt;
}

// The other weekday queries build on this one; changing which duplicate wins here changes it for
// all of them.
std::optional<DayOfWeekConfig> GameConfig::getDayOfWeekConfig(DayOfWeek dayOfWeek) const
{
    for (const DayOfWeekConfig& config : dayOfWeekConfigs)
        if (config.dayOfWeek == dayOfWeek)
            return config;
    return std::nullopt;
}

bool GameConfig::isSchoolDay(DayOfWeek dayOfWeek) const
{
    const auto config = getDayOfWeekConfig(dayOfWeek);
    return config && config->isSchoolDay;
}

QString GameConfig::getDayOfWeekName(DayOfWeek dayOfWeek, const QString& language) const
{
    const auto config = getDayOfWeekConfig(dayOfWeek);
    // The fallback takes no account of the language: without an entry, "ja" gets the enumeration
    // name as well.
    if (!config)
        return enumName(dayOfWeek);
    return byContentLanguage(language, config->nameJa, config->nameEn);
}

QString GameConfig::getDayOfWeekShortName(DayOfWeek dayOfWeek, const QString& language) const
{
    const auto config = getDayOfWeekConfig(dayOfWeek);
    // Only the fallback is cut to three letters; a configured short name is used at its full
    // length.
    if (!config)
        return enumName(dayOfWeek).left(3);
    return byContentLanguage(language, config->shortNameJa, config->shortNameEn);
}

QColor GameConfig::getDayOfWeekCalendarColor(DayOfWeek dayOfWeek) const
{
    const auto config = getDayOfWeekConfig(dayOfWeek);
    return config ? config->calendarColor : opaqueBlack;
}

} // namespace velmoria
