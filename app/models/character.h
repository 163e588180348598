#pragma once

#include "models/character_gallery.h"
#include "models/enums.h"
#include "models/event_definition.h"
#include "models/json_reader.h"
#include "models/nickname.h"
#include "models/ordered_map.h"
#include "models/portrait_variations.h"
#include "models/stat_range.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmoria {

// One datable character of a MOD, read from the MOD's character file. An immutable value: a
// changed character is built anew from the fields of an old one, sharing its collections.
//
// The maps keyed by the protagonist's gender (relationshipType, initialStats,
// unlockConditions) hold at most the keys "male" and "female".
struct Character {
    QString id;
    QString familyNameJa;
    QString givenNameJa;
    QString familyNameEn;
    QString givenNameEn;
    OrderedMap<QString, Nickname> nicknames;
    std::int64_t age = 0;
    std::optional<QString> birthday;
    std::optional<QString> bloodType;
    std::optional<std::int64_t> height;
    QString descriptionJa;
    QString descriptionEn;
    QStringList personalityTagsJa;
    QStringList personalityTagsEn;
    QStringList hobbyJa;
    QStringList hobbyEn;
    QStringList favoriteThingsJa;
    QStringList favoriteThingsEn;
    QStringList dislikeThingsJa;
    QStringList dislikeThingsEn;
    PortraitVariations portraits;
    std::optional<OrderedMap<QString, OrderedMap<QString, QString>>> eventPortraits;
    std::optional<OrderedMap<QString, CgMetadata>> cgGallery;
    std::optional<QString> themeBgm;
    std::optional<OrderedMap<QString, BgmMetadata>> bgmGallery;
    std::optional<QString> voiceActor;
    Gender gender = Gender::unspecified;
    OrderedMap<QString, RelationshipType> relationshipType;
    std::optional<QList<Gender>> targetPlayerGender;
    // Per gender a JSON object of stat name to value, plus optionally "relationship".
    OrderedMap<QString, Json> initialStats;
    // The relationship for a protagonist whose gender's entry names none: the one that the
    // "male", else the "female", entry of the file names. Only fromJson derives it.
    std::optional<Relationship> initialRelationship;
    OrderedMap<QString, StatRange> statRanges;
    // true, false, or none (no rule, or the rule "always").
    OrderedMap<QString, std::optional<bool>> unlockConditions;
    QList<EventDefinition> events;
    // Never in the character file: they come from the MOD's events metadata file.
    QList<EndingDefinition> endings;
    std::optional<double> defaultScale;

    // Fails with a FormatException on the first malformed key; names missing from their own
    // keys are split from the full names "name_ja", "name_en" or "name".
    static Character fromJson(const Json& object);
    // Derived names and descriptions are written in place of the legacy keys; "endings" never.
    Json toJson() const;

    // The given name in Japanese for "ja", else in English.
    QString getFriendlyName(const QString& languageCode) const;
    // "family given" for "ja", "given family" otherwise; the blank is there even when a part is
    // empty.
    QString getFullName(const QString& languageCode) const;

    // The portrait path by the fallback of PortraitVariations; empty when there is none.
    QString getPortrait(const std::optional<QString>& clothing, const QString& emotion,
                        Season season) const;

    // romance when the gender has no entry.
    RelationshipType getRelationshipTypeForPlayer(Gender playerGender) const;
    // The integer stats of the gender's entry, "relationship" left out, in the entry's order.
    OrderedMap<QString, std::int64_t> getInitialStatsForPlayer(Gender playerGender) const;
    // The relationship the gender's entry names; initialRelationship when it names none; none
    // when it names a text that is no Relationship.
    std::optional<Relationship> getInitialRelationshipForPlayer(Gender playerGender) const;
    std::optional<bool> getUnlockConditionsForPlayer(Gender playerGender) const;

private:
    // One word of a full name: Japanese names are written family first, English ones given
    // first. None for a missing or empty name.
    static std::optional<QString> extractFamilyName(const std::optional<QString>& name,
                                                    bool japanese);
    static std::optional<QString> extractGivenName(const std::optional<QString>& name,
                                                   bool japanese);
};

} // namespace velmoria
