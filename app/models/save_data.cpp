/*
 * Reads a save slot from a JSON object and writes it back under the same keys. fromJson fills a
 * fresh record key by key and returns it after the last one, so a failed read yields no partial
 * save.
 */
#include "save_data.h"

namespace velmoria {

SaveData SaveData::fromJson(const Json& object)
{
    SaveData save;
    save.slotNumber = json::requireInt64(object, "slot_number");
    save.saveName = json::requireString(object, "save_name");
    save.savedAt = json::requireDateTime(object, "saved_at");
    save.gameState = GameState::fromJson(json::requireObject(object, "game_state"));
    save.thumbnail = json::optionalString(object, "thumbnail");
    save.playTimeSeconds = json::requireInt64(object, "play_time_seconds");
    save.gameVersion = json::requireString(object, "game_version");
    return save;
}

Json SaveData::toJson() const
{
    Json object = Json::object();
    object["slot_number"] = slotNumber;
    object["save_name"] = saveName;
    // The time is written as text, so its format must stay one that requireDateTime reads.
    object["saved_at"] = formatIsoDateTime(savedAt);
    object["game_state"] = gameState.toJson();
    if (thumbnail)
        object["thumbnail"] = *thumbnail;
    object["play_time_seconds"] = playTimeSeconds;
    object["game_version"] = gameVersion;
    return object;
}

} // namespace velmoria
