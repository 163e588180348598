// A character written back as JSON, the derived names and descriptions in place of the legacy keys.
#include "character.h"

namespace velmoria {

// Optional fields without a value leave their key out, while the other collections are written
// even when empty. The JSON type keeps insertion order, so the order of these assignments is the
// order of the keys in the output.
Json Character::toJson() const
{
    Json object = Json::object();
    object["id"] = id;
    object["family_name_ja"] = familyNameJa;
    object["given_name_ja"] = givenNameJa;
    object["family_name_en"] = familyNameEn;
    object["given_name_en"] = givenNameEn;
    // The map becomes an array in the map's order. Its keys are not written, so only what each
    // nickname's own toJson holds is carried over.
    Json nicknameList = Json::array();
    for (const auto& [nicknameId, nickname] : nicknames)
        nicknameList.push_back(nickname.toJson());
    object["nicknames"] = std::move(nicknameList);
    object["age"] = age;
    if (birthday)
        object["birthday"] = *birthday;
    if (bloodType)
        object["blood_type"] = *bloodType;
    if (height)
        object["height"] = *height;
    object["description_ja"] = descriptionJa;
    object["description_en"] = descriptionEn;
    object["personality_tags_ja"] = personalityTagsJa;
    object["personality_tags_en"] = personalityTagsEn;
    object["hobby_ja"] = hobbyJa;
    object["hobby_en"] = hobbyEn;
    object["favorite_things_ja"] = favoriteThingsJa;
    object["favorite_things_en"] = favoriteThingsEn;
    object["dislike_things_ja"] = dislikeThingsJa;
    object["dislike_things_en"] = dislikeThingsEn;
    object["portraits"] = portraits.toJson();
    if (eventPortraits) {
        Json table = Json::object();
        // Two levels of keys: each inner object is filled completely before it is moved into the
        // table under its outer key.
        for (const auto& [outerKey, paths] : *eventPortraits) {
            Json inner = Json::object();
            for (const auto& [key, path] : paths)
                inner[key.toStdString()] = path;
            table[outerKey.toStdString()] = std::move(inner);
        }
        object["event_portraits"] = std::move(table);
    }
    // Each entry stands under its map key and also carries its own "id", as CgMetadata::toJson and
    // BgmMetadata::toJson write it.
    if (cgGallery) {
        Json gallery = Json::object();
        for (const auto& [cgId, cg] : *cgGallery)
            gallery[cgId.toStdString()] = cg.toJson();
        object["cg_gallery"] = std::move(gallery);
    }
    if (themeBgm)
        object["theme_bgm"] = *themeBgm;
    if (bgmGallery) {
        Json gallery = Json::object();
        for (const auto& [bgmId, bgm] : *bgmGallery)
            gallery[bgmId.toStdString()] = bgm.toJson();
        object["bgm_gallery"] = std::move(gallery);
    }
    if (voiceActor)
        object["voice_actor"] = *voiceActor;
    if (defaultScale)
        object["default_scale"] = *defaultScale;
    // The serializer in enum_info.h turns the value into its name, so the default is written as
    // "unspecified".
    object["gender"] = gender;

    Json types = Json::object();
    for (const auto& [key, type] : relationshipType)
        types[key.toStdString()] = type;
    object["relationship_type"] = std::move(types);

    // No list leaves the key out, while an empty list is written as an empty array, so the two
    // stay distinct.
    if (targetPlayerGender) {
        Json genders = Json::array();
        for (const Gender target : *targetPlayerGender)
            genders.push_back(target);
        object["target_player_gender"] = std::move(genders);
    }

    // Each gender's entry carries the relationship it stands for, so that reading the written
    // object gives the same per-gender results without initialRelationship.
    Json stats = Json::object();
    for (const auto& [key, entry] : initialStats) {
        // The relationship is added to a copy, as this method must leave the character unchanged.
        Json written = entry;
        // Within this block gender is the one named by the key and hides the character's own
        // gender field. An entry under any other key is written as it is.
        if (const auto gender = enumFromName<Gender>(key);
            gender && (*gender == Gender::male || *gender == Gender::female)) {
            // With initialRelationship at friend_, an entry that names no relationship gains
            // "friend", while one that names "dating" keeps it. When the call gives none, for
            // instance because the entry's text is no Relationship, the copy stays as it was.
            if (const auto relationship = getInitialRelationshipForPlayer(*gender))
                written["relationship"] = *relationship;
        }
        stats[key.toStdString()] = std::move(written);
    }
    object["initial_stats"] = std::move(stats);

    Json ranges = Json::object();
    for (const auto& [stat, range] : statRanges)
        ranges[stat.toStdString()] = range.toJson();
    object["stat_ranges"] = std::move(ranges);

    // A condition without a value becomes null, so its gender key is kept. The text "always" is
    // not restored, since the field holds none for it too.
    Json conditions = Json::object();
    for (const auto& [key, condition] : unlockConditions)
        conditions[key.toStdString()] = condition ? Json(*condition) : Json();
    object["unlock_conditions"] = std::move(conditions);

    Json eventList = Json::array();
    for (const EventDefinition& event : events)
        eventList.push_back(event.toJson());
    object["events"] = std::move(eventList);
    return object;
}

} // namespace velmoria
