#pragma once

#include "models/game_config.h"
#include "models/location.h"
#include "models/player_config.h"
#include "models/sound_config.h"
#include "models/staff_roll.h"
#include "models/ui_background.h"
#include "models/ui_config.h"
#include "services/file_service.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace velmoria {

// The engine's own configuration, loaded once at start-up.
struct SystemData {
    GameConfig gameConfig;
    QList<Location> locations;
    // The ids that locations.json lists, even where its locations fall back to the built-in
    // ones; none when the file or its list cannot be read. The MOD validator knows these.
    QStringList listedLocationIds;
    BackgroundConfigs backgroundConfigs;
    PlayerConfig playerConfig;
    std::optional<UiSounds> uiSounds;
    StaffRollConfig staffRollConfig;
    UiConfig uiConfig;
};

// Reads the configuration files among the assets. game_config.json is required and checked;
// every other file or section falls back silently to built-in values when missing or broken.
class SystemLoader {
public:
    explicit SystemLoader(FileService files = {}) : files_(files) {}

    // Fails with a GameConfigException: "Failed to load game_config.json. This file is required
    // to run the game: " followed by the cause.
    QCoro::Task<GameConfig> loadGameConfig() const;
    QCoro::Task<QList<Location>> loadDefaultLocations() const;
    QCoro::Task<PlayerConfig> loadPlayerConfig() const;
    QCoro::Task<OrderedMap<QString, UiBackgroundConfig>> loadUiBackgrounds() const;
    QCoro::Task<OrderedMap<QString, PlaceholderBackground>> loadPlaceholderBackgrounds() const;
    QCoro::Task<OrderedMap<QString, PlaceholderBackground>> loadFallbackBackgrounds() const;
    QCoro::Task<std::optional<UiSounds>> loadUiSounds() const;
    QCoro::Task<StaffRollConfig> loadStaffRoll() const;
    // Everything, one loader after the other, with game_config.json and ui_config.json each
    // read once for all of their sections; fails only as loadGameConfig does.
    QCoro::Task<SystemData> loadSystemData() const;

    // The times of day must be eight, each named, whose next links form one cycle through all
    // of them. Throws VelmoriaException.
    static void validateGameConfig(const GameConfig& config);

    static QList<Location> builtInLocations();
    static PlayerConfig builtInPlayerConfig();
    static StaffRollConfig builtInStaffRoll();

private:
    // game_config.json's record and the object it was read from, which holds more sections;
    // fails as loadGameConfig does.
    QCoro::Task<std::pair<GameConfig, Json>> readGameConfig() const;
    // The asset's object, or nothing when it is missing or broken.
    QCoro::Task<std::optional<Json>> readOptionalAsset(QString assetPath) const;

    FileService files_;
};

} // namespace velmoria
