#pragma once

#include "models/enums.h"
#include "models/json_reader.h"
#include "models/ordered_map.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velmoria {

// The names last entered on the new-game screen for one protagonist gender; empty when not
// entered.
struct LastUsedPlayerName {
    QString familyName;
    QString givenName;
    QString nickname;

    // Read as a part of the settings (AppSettings::fromJson). Written with all three keys, always.
    Json toJson() const;

    bool operator==(const LastUsedPlayerName&) const = default;
};

// The user's settings, kept between runs. A default-constructed record is the default settings.
// Nothing is range-checked: the language text and the volumes are kept as the file holds them.
struct AppSettings {
    QString language = QStringLiteral("ja");
    double textSpeed = 0.5;
    double bgmVolume = 0.7;
    double seVolume = 0.7;
    double voiceVolume = 0.7;
    QStringList lastSelectedModIds;
    // The window's geometry at the last close; none until a close has saved it.
    std::optional<double> windowWidth;
    std::optional<double> windowHeight;
    std::optional<double> windowX;
    std::optional<double> windowY;
    // In the order first entered.
    std::optional<OrderedMap<Gender, LastUsedPlayerName>> lastUsedPlayerNames;
    bool showEventLocationHint = false;

    struct Changes {
        std::optional<QString> language{};
        std::optional<double> textSpeed{};
        std::optional<double> bgmVolume{};
        std::optional<double> seVolume{};
        std::optional<double> voiceVolume{};
        std::optional<QStringList> lastSelectedModIds{};
        std::optional<double> windowWidth{};
        std::optional<double> windowHeight{};
        std::optional<double> windowX{};
        std::optional<double> windowY{};
        std::optional<OrderedMap<Gender, LastUsedPlayerName>> lastUsedPlayerNames{};
        std::optional<bool> showEventLocationHint{};
    };

    // Field by field, so that one unusable value costs that value alone and a write after the
    // read keeps the player's other settings: an absent, null or ill-typed field takes its
    // default with one warning line naming it. The window geometry may be null (none) and
    // "last_used_player_names" absent without a warning. Inside the nested fields only the
    // unusable part goes: a MOD id that is not a text is left out of the list, a last used name
    // that is not an object is left out of the map, and a name part that is not a text is empty.
    // A gender key that names no gender stands for male. The object must be a JSON object.
    static AppSettings fromJson(const Json& object);
    // The same, with the warning lines put into `problems` instead of the log, for a reader that
    // tells them itself, or not at all.
    static AppSettings fromJson(const Json& object, QStringList& problems);
    // Every key, the window geometry as null when none; "last_used_player_names" only when set.
    Json toJson() const;

    // A given change replaces its field. None keeps, so the window geometry and the last used
    // names can never be cleared.
    AppSettings copyWith(const Changes& changes) const;

    bool operator==(const AppSettings&) const = default;
};

} // namespace velmoria
