/*
 * Reads and writes nicknames with their nested unlock conditions. Nickname hands each list element
 * to Condition, which requires only a type, and one bad element fails the whole nickname.
 */
#include "nickname.h"

namespace velmoria {

Condition Condition::fromJson(const Json& object)
{
    Condition condition;
    condition.type = json::requireString(object, "type");
    condition.operator_ = json::optionalString(object, "operator");
    // The operand is copied out of the parsed object, so the condition does not depend on that
    // object staying alive.
    if (const Json* value = json::find(object, "value"))
        condition.value = *value;
    return condition;
}

Json Condition::toJson() const
{
    Json object = Json::object();
    object["type"] = type;
    if (operator_)
        object["operator"] = *operator_;
    if (value)
        object["value"] = *value;
    return object;
}

Nickname Nickname::fromJson(const Json& object)
{
    Nickname nickname;
    nickname.id = json::requireString(object, "id");
    nickname.textJa = json::requireString(object, "text_ja");
    nickname.textEn = json::requireString(object, "text_en");
    nickname.type = json::requireEnum<NicknameType>(object, "type");
    // Priority and the condition list are the only keys that may be absent here; they read as 0
    // and an empty list.
    nickname.priority = json::optionalInt64(object, "priority").value_or(0);
    if (const Json* conditions = json::optionalArray(object, "unlock_conditions")) {
        std::size_t index = 0;
        for (const Json& element : *conditions) {
            // The element's position goes into the key, counted from 0, so an error can tell which
            // condition is malformed.
            const std::string key = json::elementKey("unlock_conditions", index++);
            nickname.unlockConditions.append(Condition::fromJson(json::toObject(element, key)));
        }
    }
    return nickname;
}

Json Nickname::toJson() const
{
    Json conditions = Json::array();
    for (const Condition& condition : unlockConditions)
        conditions.push_back(condition.toJson());

    Json object = Json::object();
    object["id"] = id;
    object["text_ja"] = textJa;
    object["text_en"] = textEn;
    object["type"] = type;
    object["priority"] = priority;
    object["unlock_conditions"] = std::move(conditions);
    return object;
}

} // namespace velmoria
