/*
 * Converts a character's events and endings between JSON and records, and puts them into a
 * character. EventsMetadata::fromJson hands each list element to the reader of its definition
 * type, and mergeInto then builds a new character from the result. Events and endings share the
 * reading of conditions, but endings also accept texts common to both languages. An ending is
 * played as an event, which toEventDefinition derives from it.
 */
#include "event_definition.h"

#include "models/character.h"

namespace velmoria {

namespace {

// Absent or null conditions always hold.
EventConditions readConditions(const Json& object)
{
    if (const Json* conditions = json::optionalObject(object, "required_conditions"))
        return EventConditions::fromJson(*conditions);
    return EventConditions();
}

// A per-language text, else the shared legacy text, else empty.
QString textWithFallback(const Json& object, std::string_view key, std::string_view legacyKey)
{
    // With only "title" present, both languages receive it. With "title" and "title_en", English
    // takes its own text and Japanese takes the shared one.
    if (auto text = json::optionalString(object, key))
        return *text;
    return json::stringOr(object, legacyKey, QString());
}

// One malformed element fails the whole list, so no shortened list is returned. The index in the
// key tells which element it was.
template<typename Definition>
QList<Definition> readDefinitions(const Json& list, std::string_view key)
{
    QList<Definition> definitions;
    std::size_t index = 0;
    for (const Json& element : list)
        definitions.append(
            Definition::fromJson(json::toObject(element, json::elementKey(key, index++))));
    return definitions;
}

} // namespace

EventDefinition EventDefinition::fromJson(const Json& object)
{
    EventDefinition event;
    event.id = json::requireString(object, "id");
    event.titleJa = json::stringOr(object, "title_ja", QString());
    event.titleEn = json::stringOr(object, "title_en", QString());
    event.descriptionJa = json::stringOr(object, "description_ja", QString());
    event.descriptionEn = json::stringOr(object, "description_en", QString());
    event.type = json::requireEnum<EventType>(object, "type");
    // The conditions are only stored here; they are tested later through
    // EventConditions::isSatisfied.
    event.requiredConditions = readConditions(object);
    event.scriptFile = json::requireString(object, "script_file");
    event.onceOnly = json::boolOr(object, "once_only", false);
    event.priority = json::optionalInt64(object, "priority").value_or(0);
    event.cooldownDays = json::optionalInt64(object, "cooldown_days").value_or(0);
    event.defaultBgm = json::optionalString(object, "default_bgm");
    event.isEndingEvent = json::boolOr(object, "is_ending_event", false);
    return event;
}

Json EventDefinition::toJson() const
{
    Json object = Json::object();
    object["id"] = id;
    object["title_ja"] = titleJa;
    object["title_en"] = titleEn;
    object["description_ja"] = descriptionJa;
    object["description_en"] = descriptionEn;
    object["type"] = type;
    // Written even when no condition is set; the resulting empty object reads back as conditions
    // that hold in every state.
    object["required_conditions"] = requiredConditions.toJson();
    object["script_file"] = scriptFile;
    object["once_only"] = onceOnly;
    object["priority"] = priority;
    object["cooldown_days"] = cooldownDays;
    if (defaultBgm)
        object["default_bgm"] = *defaultBgm;
    object["is_ending_event"] = isEndingEvent;
    return object;
}

EndingDefinition EndingDefinition::fromJson(const Json& object)
{
    EndingDefinition ending;
    ending.id = json::requireString(object, "id");
    ending.titleJa = textWithFallback(object, "title_ja", "title");
    ending.titleEn = textWithFallback(object, "title_en", "title");
    ending.descriptionJa = textWithFallback(object, "description_ja", "description");
    ending.descriptionEn = textWithFallback(object, "description_en", "description");
    ending.type = json::enumOr(object, "type", EndingType::normal);
    ending.requiredConditions = readConditions(object);
    ending.scriptFile = json::requireString(object, "script_file");
    ending.priority = json::optionalInt64(object, "priority").value_or(0);
    ending.thumbnailImage = json::optionalString(object, "thumbnail_image");
    ending.defaultBgm = json::optionalString(object, "default_bgm");
    return ending;
}

Json EndingDefinition::toJson() const
{
    Json object = Json::object();
    object["id"] = id;
    // A shared "title" that was read earlier is written under both language keys, so the texts
    // survive a round trip although the shared key does not.
    object["title_ja"] = titleJa;
    object["title_en"] = titleEn;
    object["description_ja"] = descriptionJa;
    object["description_en"] = descriptionEn;
    object["type"] = type;
    object["required_conditions"] = requiredConditions.toJson();
    object["script_file"] = scriptFile;
    object["priority"] = priority;
    if (thumbnailImage)
        object["thumbnail_image"] = *thumbnailImage;
    if (defaultBgm)
        object["default_bgm"] = *defaultBgm;
    return object;
}

// The ending's type and thumbnail have no counterpart in an event and are dropped, so a caller
// that needs them must keep the EndingDefinition.
EventDefinition EndingDefinition::toEventDefinition() const
{
    EventDefinition event;
    event.id = id;
    event.titleJa = titleJa;
    event.titleEn = titleEn;
    event.descriptionJa = descriptionJa;
    event.descriptionEn = descriptionEn;
    event.type = EventType::story;
    // The conditions and the priority go along unchanged, so the derived event is bound to the
    // same rules as the ending.
    event.requiredConditions = requiredConditions;
    event.scriptFile = scriptFile;
    event.onceOnly = true;
    event.priority = priority;
    event.cooldownDays = 0;
    event.defaultBgm = defaultBgm;
    event.isEndingEvent = true;
    return event;
}

EventsMetadata EventsMetadata::fromJson(const Json& object)
{
    EventsMetadata metadata;
    // If "events" is absent, the member stays none and not an empty list; mergeInto relies on that
    // difference.
    if (const Json* events = json::optionalArray(object, "events"))
        metadata.events = readDefinitions<EventDefinition>(*events, "events");
    // Testing the kind here lets an "endings" of another kind pass as no endings instead of
    // failing the read.
    if (const Json* endings = json::find(object, "endings"); endings && endings->is_array())
        metadata.endings = readDefinitions<EndingDefinition>(*endings, "endings");
    return metadata;
}

Character EventsMetadata::mergeInto(const Character& character) const
{
    // The merge works on a copy, so the character passed in keeps its own events and endings.
    Character merged = character;
    // A list that is present but empty still replaces, leaving the merged character without
    // events.
    if (events)
        merged.events = *events;
    // Endings are replaced without a condition: metadata that holds only events removes the
    // endings the character had before.
    merged.endings = endings;
    return merged;
}

} // namespace velmoria
