#pragma once

#include "models/game_config.h"
#include "models/game_state.h"
#include "models/save_data.h"
#include "services/storage_service.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace velmoria {

// Turns game states into save records and back, over the storage service.
class SaveManager {
public:
    static constexpr std::int64_t autoSaveSlot = 0;

    SaveManager(StorageService storageService, GameConfig gameConfig);

    // Writes "save_<slot>.json"; write failures reach the caller.
    QCoro::Task<> save(std::int64_t slotNumber, GameState state, QString saveName) const;
    // Writes "autosave.json" as slot 0 named "Auto Save".
    QCoro::Task<> autoSave(GameState state) const;
    // None for an empty or unreadable slot.
    QCoro::Task<std::optional<GameState>> load(std::int64_t slotNumber) const;
    QCoro::Task<std::optional<GameState>> loadAutoSave() const;
    // Every readable manual save.
    QCoro::Task<QList<SaveData>> getSaveList() const;

private:
    // Saved now, without thumbnail; play time is not tracked, so always 0 seconds.
    SaveData makeSaveData(std::int64_t slotNumber, const QString& saveName,
                          const GameState& state) const;

    StorageService storageService_;
    GameConfig gameConfig_;
};

} // namespace velmoria
