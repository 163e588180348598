#pragma once

#include "models/date_time.h"
#include "models/enums.h"
#include "models/game_config.h"
#include "models/json_reader.h"
#include "models/ordered_map.h"
#include "models/ordered_set.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmoria {

// A character's stats by name, in the order they were first set.
using StatMap = OrderedMap<QString, std::int64_t>;

// The protagonist. Never changes during a game.
struct Player {
    QString id = QStringLiteral("player");
    QString familyName;
    QString givenName;
    std::optional<QString> nickname;
    Gender gender = Gender::male;
    std::int64_t age = 17;
    QString gradeJa = QStringLiteral("高校2年生");
    QString gradeEn = QStringLiteral("High School 2nd Year");
    // Carried for the name display; nothing here interprets it.
    QString displayNameFormat = QStringLiteral("given");

    static Player fromJson(const Json& object);
    // All nine keys, "nickname" as null when none.
    Json toJson() const;

    // Family name first for "ja", given name first for any other language.
    QString getFullName(const QString& language) const;

    bool operator==(const Player&) const = default;
};

// One character's progress in a game.
struct CharacterState {
    QString characterId;
    StatMap stats;
    Relationship relationship = Relationship::acquaintance;
    // Carried from older saves and written back; completions are recorded on the game state.
    QStringList completedEvents;
    // Carried and written back; nothing sets it.
    std::optional<QString> currentEnding;
    bool isUnlocked = false;

    struct Changes {
        std::optional<StatMap> stats{};
        std::optional<Relationship> relationship{};
        std::optional<bool> isUnlocked{};
    };

    static CharacterState fromJson(const Json& object);
    // All six keys, "current_ending" as null when none.
    Json toJson() const;

    // A given change replaces its field; the id, completed events and ending are always kept.
    CharacterState copyWith(const Changes& changes) const;

    // The relationship that the stats "affection" and "intimacy" give. A character who is dating
    // stays dating; stats never lead to dating.
    static Relationship calculateRelationship(const StatMap& stats,
                                              const RelationshipConfig& config,
                                              Relationship current);

    bool operator==(const CharacterState&) const = default;
};

// The whole state of one game, an immutable snapshot: every move makes a new one with copyWith.
// Collections are shared between successive states; change a copy and hand it to copyWith.
struct GameState {
    // The budgets of the first day; later days take theirs from the game configuration.
    static constexpr std::int64_t initialActions = 5;
    static constexpr std::int64_t initialLocationSelections = 3;

    std::int64_t currentDay = 1;
    DayOfWeek dayOfWeek = DayOfWeek::monday;
    TimeOfDay currentTime = TimeOfDay::afterDayChange;
    Season season = Season::spring;
    // May be "my_room", which stands for the protagonist's gendered room.
    QString currentLocation;
    Player player;
    OrderedMap<QString, CharacterState> characters;
    OrderedSet<QString> flags;
    // Any JSON value; a null value counts as an absent variable.
    OrderedMap<QString, Json> variables;
    // "<character id>_<event id>", in completion order.
    QStringList completedEvents;
    TimePoint lastPlayed{};
    std::int64_t actionsRemainingToday = initialActions;
    std::int64_t locationSelectionsRemainingToday = initialLocationSelections;
    std::int64_t locationSelectionsAtDayStart = initialLocationSelections;
    // The day each event with a cooldown last ran, by "<character id>_<event id>".
    OrderedMap<QString, std::int64_t> eventLastExecutedDay;
    OrderedSet<QString> enabledModIds;
    BgmSource currentBgmSource = BgmSource::none;
    std::optional<QString> currentBgm;

    // The season, the player and the enabled MODs have no entry: they never change in a game.
    struct Changes {
        std::optional<std::int64_t> currentDay{};
        std::optional<DayOfWeek> dayOfWeek{};
        std::optional<TimeOfDay> currentTime{};
        std::optional<QString> currentLocation{};
        std::optional<OrderedMap<QString, CharacterState>> characters{};
        std::optional<OrderedSet<QString>> flags{};
        std::optional<OrderedMap<QString, Json>> variables{};
        std::optional<QStringList> completedEvents{};
        std::optional<TimePoint> lastPlayed{};
        std::optional<std::int64_t> actionsRemainingToday{};
        std::optional<std::int64_t> locationSelectionsRemainingToday{};
        std::optional<std::int64_t> locationSelectionsAtDayStart{};
        std::optional<OrderedMap<QString, std::int64_t>> eventLastExecutedDay{};
        std::optional<BgmSource> currentBgmSource{};
        std::optional<QString> currentBgm{};
    };

    // Day 1 just after the day change, last played now, with the fixed first-day budgets.
    static GameState initial(const OrderedSet<QString>& enabledModIds, const QString& location,
                             const Player& player, Season season, DayOfWeek dayOfWeek);

    // Fails with a FormatException on a missing required key, a wrong type, an unknown
    // enumeration name or an unreadable date. Selections left are not stored: a game read back
    // has as many as its day began with.
    static GameState fromJson(const Json& object);
    // "location_selections_remaining_today" is never written; "current_bgm" only when set.
    Json toJson() const;

    // A given change replaces its field. None keeps, so the music can never be cleared.
    GameState copyWith(const Changes& changes) const;

    bool isSchoolDay(const GameConfig& config) const;
    // School day and a configured time marked as school time.
    bool isSchoolTime(const GameConfig& config) const;

    bool operator==(const GameState&) const = default;
};

// The time of day the configuration names after the given one. Fails with a VelmoriaException
// when the configuration has no entry for it.
TimeOfDay getNextTimeOfDay(TimeOfDay current, const GameConfig& config);

// Sunday is followed by Monday.
DayOfWeek getNextDayOfWeek(DayOfWeek current);

} // namespace velmoria
