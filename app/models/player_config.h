#pragma once

#include "models/enums.h"
#include "models/json_reader.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

namespace velmoria {

// The names a new-game screen proposes for one gender; every text is "" when not given.
struct DefaultNames {
    QString familyNameJa;
    QString givenNameJa;
    QString nicknameJa;
    QString familyNameEn;
    QString givenNameEn;
    QString nicknameEn;

    static DefaultNames fromJson(const Json& object);
};

// The protagonist defaults of player_config.json. Only male and female ever have entries in the
// two maps; the other genders fall back as the queries say.
struct PlayerConfig {
    std::int64_t defaultAge = 17;
    QString gradeJa = QStringLiteral("高校2年生");
    QString gradeEn = QStringLiteral("High School 2nd Year");
    // Location ids.
    QMap<Gender, QString> initialLocations;
    QMap<Gender, DefaultNames> defaultNames;

    // Takes the whole file object and reads its "player_config" object. Keys that are not kept
    // ("default_gender", "allow_custom_name", "name_validation") are still checked, so a wrong
    // type in any of them fails the whole read.
    static PlayerConfig fromJson(const Json& fileObject);

    // The configured location, else the room of the gender ("my_room_female" for every gender
    // but male).
    QString getInitialLocation(Gender gender) const;
    std::optional<DefaultNames> getDefaultNames(Gender gender) const;
};

// A ready-made protagonist identity of the "presets" list of player_config.json.
struct PlayerPreset {
    QString id;
    QString familyNameJa;
    QString givenNameJa;
    QString familyNameEn;
    QString givenNameEn;
    Gender gender = Gender::male;
    std::optional<QString> nickname;
    QString descriptionJa;
    QString descriptionEn;

    static PlayerPreset fromJson(const Json& object);
    // "nickname" only when set.
    Json toJson() const;
};

} // namespace velmoria
