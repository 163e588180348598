#pragma once

#include "models/json_reader.h"
#include "models/ui_background.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmoria {

// One credits section: a title in both languages and the names under it, those shown in both
// languages ("names") unless a language has names of its own ("names_ja", "names_en").
struct StaffSection {
    QString titleJa;
    QString titleEn;
    QStringList names;
    std::optional<QStringList> namesJa{};
    std::optional<QStringList> namesEn{};

    // The names shown in Japanese, or else in English.
    QStringList namesIn(bool japanese) const;

    // Names that are not texts are taken in their JSON text form (3, 1.5, true, null, [1,2]).
    // "names_ja" and "names_en" are written only when given.
    static StaffSection fromJson(const Json& object);
    Json toJson() const;
};

// The credits page that follows the endings, from staff_roll.json. A default-constructed record
// holds the defaults of a file without keys.
struct StaffRollConfig {
    QString gameTitleJa = QStringLiteral("Velmoria");
    QString gameTitleEn = QStringLiteral("Velmoria");
    // The logo: an "assets/" path names an application asset, any other a file; none shows no
    // logo.
    std::optional<QString> image;
    QString position = QStringLiteral("top");
    // In logical pixels.
    std::optional<LogoOffset> offset;
    double scale = 1.0;
    QList<StaffSection> sections;
    QString thankYouTitleJa = QStringLiteral("ありがとうございました");
    QString thankYouTitleEn = QStringLiteral("Thank you");
    // The Japanese message defaults to the English text.
    QString thankYouMessageJa = QStringLiteral("Thank you for playing!");
    QString thankYouMessageEn = QStringLiteral("Thank you for playing!");

    static StaffRollConfig fromJson(const Json& object);
    // "logo" only when there is an image: a logo without one is not written back.
    Json toJson() const;
};

} // namespace velmoria
