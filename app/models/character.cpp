/*
 * Builds a Character from its JSON object and answers questions about it by language and by
 * protagonist gender. fromJson hands the nested tables to the readers before it and catches
 * nothing, so an exception from one of them fails the whole character; some readers instead drop
 * or default a part they cannot use. The protagonist-gender maps are keyed by the text of
 * genderKey, both when the readers fill them and when the ForPlayer methods look into them. The
 * initial relationship is derived from the stored initial stats, which ties those two steps to
 * their order.
 */
#include "character.h"

#include "models/content_language.h"

namespace velmoria {

namespace {

// The protagonist-gender maps of the file hold these keys only, in this order.
constexpr Gender playerGenders[] = {Gender::male, Gender::female};

// The key into the record's QString maps; jsonKey gives the one for looking into the JSON. The
// readers use both for the same gender.
QString genderKey(Gender gender)
{
    return enumName(gender);
}

// Copied into a std::string so that it can be joined to a path such as "relationship_type." for
// the messages.
std::string jsonKey(Gender gender)
{
    return std::string(enumNameView(gender));
}

OrderedMap<QString, Nickname> readNicknames(const Json& object)
{
    OrderedMap<QString, Nickname> nicknames;
    const Json* list = json::optionalArray(object, "nicknames");
    // A character without the list has an empty map; it is not an error.
    if (!list)
        return nicknames;
    std::size_t index = 0;
    for (const Json& element : *list) {
        const std::string key = json::elementKey("nicknames", index++);
        // A repeated id keeps the first one's place and takes the later one's values.
        const Nickname nickname = Nickname::fromJson(json::toObject(element, key));
        nicknames.insert(nickname.id, nickname);
    }
    return nicknames;
}

// None says that the file has no table. A table without entries gives an empty map, so the two
// cases stay apart.
std::optional<OrderedMap<QString, OrderedMap<QString, QString>>>
readEventPortraits(const Json& object)
{
    const Json* table = json::optionalObject(object, "event_portraits");
    if (!table)
        return std::nullopt;
    OrderedMap<QString, OrderedMap<QString, QString>> result;
    for (const auto& [outerKey, inner] : table->items()) {
        // The path used in messages: the inner key "b" under the outer key "a" is reported as
        // "event_portraits.a.b".
        const std::string innerKey = "event_portraits." + outerKey;
        OrderedMap<QString, QString> paths;
        for (const auto& [key, path] : json::toObject(inner, innerKey).items())
            paths.insert(QString::fromStdString(key), json::toString(path, innerKey + '.' + key));
        result.insert(QString::fromStdString(outerKey), paths);
    }
    return result;
}

// Each entry is read with the gallery key as its "id", whatever id the entry holds.
template<typename Entry>
std::optional<OrderedMap<QString, Entry>> readGallery(const Json& object, std::string_view key)
{
    const Json* gallery = json::optionalObject(object, key);
    if (!gallery)
        return std::nullopt;
    OrderedMap<QString, Entry> result;
    for (const auto& [id, value] : gallery->items()) {
        // A copy, because the next line writes the id into it and the object being read must stay
        // unchanged.
        Json entry = json::toObject(value, std::string(key) + '.' + id);
        entry["id"] = id;
        result.insert(QString::fromStdString(id), Entry::fromJson(entry));
    }
    return result;
}

// Both genders are required, so a map returned from here has exactly two entries, male before
// female.
OrderedMap<QString, RelationshipType> readRelationshipType(const Json& object)
{
    const Json* value = json::find(object, "relationship_type");
    if (!value)
        throw FormatException(QStringLiteral("relationship_type is required"));
    if (!value->is_object())
        throw FormatException(
            QStringLiteral("relationship_type must be an object with male and female keys"));
    OrderedMap<QString, RelationshipType> types;
    for (const Gender gender : playerGenders) {
        const Json* type = json::find(*value, jsonKey(gender));
        // A value that is not a text gets the same "is required" message as a missing one, which
        // leaves json::toEnum only the text itself to judge.
        if (!type || !type->is_string())
            throw FormatException(
                QStringLiteral("relationship_type.%1 is required").arg(genderKey(gender)));
        types.insert(genderKey(gender),
                     json::toEnum<RelationshipType>(*type, "relationship_type." + jsonKey(gender)));
    }
    return types;
}

// An absent list gives none and [] gives an empty list, unlike readEvents, where both end as an
// empty list. Repeated genders are kept, in file order.
std::optional<QList<Gender>> readTargetPlayerGender(const Json& object)
{
    const Json* list = json::optionalArray(object, "target_player_gender");
    if (!list)
        return std::nullopt;
    QList<Gender> genders;
    std::size_t index = 0;
    for (const Json& element : *list)
        genders.append(
            json::toEnum<Gender>(element, json::elementKey("target_player_gender", index++)));
    return genders;
}

// Entries that are not objects are dropped rather than failing the character.
OrderedMap<QString, Json> readInitialStats(const Json& object)
{
    // The table must be present but may be empty. Keys other than the two genders are ignored, and
    // an entry is kept whole as JSON, to be sifted later by getInitialStatsForPlayer and
    // relationshipText.
    const Json& stats = json::requireObject(object, "initial_stats");
    OrderedMap<QString, Json> result;
    for (const Gender gender : playerGenders) {
        const auto entry = stats.find(jsonKey(gender));
        if (entry != stats.end() && entry->is_object())
            result.insert(genderKey(gender), *entry);
    }
    return result;
}

// The "relationship" text of a gender's entry; none when it is missing or not a text.
std::optional<QString> relationshipText(const Json& entry)
{
    const auto found = entry.find("relationship");
    if (found == entry.end() || !found->is_string())
        return std::nullopt;
    return json::toString(*found, "relationship");
}

// The first of "male", "female" whose entry names a relationship decides, even when the text
// names none.
std::optional<Relationship> deriveInitialRelationship(const OrderedMap<QString, Json>& stats)
{
    for (const Gender gender : playerGenders) {
        const Json* entry = stats.find(genderKey(gender));
        if (!entry)
            continue;
        // Returns as soon as there is a text, known or not: an unknown text for male gives none
        // even if female's is valid. A male entry without a text lets female decide.
        if (const std::optional<QString> text = relationshipText(*entry))
            return enumFromName<Relationship>(*text);
    }
    return std::nullopt;
}

// The table is required, and a range that is not an object throws, named by its path: for the stat
// "x" that is "stat_ranges.x".
OrderedMap<QString, StatRange> readStatRanges(const Json& object)
{
    OrderedMap<QString, StatRange> ranges;
    for (const auto& [stat, range] : json::requireObject(object, "stat_ranges").items())
        ranges.insert(QString::fromStdString(stat),
                      StatRange::fromJson(json::toObject(range, "stat_ranges." + stat)));
    return ranges;
}

// A truth value stands as given; an object is a rule, which only the type "always" waives. Only
// the genders the file names get an entry, so that the written map reads back the same.
OrderedMap<QString, std::optional<bool>> readUnlockConditions(const Json& object)
{
    OrderedMap<QString, std::optional<bool>> conditions;
    const Json* value = json::optionalObject(object, "unlock_conditions");
    if (!value)
        return conditions;
    for (const Gender gender : playerGenders) {
        const auto entry = value->find(jsonKey(gender));
        if (entry == value->end())
            continue;
        // Stays none for a value that is neither a truth value nor an object, such as null; the
        // gender still gets its entry below.
        std::optional<bool> condition;
        if (entry->is_boolean()) {
            condition = json::toBool(*entry, "unlock_conditions." + jsonKey(gender));
        } else if (entry->is_object()) {
            const auto type = entry->find("type");
            // {"type": "always"} gives none, while an object with another type, a type that is not
            // a text, or no type at all gives false.
            const bool always = type != entry->end() && *type == "always";
            condition = always ? std::nullopt : std::optional<bool>(false);
        }
        conditions.insert(genderKey(gender), condition);
    }
    return conditions;
}

// The events keep their file order, and an exception from one of them fails the character instead
// of skipping that event.
QList<EventDefinition> readEvents(const Json& object)
{
    QList<EventDefinition> events;
    const Json* list = json::optionalArray(object, "events");
    if (!list)
        return events;
    std::size_t index = 0;
    for (const Json& element : *list)
        events.append(EventDefinition::fromJson(
            json::toObject(element, json::elementKey("events", index++))));
    return events;
}

// The words of a full name, split at single spaces only (an ideographic space joins).
QStringList nameWords(const std::optional<QString>& name)
{
    // Splitting an empty text would give a list with one empty word, so it is turned away here and
    // the callers see an empty list. A name of blanks only passes this test and, once trimmed,
    // does give that one empty word.
    if (!name || name->isEmpty())
        return {};
    // Two spaces in a row leave an empty word between them, which the callers do not notice
    // because they take only the first or the last word.
    return name->trimmed().split(u' ');
}

} // namespace

// The family name comes first in Japanese and last otherwise: "A B C" gives "A" when `japanese` is
// true and "C" when it is false. The middle word ends up in neither name.
std::optional<QString> Character::extractFamilyName(const std::optional<QString>& name,
                                                    bool japanese)
{
    const QStringList words = nameWords(name);
    if (words.isEmpty())
        return std::nullopt;
    return japanese ? words.first() : words.last();
}

// Takes the opposite end from extractFamilyName: "A B C" gives "C" in Japanese and "A" otherwise.
// A name of one word serves as both family and given name.
std::optional<QString> Character::extractGivenName(const std::optional<QString>& name,
                                                   bool japanese)
{
    const QStringList words = nameWords(name);
    if (words.isEmpty())
        return std::nullopt;
    return japanese ? words.last() : words.first();
}

Character Character::fromJson(const Json& object)
{
    Character character;
    character.id = json::requireString(object, "id");

    // Older files give whole names only; a field's own key still wins where it is present.
    const std::optional<QString> legacyName = json::optionalString(object, "name");
    std::optional<QString> nameJa = json::optionalString(object, "name_ja");
    std::optional<QString> nameEn = json::optionalString(object, "name_en");
    // The whole name fills in just the language that lacks its own, and is then split by that
    // language's order: a lone "name" of "A B" gives family "A" and given "B" in Japanese, but
    // family "B" and given "A" in English.
    if (!nameJa)
        nameJa = legacyName;
    if (!nameEn)
        nameEn = legacyName;
    // The derived part is used only when the key yields no text. With neither, the field is empty,
    // so a missing name does not fail the character as a missing id does.
    const auto nameField = [&object](std::string_view key, std::optional<QString> derived) {
        return json::optionalString(object, key).value_or(derived.value_or(QString()));
    };
    character.familyNameJa = nameField("family_name_ja", extractFamilyName(nameJa, true));
    character.givenNameJa = nameField("given_name_ja", extractGivenName(nameJa, true));
    character.familyNameEn = nameField("family_name_en", extractFamilyName(nameEn, false));
    character.givenNameEn = nameField("given_name_en", extractGivenName(nameEn, false));

    character.nicknames = readNicknames(object);
    character.age = json::requireInt64(object, "age");
    character.birthday = json::optionalString(object, "birthday");
    character.bloodType = json::optionalString(object, "blood_type");
    character.height = json::optionalInt64(object, "height");

    // A single "description" stands in for each language that has no key of its own; with none of
    // the three keys both texts are empty.
    const QString legacyDescription = json::stringOr(object, "description", QString());
    character.descriptionJa = json::stringOr(object, "description_ja", legacyDescription);
    character.descriptionEn = json::stringOr(object, "description_en", legacyDescription);

    character.personalityTagsJa = json::stringListOr(object, "personality_tags_ja");
    character.personalityTagsEn = json::stringListOr(object, "personality_tags_en");
    character.hobbyJa = json::stringListOr(object, "hobby_ja");
    character.hobbyEn = json::stringListOr(object, "hobby_en");
    character.favoriteThingsJa = json::stringListOr(object, "favorite_things_ja");
    character.favoriteThingsEn = json::stringListOr(object, "favorite_things_en");
    character.dislikeThingsJa = json::stringListOr(object, "dislike_things_ja");
    character.dislikeThingsEn = json::stringListOr(object, "dislike_things_en");

    character.portraits = PortraitVariations::fromJson(json::requireObject(object, "portraits"));
    character.eventPortraits = readEventPortraits(object);
    character.cgGallery = readGallery<CgMetadata>(object, "cg_gallery");
    character.themeBgm = json::optionalString(object, "theme_bgm");
    character.bgmGallery = readGallery<BgmMetadata>(object, "bgm_gallery");
    character.voiceActor = json::optionalString(object, "voice_actor");
    character.gender = json::requireEnum<Gender>(object, "gender");
    character.relationshipType = readRelationshipType(object);
    character.targetPlayerGender = readTargetPlayerGender(object);
    character.initialStats = readInitialStats(object);
    // Has to come after readInitialStats, since it reads the map stored by the line before;
    // earlier it would find an empty map and give none.
    character.initialRelationship = deriveInitialRelationship(character.initialStats);
    character.statRanges = readStatRanges(object);
    character.unlockConditions = readUnlockConditions(object);
    character.events = readEvents(object);
    character.defaultScale = json::optionalReal(object, "default_scale");
    return character;
}

QString Character::getFriendlyName(const QString& languageCode) const
{
    return byContentLanguage(languageCode, givenNameJa, givenNameEn);
}

// With family "A" and given "B" this is "A B" in Japanese and "B A" otherwise, the same orders in
// which extractFamilyName and extractGivenName take a name apart.
QString Character::getFullName(const QString& languageCode) const
{
    return readsJapaneseContent(languageCode) ? familyNameJa + u' ' + givenNameJa
                                              : givenNameEn + u' ' + familyNameEn;
}

QString Character::getPortrait(const std::optional<QString>& clothing, const QString& emotion,
                               Season season) const
{
    // An empty text means that even the fallback found no portrait, so callers have to test for it
    // before using the path.
    return portraits.getPortraitWithFallback(clothing, emotion, season).value_or(QString());
}

RelationshipType Character::getRelationshipTypeForPlayer(Gender playerGender) const
{
    // fromJson stores an entry for both male and female, so romance is reached only for a record
    // filled in another way or for another gender value.
    return relationshipType.value(genderKey(playerGender), RelationshipType::romance);
}

// Picks the whole-number stats out of the JSON kept for that gender: {"relationship": "x", "a":
// 10, "b": 1.5, "c": "n"} gives only "a" with 10. A gender without an entry gives an empty map.
OrderedMap<QString, std::int64_t> Character::getInitialStatsForPlayer(Gender playerGender) const
{
    OrderedMap<QString, std::int64_t> stats;
    const Json* entry = initialStats.find(genderKey(playerGender));
    if (!entry)
        return stats;
    for (const auto& [stat, value] : entry->items()) {
        // A number written with a decimal point, such as 10.0, is not an integer to the JSON
        // library and is skipped as well.
        if (stat == "relationship" || !value.is_number_integer())
            continue;
        // Caught inside the loop, so that a number too large costs that stat alone and the
        // following ones are still read.
        try {
            stats.insert(QString::fromStdString(stat), json::toInt64(value, stat));
        } catch (const FormatException&) {
            // Beyond 64 bits: no stat value either.
        }
    }
    return stats;
}

// The gender's own text decides, and an unknown one gives none without falling back. Without an
// entry or a text the shared initialRelationship answers, so when only male's entry names a
// relationship, a female player gets that one too.
std::optional<Relationship> Character::getInitialRelationshipForPlayer(Gender playerGender) const
{
    const Json* entry = initialStats.find(genderKey(playerGender));
    if (!entry)
        return initialRelationship;
    const std::optional<QString> text = relationshipText(*entry);
    if (!text)
        return initialRelationship;
    return enumFromName<Relationship>(*text);
}

std::optional<bool> Character::getUnlockConditionsForPlayer(Gender playerGender) const
{
    // A gender without an entry reads the same as one stored as none. A caller that must tell them
    // apart has to look into unlockConditions itself.
    return unlockConditions.value(genderKey(playerGender), std::nullopt);
}

} // namespace velmoria
