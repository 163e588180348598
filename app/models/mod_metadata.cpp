/*
 * Turns a mod.json object into a ModMetadata record and back. Reading gives each absent key a
 * default or leaves it unset, so even an empty object yields a usable record. Each date carries a
 * flag telling whether its text named a zone, and writing uses that flag to pick the format, so
 * the two directions must agree on what counts as a zone.
 */
#include "mod_metadata.h"

#include <QRegularExpression>

#include <chrono>
#include <cstdlib>

namespace velmoria {

namespace {

using namespace std::chrono;

// Whether an ISO 8601 text that parsed ends in a zone: "Z" or an offset after the time of day.
bool namesZone(const QString& text)
{
    // The pattern wants a "T" or space and two digits before the zone, because the end of a bare
    // date such as "-05" would otherwise pass for an offset of minus five hours.
    static const QRegularExpression zone(
        QStringLiteral(R"([Tt ]\d\d.*(?:[zZ]|[+-]\d\d(?::?\d\d)?)$)"));
    return zone.match(text).hasMatch();
}

std::optional<ModDateTime> readDate(const Json& object, std::string_view key)
{
    const Json* value = json::find(object, key);
    if (!value)
        return std::nullopt;
    // Braces evaluate left to right, so a malformed date already fails in toDateTime and namesZone
    // sees only text that parsed.
    return ModDateTime{json::toDateTime(*value, key), namesZone(json::toString(*value, key))};
}

QString formatUtc(TimePoint time)
{
    // Rounding down, not toward zero, keeps the time of day from going negative before the epoch:
    // one second before it is day -1 at 23:59:59.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    const auto number = [](long long value, int width) {
        return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
    };
    // Years outside 0 to 9999 take a sign and six digits: 12345 becomes "+012345" and -5 becomes
    // "-000005". The sign is put in front separately, so the padding works on the absolute value.
    const int year = int(date.year());
    const QString yearText =
        year >= 0 && year <= 9999
            ? number(year, 4)
            : (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + number(std::abs(year), 6);
    const long long micros = clock.subseconds().count();
    QString result = yearText + u'-' + number(unsigned(date.month()), 2) + u'-' +
                     number(unsigned(date.day()), 2) + u'T' + number(clock.hours().count(), 2) +
                     u':' + number(clock.minutes().count(), 2) + u':' +
                     number(clock.seconds().count(), 2) + u'.' + number(micros / 1000, 3);
    // The last three digits follow only when needed: 123456 gives ".123456", 120000 gives ".120"
    // and 45 gives ".000045".
    if (micros % 1000 != 0)
        result += number(micros % 1000, 3);
    return result + u'Z';
}

// A file key of mod.json: absent, null and the text "null" all mean no file.
std::optional<QString> readFileKey(const Json& object, std::string_view key)
{
    std::optional<QString> path = json::optionalString(object, key);
    // An unset optional compares unequal to the text, so an absent key passes through to the
    // return below.
    if (path == QStringLiteral("null"))
        return std::nullopt;
    return path;
}

} // namespace

QString ModDateTime::toIsoString() const
{
    // A date read with an offset is written in the "Z" form; the offset itself is not kept.
    return isUtc ? formatUtc(time) : formatIsoDateTime(time);
}

ModMetadata ModMetadata::fromJson(const Json& object, std::optional<Character> character)
{
    // Read from the clock once, before any key, and floored to microseconds, the finest step
    // formatUtc writes. It counts as local because no text named a zone.
    const ModDateTime now{floor<microseconds>(system_clock::now()), false};

    ModMetadata metadata;
    metadata.modVersion = json::stringOr(object, "mod_version", QStringLiteral("1.0.0"));
    metadata.modId = json::stringOr(object, "mod_id", QString());
    metadata.modName = json::stringOr(object, "mod_name", QStringLiteral("Unnamed MOD"));
    metadata.modNameEn = json::optionalString(object, "mod_name_en");
    metadata.author = json::stringOr(object, "author", QStringLiteral("Unknown"));
    metadata.isOfficial = json::boolOr(object, "is_official", false);
    metadata.isDlc = json::boolOr(object, "is_dlc", false);
    metadata.authorUrl = json::optionalString(object, "author_url");
    metadata.createdDate = readDate(object, "created_date").value_or(now);
    metadata.updatedDate = readDate(object, "updated_date").value_or(now);
    metadata.minGameVersion = json::stringOr(object, "min_game_version", absentGameVersion());
    metadata.maxGameVersion = json::stringOr(object, "max_game_version", absentGameVersion());
    metadata.description = json::stringOr(object, "description", QString());
    metadata.descriptionEn = json::optionalString(object, "description_en");
    metadata.previewImage = json::stringOr(object, "preview_image", QString());
    metadata.characterFile = readFileKey(object, "character_file");
    metadata.eventsMetadataFile = readFileKey(object, "events_metadata_file");
    metadata.character = std::move(character);
    metadata.isPlayerMod = json::boolOr(object, "is_player_mod", false);
    return metadata;
}

// Not an exact mirror of fromJson: a "character" written here is ignored on reading, so the caller
// has to hand it in again. Dates filled in at reading are written like any other and are fixed
// from then on.
Json ModMetadata::toJson() const
{
    Json object = Json::object();
    object["mod_version"] = modVersion;
    object["mod_id"] = modId;
    object["mod_name"] = modName;
    if (modNameEn)
        object["mod_name_en"] = *modNameEn;
    object["author"] = author;
    object["is_official"] = isOfficial;
    object["is_dlc"] = isDlc;
    if (authorUrl)
        object["author_url"] = *authorUrl;
    object["created_date"] = createdDate.toIsoString();
    object["updated_date"] = updatedDate.toIsoString();
    object["min_game_version"] = minGameVersion;
    object["max_game_version"] = maxGameVersion;
    object["description"] = description;
    if (descriptionEn)
        object["description_en"] = *descriptionEn;
    object["preview_image"] = previewImage;
    if (characterFile)
        object["character_file"] = *characterFile;
    if (eventsMetadataFile)
        object["events_metadata_file"] = *eventsMetadataFile;
    if (character)
        object["character"] = character->toJson();
    object["is_player_mod"] = isPlayerMod;
    return object;
}

// Copies the whole record and changes the one flag, leaving the original as it was. isValid is not
// consulted, so keeping an invalid MOD disabled is up to the caller.
CharacterMod CharacterMod::copyWith(bool newIsEnabled) const
{
    CharacterMod copy = *this;
    copy.isEnabled = newIsEnabled;
    return copy;
}

} // namespace velmoria
