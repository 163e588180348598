#pragma once

#include "models/date_time.h"
#include "models/game_state.h"
#include "models/json_reader.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace velmoria {

// One save slot: 1 to 10 for the manual slots, 0 for the autosave.
struct SaveData {
    std::int64_t slotNumber = 0;
    QString saveName;
    TimePoint savedAt{};
    GameState gameState;
    // Read and written back; nothing in the game sets it.
    std::optional<QString> thumbnail;
    std::int64_t playTimeSeconds = 0;
    // Shown on the save and load screens; nothing compares or converts it.
    QString gameVersion;

    // Every key but "thumbnail" is required; a game state that fails to read fails the record.
    static SaveData fromJson(const Json& object);
    // "thumbnail" only when set.
    Json toJson() const;

    bool operator==(const SaveData&) const = default;
};

} // namespace velmoria
