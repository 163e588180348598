#pragma once

#include "models/enums.h"
#include "models/json_reader.h"
#include "models/ordered_map.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velmoria {

// The look of the screens outside the scene player: per UI-screen key a background image with
// optional season variants, an optional logo and optional music, plus the drawn placeholder
// backgrounds. An image path beginning "assets/" names an application asset, any other a file.
// Readers fail with a FormatException on a missing required key or a value of the wrong type;
// null counts as missing; numbers may be integers and are stored as reals.

// A logo's shift in reference pixels.
struct LogoOffset {
    double x = 0.0;
    double y = 0.0;

    static LogoOffset fromJson(const Json& object);
    Json toJson() const;
};

// The point a logo is placed at when its position is "custom".
struct LogoCustomPosition {
    double x = 0.0;
    double y = 0.0;
    LogoPositionUnit unit = LogoPositionUnit::ratio;
    // Kept and written back; the title logo always centres the logo on the point.
    LogoAlignment alignment = LogoAlignment::center;

    // A "unit" of "pixels" in any letter case gives pixels; an "alignment" that is not exactly a
    // corner's name gives center.
    static LogoCustomPosition fromJson(const Json& object);
    Json toJson() const;

    // "pixels" in any letter case; anything else, and none, is ratio.
    static LogoPositionUnit parseUnit(const std::optional<QString>& text);
};

struct LogoSettings {
    // Without an image no logo is drawn.
    std::optional<QString> image;
    // "top", "center", "bottom" or "custom" (then customPosition); the title logo treats any
    // other word as "center".
    QString position = QStringLiteral("center");
    std::optional<LogoCustomPosition> customPosition;
    // Added to the computed point.
    std::optional<LogoOffset> offset;
    double scale = 1.0;

    static LogoSettings fromJson(const Json& object);
    // "position", "scale", then the optional parts that are set.
    Json toJson() const;
};

struct AudioSettings {
    // Handed to the audio service unchanged.
    std::optional<QString> bgm;

    static AudioSettings fromJson(const Json& object);
    Json toJson() const;
};

struct BackgroundSettings {
    // For every season without a variant.
    QString image;
    // In file order.
    std::optional<OrderedMap<Season, QString>> seasonVariants;

    // Season keys are matched in any letter case; keys naming no season are skipped unread.
    static BackgroundSettings fromJson(const Json& object);
    // "season_variants" only when it holds a variant.
    Json toJson() const;

    // The season's variant when a season is given and has one, else the base image.
    QString getImageForSeason(std::optional<Season> season) const;
};

// One UI screen's entry. Read from the grouped layout (objects "background", "logo", "audio")
// when "background" is given, else from the older flat layout; always written grouped.
struct UiBackgroundConfig {
    QString nameJa;
    QString nameEn;
    BackgroundSettings background;
    std::optional<LogoSettings> logo;
    std::optional<AudioSettings> audio;

    static UiBackgroundConfig fromJson(const Json& object);
    // "logo" and "audio" only when present.
    Json toJson() const;

    QString getBackgroundForSeason(std::optional<Season> season) const;
};

// A background drawn without an image: a "gradient" of colors along direction, or a "color"
// fill. Colours are hexadecimal texts; the background manager decides what the words mean.
struct PlaceholderBackground {
    QString type;
    std::optional<QStringList> colors;
    std::optional<QString> color;
    // "vertical", "horizontal" or "diagonal", in any letter case.
    std::optional<QString> direction;

    static PlaceholderBackground fromJson(const Json& object);
    // The optional parts only when set.
    Json toJson() const;
};

// The three background tables of the system data, built once at start-up.
struct BackgroundConfigs {
    // Each in file order. "ui_backgrounds" of ui_config.json, by UI-screen key.
    OrderedMap<QString, UiBackgroundConfig> uiBackgrounds;
    // "placeholder_backgrounds" of ui_config.json.
    OrderedMap<QString, PlaceholderBackground> placeholderBackgrounds;
    // "background_fallback" of game_config.json.
    OrderedMap<QString, PlaceholderBackground> fallbackBackgrounds;

    // Each reads one table object whole: any entry that fails fails the table. Only the fallback
    // table skips names beginning with "_" (they are its comments), whatever their value.
    static OrderedMap<QString, UiBackgroundConfig> readUiBackgrounds(const Json& table);
    static OrderedMap<QString, PlaceholderBackground> readPlaceholderBackgrounds(const Json& table);
    static OrderedMap<QString, PlaceholderBackground> readFallbackBackgrounds(const Json& table);

    std::optional<UiBackgroundConfig> getUiBackground(const QString& key) const;
    // The entries named "default"; no other name is ever looked up.
    std::optional<PlaceholderBackground> getPlaceholder() const;
    std::optional<PlaceholderBackground> getFallback() const;
};

} // namespace velmoria
