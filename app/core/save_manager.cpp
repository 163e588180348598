/*
 * Wraps game states in save records for the storage service and unwraps them again on loading.
 * Manual and automatic saves share one record builder and differ in the slot, the name and the
 * storage call. Loading hands back only the state, while the save list gives whole records.
 */
#include "save_manager.h"

#include <chrono>

namespace velmoria {

SaveManager::SaveManager(StorageService storageService, GameConfig gameConfig)
    : storageService_(std::move(storageService)), gameConfig_(std::move(gameConfig))
{
}

SaveData SaveManager::makeSaveData(std::int64_t slotNumber, const QString& saveName,
                                   const GameState& state) const
{
    SaveData data;
    data.slotNumber = slotNumber;
    data.saveName = saveName;
    // The system clock may tick finer than a microsecond; the cast drops the remainder.
    data.savedAt =
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    data.gameState = state;
    data.playTimeSeconds = 0;
    data.gameVersion = gameConfig_.gameVersion;
    return data;
}

// The state and the name are taken by value because a coroutine keeps its parameters in its own
// frame, so the caller's objects may change or go away while the write is awaited.
QCoro::Task<> SaveManager::save(std::int64_t slotNumber, GameState state, QString saveName) const
{
    co_await storageService_.saveSaveData(slotNumber, makeSaveData(slotNumber, saveName, state));
}

QCoro::Task<> SaveManager::autoSave(GameState state) const
{
    co_await storageService_.saveAutoSave(
        makeSaveData(autoSaveSlot, QStringLiteral("Auto Save"), state));
}

QCoro::Task<std::optional<GameState>> SaveManager::load(std::int64_t slotNumber) const
{
    const std::optional<SaveData> data = co_await storageService_.loadSaveData(slotNumber);
    // An absent record is passed on as no state, so the caller can tell it from a loaded game.
    if (!data)
        co_return std::nullopt;
    co_return data->gameState;
}

QCoro::Task<std::optional<GameState>> SaveManager::loadAutoSave() const
{
    const std::optional<SaveData> data = co_await storageService_.loadAutoSave();
    if (!data)
        co_return std::nullopt;
    co_return data->gameState;
}

QCoro::Task<QList<SaveData>> SaveManager::getSaveList() const
{
    co_return co_await storageService_.getAllSaveData();
}

} // namespace velmoria
