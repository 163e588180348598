/*
 * Reads, writes and tests the conditions that decide whether an event, an ending or a conditional
 * scene is open. EventConditions::fromJson leaves a condition none when its key is absent, empty
 * or of the wrong shape, while a wrong element inside a list or map that counts fails the read.
 * isSatisfied then checks the conditions that are set against the game state, passing day numbers
 * and stats to IntCondition and game variables to VariableCondition. The game state is only read
 * here, so a test has no effect on later ones.
 */
#include "event_conditions.h"

#include "models/location_id.h"

#include <algorithm>
#include <cmath>

namespace velmoria {

namespace {

// Reading

// A list key takes part only as a JSON list with at least one element.
const Json* takenList(const Json& object, std::string_view key)
{
    const Json* value = json::find(object, key);
    return value && value->is_array() && !value->empty() ? value : nullptr;
}

// A map key takes part only as a JSON object with at least one entry.
const Json* takenMap(const Json& object, std::string_view key)
{
    const Json* value = json::find(object, key);
    return value && value->is_object() && !value->empty() ? value : nullptr;
}

// None means that the condition takes no part. Once the list counts, its elements are converted
// strictly, with the key passed along for the error message.
std::optional<QStringList> readTextList(const Json& object, std::string_view key)
{
    if (const Json* list = takenList(object, key))
        return json::toStringList(*list, key);
    return std::nullopt;
}

template<NamedEnum E>
QList<E> readEnumElements(const Json& list, std::string_view key)
{
    QList<E> values;
    // The index goes into the key of each element, starting at 0, so that a failure points at the
    // element and not just at the list.
    std::size_t index = 0;
    for (const Json& element : list)
        values.append(json::toEnum<E>(element, json::elementKey(key, index++)));
    return values;
}

template<NamedEnum E>
std::optional<QList<E>> readEnumList(const Json& object, std::string_view key)
{
    if (const Json* list = takenList(object, key))
        return readEnumElements<E>(*list, key);
    return std::nullopt;
}

// A single relationship may stand as a text instead of a list of one.
std::optional<QList<Relationship>> readRelationships(const Json& object)
{
    constexpr std::string_view key = "required_relationship";
    if (const Json* list = takenList(object, key))
        return readEnumElements<Relationship>(*list, key);
    // An empty list also gets this far, but it is no text and so ends as none.
    if (const Json* value = json::find(object, key); value && value->is_string())
        return QList<Relationship>{json::toEnum<Relationship>(*value, key)};
    return std::nullopt;
}

// Serves both stats and variables; Condition only needs a static fromJson that takes an object. An
// entry whose value is not an object fails the read under the entry's own name.
template<typename Condition>
std::optional<OrderedMap<QString, Condition>> readConditionMap(const Json& object,
                                                               std::string_view key)
{
    const Json* map = takenMap(object, key);
    if (!map)
        return std::nullopt;
    OrderedMap<QString, Condition> conditions;
    for (const auto& [name, value] : map->items())
        conditions.insert(QString::fromStdString(name),
                          Condition::fromJson(json::toObject(value, name)));
    return conditions;
}

// Each element is a full comparison, so a range of days takes two: ">=" 3 and "<=" 5 together hold
// on days 3, 4 and 5.
std::optional<QList<IntCondition>> readDayConditions(const Json& object)
{
    constexpr std::string_view key = "day";
    const Json* list = takenList(object, key);
    if (!list)
        return std::nullopt;
    QList<IntCondition> conditions;
    std::size_t index = 0;
    for (const Json& element : *list)
        conditions.append(
            IntCondition::fromJson(json::toObject(element, json::elementKey(key, index++))));
    return conditions;
}

// Writing

template<typename T>
Json writeList(const QList<T>& values)
{
    Json list = Json::array();
    for (const T& value : values) {
        // Records such as IntCondition write themselves, while enum values go through their
        // conversion to Json. The choice is made at compile time, so an element type without
        // toJson still compiles.
        if constexpr (requires { value.toJson(); })
            list.push_back(value.toJson());
        else
            list.push_back(Json(value));
    }
    return list;
}

template<typename Condition>
Json writeConditionMap(const OrderedMap<QString, Condition>& conditions)
{
    Json object = Json::object();
    for (const auto& [name, condition] : conditions)
        object[name.toStdString()] = condition.toJson();
    return object;
}

// Evaluation

bool isNone(const Json* value)
{
    // A missing value and a JSON null count as the same thing throughout the evaluation.
    return !value || value->is_null();
}

// Numbers by value (7 equals 7.0), texts and truth values by content, none only to none. A list
// or object from content is never the very list or object a game variable holds.
bool variableEquals(const Json* variable, const Json* operand)
{
    // Past this point both pointers are set and may be dereferenced. Two absent values are equal,
    // but an absent variable does not equal 0, false or an empty text.
    if (isNone(variable) || isNone(operand))
        return isNone(variable) && isNone(operand);
    if (variable->is_structured() || operand->is_structured())
        return false;
    // The JSON library compares an integer with a real by value and unlike kinds as unequal.
    return *variable == *operand;
}

bool bothNumbers(const Json* variable, const Json* operand)
{
    // The none checks come first because is_number is called through the pointers.
    return !isNone(variable) && !isNone(operand) && variable->is_number() && operand->is_number();
}

bool locationMatches(const QStringList& locations, const GameState& state)
{
    // Both sides are resolved with the same gender, so "my_room" in the conditions matches the
    // gendered id in the state and the reverse. The current location is the same for every
    // candidate and is resolved once.
    const Gender gender = state.player.gender;
    const QString current = resolveLocationId(state.currentLocation, gender);
    return std::ranges::any_of(locations, [&](const QString& location) {
        return resolveLocationId(location, gender) == current;
    });
}

bool statsHold(const OrderedMap<QString, IntCondition>& conditions, const StatMap& stats)
{
    // A missing stat counts as 0 and does not fail by itself: "<=" 0 holds for it, ">=" 1 does
    // not.
    return std::ranges::all_of(conditions, [&](const auto& entry) {
        return entry.second.evaluate(stats.value(entry.first, 0));
    });
}

bool charactersUnlocked(const QStringList& ids, const GameState& state)
{
    return std::ranges::all_of(ids, [&](const QString& id) {
        // An id without a state in the game fails the condition just like a locked character.
        const CharacterState* character = state.characters.find(id);
        return character && character->isUnlocked;
    });
}

bool relationshipHolds(const QList<Relationship>& allowed, const GameState& state,
                       const std::optional<QString>& characterId)
{
    // Without a character there is no relationship to compare, so a condition that is set fails
    // instead of being skipped.
    if (!characterId)
        return false;
    const CharacterState* character = state.characters.find(*characterId);
    return character && allowed.contains(character->relationship);
}

bool dayMatchesVariable(const QString& name, const GameState& state)
{
    const Json* value = state.variables.find(name);
    // An optional without a value never equals a number, so a variable that names no day fails
    // here without a check of its own. On day 5 both 5 and 5.0 match, while 5.5 and the text "5"
    // do not.
    return value && dayNamedBy(*value) == state.currentDay;
}

bool variablesHold(const OrderedMap<QString, VariableCondition>& conditions, const GameState& state)
{
    // An absent variable is passed on as nullptr and not rejected here, since "not_exists" and
    // some comparisons hold for it.
    return std::ranges::all_of(conditions, [&](const auto& entry) {
        return entry.second.evaluate(state.variables.find(entry.first));
    });
}

} // namespace

std::optional<std::int64_t> dayNamedBy(const Json& value)
{
    // Integers take their own path because a double cannot hold every int64: 9007199254740993
    // would turn into 9007199254740992 on the way.
    if (value.is_number_integer()) {
        try {
            return json::toInt64(value, "day");
        } catch (const FormatException&) {
            // An unsigned integer beyond the int64 range.
            return std::nullopt;
        }
    }
    if (value.is_number_float()) {
        const double day = value.get<double>();
        // 2^63 is the first double beyond the int64 range; -2^63 is the last one in it.
        constexpr double limit = 9223372036854775808.0;
        // All checks must pass before the cast, since casting a real outside the int64 range is
        // undefined. NaN and the infinities stop at isfinite, and 5.5 stops at trunc, which gives
        // 5. The upper bound is exclusive and the lower one inclusive.
        if (std::isfinite(day) && std::trunc(day) == day && day >= -limit && day < limit)
            return static_cast<std::int64_t>(day);
    }
    return std::nullopt;
}

// IntCondition

IntCondition IntCondition::fromJson(const Json& object)
{
    // An operator text that evaluate does not know is kept as read, and toJson writes it back
    // unchanged.
    IntCondition condition;
    condition.operator_ = json::requireString(object, "operator");
    condition.value = json::requireInt64(object, "value");
    return condition;
}

Json IntCondition::toJson() const
{
    Json object = Json::object();
    object["operator"] = operator_;
    object["value"] = value;
    return object;
}

bool IntCondition::evaluate(std::int64_t number) const
{
    if (operator_ == u"==")
        return number == value;
    if (operator_ == u"!=")
        return number != value;
    if (operator_ == u">")
        return number > value;
    if (operator_ == u"<")
        return number < value;
    if (operator_ == u">=")
        return number >= value;
    if (operator_ == u"<=")
        return number <= value;
    // A misspelt operator such as "=>" ends here, so it keeps its event closed instead of opening
    // it.
    return false;
}

// VariableCondition

VariableCondition VariableCondition::fromJson(const Json& object)
{
    VariableCondition condition;
    condition.operator_ = json::requireString(object, "operator");
    // The value is copied, so the condition does not depend on the source object afterwards. Its
    // kind is not checked here; evaluate deals with unsuitable kinds.
    if (const Json* value = json::find(object, "value"))
        condition.value = *value;
    return condition;
}

Json VariableCondition::toJson() const
{
    Json object = Json::object();
    object["operator"] = operator_;
    if (value)
        object["value"] = *value;
    return object;
}

bool VariableCondition::evaluate(const Json* variable) const
{
    // A missing operand gets the same form as a missing variable, nullptr, so the helpers treat
    // both sides alike. The pointer refers to this condition's own value.
    const Json* operand = value ? &*value : nullptr;
    // The two existence tests come before any use of the operand, so a "value" given with them has
    // no effect.
    if (operator_ == u"exists")
        return !isNone(variable);
    if (operator_ == u"not_exists")
        return isNone(variable);
    if (operator_ == u"==")
        return variableEquals(variable, operand);
    // This is the exact opposite of "==", so it also holds where the kinds differ: an absent
    // variable is "!=" 3, and so is the text "3".
    if (operator_ == u"!=")
        return !variableEquals(variable, operand);
    // This guard must stay ahead of the ordering operators. They dereference both pointers, and
    // the JSON library would otherwise order unlike kinds by their type, making the text "2"
    // greater than the number 10.
    if (!bothNumbers(variable, operand))
        return false;
    if (operator_ == u">")
        return *variable > *operand;
    if (operator_ == u"<")
        return *variable < *operand;
    if (operator_ == u">=")
        return *variable >= *operand;
    if (operator_ == u"<=")
        return *variable <= *operand;
    return false;
}

// EventConditions

EventConditions EventConditions::fromJson(const Json& object)
{
    EventConditions conditions;
    conditions.stats = readConditionMap<IntCondition>(object, "stats");
    conditions.requiredFlags = readTextList(object, "required_flags");
    conditions.forbiddenFlags = readTextList(object, "forbidden_flags");
    conditions.time = readEnumList<TimeOfDay>(object, "time");
    conditions.locations = readTextList(object, "locations");
    conditions.seasons = readEnumList<Season>(object, "seasons");
    conditions.otherCharactersEnabled = readTextList(object, "other_characters_enabled");
    conditions.playerGender = readEnumList<Gender>(object, "player_gender");
    conditions.language = readTextList(object, "language");
    conditions.dayOfWeek = readEnumList<DayOfWeek>(object, "day_of_week");
    conditions.day = readDayConditions(object);
    conditions.requiredMods = readTextList(object, "required_mods");
    conditions.requiredRelationship = readRelationships(object);
    // A value that is not a text leaves the condition unset, in line with the lists and maps of
    // the wrong shape.
    if (const Json* name = json::find(object, "day_equals_variable"); name && name->is_string())
        conditions.dayEqualsVariable = json::toString(*name, "day_equals_variable");
    conditions.variables = readConditionMap<VariableCondition>(object, "variables");
    return conditions;
}

Json EventConditions::toJson() const
{
    Json object = Json::object();
    if (day)
        object["day"] = writeList(*day);
    if (time)
        object["time"] = writeList(*time);
    if (locations)
        object["locations"] = *locations;
    if (seasons)
        object["seasons"] = writeList(*seasons);
    if (stats)
        object["stats"] = writeConditionMap(*stats);
    if (requiredFlags)
        object["required_flags"] = *requiredFlags;
    if (forbiddenFlags)
        object["forbidden_flags"] = *forbiddenFlags;
    if (otherCharactersEnabled)
        object["other_characters_enabled"] = *otherCharactersEnabled;
    if (playerGender)
        object["player_gender"] = writeList(*playerGender);
    if (language)
        object["language"] = *language;
    if (dayOfWeek)
        object["day_of_week"] = writeList(*dayOfWeek);
    if (requiredMods)
        object["required_mods"] = *requiredMods;
    // An empty relationship list is left out, whereas the other lists are written even when empty.
    // Reading takes an empty list as unset in either case.
    if (requiredRelationship && !requiredRelationship->isEmpty())
        object["required_relationship"] = writeList(*requiredRelationship);
    if (dayEqualsVariable)
        object["day_equals_variable"] = *dayEqualsVariable;
    if (variables)
        object["variables"] = writeConditionMap(*variables);
    return object;
}

bool EventConditions::isSatisfied(const GameState& state, const StatMap& characterStats,
                                  const std::optional<QString>& characterId,
                                  const std::optional<QString>& languageCode) const
{
    // These predicates refer to the state by reference and are used only within this call.
    const auto isFlagSet = [&](const QString& flag) { return state.flags.contains(flag); };
    const auto isModEnabled = [&](const QString& id) { return state.enabledModIds.contains(id); };
    const auto holdsForDay = [&](const IntCondition& c) { return c.evaluate(state.currentDay); };

    // A set but empty list, which only code can produce, depends on the test used: with all_of, as
    // here, it holds, while with contains, as for time below, it never does.
    if (day && !std::ranges::all_of(*day, holdsForDay))
        return false;
    if (time && !time->contains(state.currentTime))
        return false;
    if (locations && !locationMatches(*locations, state))
        return false;
    if (seasons && !seasons->contains(state.season))
        return false;
    if (dayOfWeek && !dayOfWeek->contains(state.dayOfWeek))
        return false;
    if (stats && !statsHold(*stats, characterStats))
        return false;
    if (requiredFlags && !std::ranges::all_of(*requiredFlags, isFlagSet))
        return false;
    // One flag from this list is enough to fail, whereas every required flag must be present.
    if (forbiddenFlags && std::ranges::any_of(*forbiddenFlags, isFlagSet))
        return false;
    if (otherCharactersEnabled && !charactersUnlocked(*otherCharactersEnabled, state))
        return false;
    if (playerGender && !playerGender->contains(state.player.gender))
        return false;
    // Only conditional scenes pass a language; events and endings ignore this condition.
    if (language && languageCode && !language->contains(*languageCode))
        return false;
    if (requiredMods && !std::ranges::all_of(*requiredMods, isModEnabled))
        return false;
    // The relationship is looked up in the state by characterId, while the stats arrive as an
    // argument, so the caller must pass both for the same character.
    if (requiredRelationship && !relationshipHolds(*requiredRelationship, state, characterId))
        return false;
    if (dayEqualsVariable && !dayMatchesVariable(*dayEqualsVariable, state))
        return false;
    if (variables && !variablesHold(*variables, state))
        return false;
    // Reached at once when nothing is set, which is why a default EventConditions holds in every
    // state.
    return true;
}

} // namespace velmoria
