#pragma once

#include "models/enums.h"
#include "models/event_conditions.h"
#include "models/json_reader.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace velmoria {

struct Character;

// One event of a character: when it may play, which script plays it, and how often.
struct EventDefinition {
    QString id;
    QString titleJa;
    QString titleEn;
    QString descriptionJa;
    QString descriptionEn;
    EventType type = EventType::story;
    EventConditions requiredConditions;
    // Relative to the character's MOD folder.
    QString scriptFile;
    bool onceOnly = false;
    // Higher plays first.
    std::int64_t priority = 0;
    // Days before the event may play again; 0 for none.
    std::int64_t cooldownDays = 0;
    std::optional<QString> defaultBgm;
    // An ending's event: played on the ending day and never recorded as completed.
    bool isEndingEvent = false;

    // "id", "type" and "script_file" are required; unlike an ending, no "title" or
    // "description" stands in for the per-language keys.
    static EventDefinition fromJson(const Json& object);
    // "default_bgm" only when set.
    Json toJson() const;
};

// One ending of a character; on the ending day the highest-priority ending whose conditions
// hold is played.
struct EndingDefinition {
    QString id;
    QString titleJa;
    QString titleEn;
    QString descriptionJa;
    QString descriptionEn;
    EndingType type = EndingType::normal;
    EventConditions requiredConditions;
    QString scriptFile;
    std::int64_t priority = 0;
    std::optional<QString> thumbnailImage;
    std::optional<QString> defaultBgm;

    // "id" and "script_file" are required; "title" and "description" stand in for either
    // language, and "type" defaults to normal.
    static EndingDefinition fromJson(const Json& object);
    // "thumbnail_image" and "default_bgm" only when set; never "title" or "description".
    Json toJson() const;

    // The story event that plays the ending: once only, no cooldown, marked as an ending.
    EventDefinition toEventDefinition() const;
};

// A MOD's events metadata file: the character's events and endings kept apart from the
// character file.
struct EventsMetadata {
    // None when the file has no "events": the character file's events stay.
    std::optional<QList<EventDefinition>> events;
    // Empty when "endings" is missing or not a list.
    QList<EndingDefinition> endings;

    // "events" must be a list of event objects when present; "endings" of something other than
    // a list gives no endings, but a malformed element of the list fails.
    static EventsMetadata fromJson(const Json& object);

    // The character with these events (when given) and these endings in place of its own;
    // every other field, initialRelationship included, carried over.
    Character mergeInto(const Character& character) const;
};

} // namespace velmoria
