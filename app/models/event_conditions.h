#pragma once

#include "models/enums.h"
#include "models/game_state.h"
#include "models/json_reader.h"
#include "models/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmoria {

// A comparison of an integer with a fixed value: "==", "!=", ">", "<", ">=" or "<=".
struct IntCondition {
    // `operator` is a keyword.
    QString operator_;
    std::int64_t value = 0;

    // The operator must be a text and the value an integer; the operator is not checked here.
    static IntCondition fromJson(const Json& object);
    Json toJson() const;

    // `number` stands on the left ("number >= value"). An unknown operator never holds.
    bool evaluate(std::int64_t number) const;

    bool operator==(const IntCondition&) const = default;
};

// A test of one game variable: "exists", "not_exists", "==", "!=", ">", "<", ">=" or "<=".
struct VariableCondition {
    QString operator_;
    // Any JSON value as read; a null is the same as none.
    std::optional<Json> value;

    static VariableCondition fromJson(const Json& object);
    // "value" only when set.
    Json toJson() const;

    // `variable` is the variable's value, nullptr (or a JSON null) when the game has none.
    // Numbers compare by value whether integer or real; the ordering operators hold only between
    // two numbers; a list or object from content never equals a game variable; "==" without a
    // value holds exactly for an absent variable. An unknown operator never holds.
    bool evaluate(const Json* variable) const;

    bool operator==(const VariableCondition&) const = default;
};

// The day a game variable names, if any: an integer, or a real without a fractional part (5.0,
// as a script's variable change or a save may hold it), within the range of day numbers. Every
// comparison of a variable with a day goes through this one rule.
std::optional<std::int64_t> dayNamedBy(const Json& value);

// The conditions under which an event may run, an ending is reached or a conditional branch is
// taken. A condition that is set must hold; one that is none takes no part, so a record with
// nothing set always holds. Reading never sets a condition to an empty list or map.
struct EventConditions {
    // Each holds for the current day number.
    std::optional<QList<IntCondition>> day;
    std::optional<QList<TimeOfDay>> time;
    // Location ids; "my_room" on either side stands for the protagonist's gendered room.
    std::optional<QStringList> locations;
    std::optional<QList<Season>> seasons;
    // Each holds for the character's stat of that name, 0 when it has none.
    std::optional<OrderedMap<QString, IntCondition>> stats;
    std::optional<QStringList> requiredFlags;
    std::optional<QStringList> forbiddenFlags;
    // Character ids that must have a state in the game and be unlocked.
    std::optional<QStringList> otherCharactersEnabled;
    std::optional<QList<Gender>> playerGender;
    // Language codes; tested only when the caller gives one (conditional scenes do).
    std::optional<QStringList> language;
    std::optional<QList<DayOfWeek>> dayOfWeek;
    std::optional<QStringList> requiredMods;
    // The relationship of the character concerned must be one of these.
    std::optional<QList<Relationship>> requiredRelationship;
    // The name of a variable that must name the current day (see dayNamedBy).
    std::optional<QString> dayEqualsVariable;
    std::optional<OrderedMap<QString, VariableCondition>> variables;

    // A key of the wrong shape (a text where a list belongs, an empty list) leaves its
    // condition unset; a wrong element inside a list or map that counts fails the whole read.
    static EventConditions fromJson(const Json& object);
    // Only the conditions that are set.
    Json toJson() const;

    // True when every condition that is set holds, tested in a fixed order that stops at the
    // first failure. `stats` are those of the character whose event, ending or scene is decided.
    // Conditions that cannot be tested (a relationship without a character, a day variable that
    // names no day) do not hold.
    bool isSatisfied(const GameState& state, const StatMap& stats,
                     const std::optional<QString>& characterId,
                     const std::optional<QString>& languageCode) const;

    bool operator==(const EventConditions&) const = default;
};

} // namespace velmoria
