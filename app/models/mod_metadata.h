#pragma once

#include "models/character.h"
#include "models/date_time.h"
#include "models/json_reader.h"
#include "models/validation_result.h"

#include <QString>

#include <optional>

namespace velmoria {

// A moment written in mod.json: a UTC time when its text named a zone, else a local time.
struct ModDateTime {
    TimePoint time;
    bool isUtc = false;

    // ISO 8601 with milliseconds, and microseconds when not zero; "Z" at the end when UTC.
    QString toIsoString() const;

    bool operator==(const ModDateTime&) const = default;
};

// The contents of a MOD's mod.json, with the character loaded from the file it names.
struct ModMetadata {
    // What an absent "min_game_version" or "max_game_version" reads as.
    static QString absentGameVersion() { return QStringLiteral("0.1.0"); }

    QString modVersion;
    // The registry's key; may be empty (the validator reports that).
    QString modId;
    // Shown in Japanese, and in English when there is no English name.
    QString modName;
    std::optional<QString> modNameEn;
    QString author;
    bool isOfficial = false;
    bool isDlc = false;
    std::optional<QString> authorUrl;
    ModDateTime createdDate;
    ModDateTime updatedDate;
    // "major.minor.patch" as written; checked by the validator, not here.
    QString minGameVersion;
    QString maxGameVersion;
    QString description;
    std::optional<QString> descriptionEn;
    // Relative to the MOD folder; empty for none.
    QString previewImage;
    std::optional<QString> characterFile;
    std::optional<QString> eventsMetadataFile;
    // Never read from mod.json: the loader hands it in.
    std::optional<Character> character;
    // A protagonist MOD: it holds the protagonist's events and as a rule no character.
    bool isPlayerMod = false;

    // Every key is optional; a present value of the wrong kind or a date that is not ISO 8601
    // fails with a FormatException. Absent dates take the time of the read, the same for both.
    static ModMetadata fromJson(const Json& object, std::optional<Character> character);
    // Unset optional keys are left out; "character" is written when a character is held.
    Json toJson() const;
};

// One loaded MOD as the registry holds it.
struct CharacterMod {
    ModMetadata metadata;
    // The folder as listed; every relative path of the MOD is joined to it.
    QString modPath;
    // The builders keep this false whenever isValid is false.
    bool isEnabled = false;
    // The validity of validationResult when the MOD was loaded.
    bool isValid = false;
    // A system or DLC MOD, as opposed to a user MOD.
    bool isSystemMod = false;
    ValidationResult validationResult;

    CharacterMod copyWith(bool newIsEnabled) const;
};

} // namespace velmoria
