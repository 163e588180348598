// The kinds of scene that move the story on past the stage: an ending's title card, the time, the
// place, the characters unlocked and the end of the event.
#include "scene_kinds.h"

namespace velmoria {

EndingTitleScene EndingTitleScene::fromJson(const Json& object)
{
    EndingTitleScene scene;
    // All keys come from one flat object: the audio and state-change readers below take the same
    // object as the titles. The required ones are read in order, so when several are missing the
    // failure is that of the first.
    scene.sceneId = json::requireString(object, "scene_id");
    scene.titleJa = json::requireString(object, "title_ja");
    scene.titleEn = json::requireString(object, "title_en");
    // A successful read always overwrites the member's default of normal, since a missing or
    // unknown name fails.
    scene.endingType = json::requireEnum<EndingType>(object, "ending_type");
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.voice = SceneVoice::fromJson(object);
    scene.stateChanges = SceneStateChanges::fromJson(object);
    return scene;
}

Json EndingTitleScene::toJson() const
{
    // jsonHead comes first because it puts "scene_id" and "type" in the object; the fields then
    // follow in their declared order.
    Json object = jsonHead();
    object["title_ja"] = titleJa;
    object["title_en"] = titleEn;
    object["ending_type"] = endingType;
    bgm.writeTo(object);
    se.writeTo(object);
    voice.writeTo(object);
    stateChanges.writeTo(object);
    return object;
}

TimeAdvanceScene TimeAdvanceScene::fromJson(const Json& object)
{
    TimeAdvanceScene scene;
    scene.sceneId = json::requireString(object, "scene_id");
    // A script cannot leave the time out and rely on the member's default of morning: a missing
    // key fails the read.
    scene.advanceToTime = json::requireEnum<TimeOfDay>(object, "advance_to_time");
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.voice = SceneVoice::fromJson(object);
    scene.stateChanges = SceneStateChanges::fromJson(object);
    return scene;
}

Json TimeAdvanceScene::toJson() const
{
    Json object = jsonHead();
    object["advance_to_time"] = advanceToTime;
    bgm.writeTo(object);
    se.writeTo(object);
    voice.writeTo(object);
    stateChanges.writeTo(object);
    return object;
}

LocationChangeScene LocationChangeScene::fromJson(const Json& object)
{
    LocationChangeScene scene;
    scene.sceneId = json::requireString(object, "scene_id");
    // Taken as plain text; whether such a place exists is not checked here.
    scene.location = json::requireString(object, "location");
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.voice = SceneVoice::fromJson(object);
    scene.stateChanges = SceneStateChanges::fromJson(object);
    return scene;
}

Json LocationChangeScene::toJson() const
{
    Json object = jsonHead();
    object["location"] = location;
    bgm.writeTo(object);
    se.writeTo(object);
    voice.writeTo(object);
    stateChanges.writeTo(object);
    return object;
}

// This kind has no voice member, so voice keys in the input are not read and do not come back from
// toJson.
UnlockCharacterScene UnlockCharacterScene::fromJson(const Json& object)
{
    UnlockCharacterScene scene;
    scene.sceneId = json::requireString(object, "scene_id");
    // An absent list fails the read, unlike the end scene's "unlock_characters", which may be left
    // out.
    scene.characters = json::toStringList(json::require(object, "characters"), "characters");
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.stateChanges = SceneStateChanges::fromJson(object);
    return scene;
}

Json UnlockCharacterScene::toJson() const
{
    Json object = jsonHead();
    object["characters"] = characters;
    bgm.writeTo(object);
    se.writeTo(object);
    stateChanges.writeTo(object);
    return object;
}

EndScene EndScene::fromJson(const Json& object)
{
    EndScene scene;
    scene.sceneId = json::requireString(object, "scene_id");
    scene.stateChanges = SceneStateChanges::fromJson(object);
    // An absent key stays unset rather than becoming an empty list, so toJson can leave it out
    // again.
    scene.unlockCharacters = json::optionalStringList(object, "unlock_characters");
    scene.battingCancel = json::boolOr(object, "batting_cancel", false);
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.voice = SceneVoice::fromJson(object);
    return scene;
}

Json EndScene::toJson() const
{
    Json object = jsonHead();
    stateChanges.writeTo(object);
    writeIfSet(object, "unlock_characters", unlockCharacters);
    // An explicit false and a missing key end up the same: "batting_cancel": false is written back
    // without the key and reads as false again.
    if (battingCancel)
        object["batting_cancel"] = true;
    bgm.writeTo(object);
    se.writeTo(object);
    voice.writeTo(object);
    return object;
}

} // namespace velmoria
