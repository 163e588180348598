#pragma once

#include "models/enums.h"
#include "models/json_reader.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmoria {

// The rules of a game, read once at start-up from game_config.json and then only read. Every
// record here is an immutable value; a default-constructed section holds the section's defaults.
// Integer keys take JSON integers only; each toJson writes its keys in a fixed order.

// One time of day: how it behaves and which one follows it.
struct TimeOfDayConfig {
    TimeOfDay timeOfDay = TimeOfDay::morning;
    QString nameJa;
    QString nameEn;
    QString descriptionJa;
    QString descriptionEn;
    std::int64_t startHour = 0;
    std::int64_t endHour = 0;
    // No locations are offered and the game runs the available events by itself.
    bool isAutoProgress = false;
    TimeOfDay nextTimeOfDay = TimeOfDay::morning;
    bool showCalendar = false;
    // School time on a school day.
    bool isSchoolTime = false;
    // A location id that becomes current when time advances from here.
    std::optional<QString> forceLocationOnAdvance;
    bool consumeAction = false;

    static TimeOfDayConfig fromJson(const Json& object);
    Json toJson() const;
};

// One weekday: its names, whether it is a school day, and its calendar colour.
struct DayOfWeekConfig {
    DayOfWeek dayOfWeek = DayOfWeek::monday;
    QString nameJa;
    QString nameEn;
    QString shortNameJa;
    QString shortNameEn;
    std::int64_t order = 0;
    bool isSchoolDay = false;
    // Read from "#RRGGBB" or "#AARRGGBB"; an unreadable text is opaque black. Written as
    // "#RRGGBB" without the alpha.
    QColor calendarColor = QColor::fromRgba(0xFF000000);

    static DayOfWeekConfig fromJson(const Json& object);
    Json toJson() const;
};

// The stat range used when a character gives none of its own, and the stat names.
struct StatusConfig {
    std::int64_t defaultMin = -100;
    std::int64_t defaultMax = 100;
    std::int64_t defaultAffection = 0;
    std::int64_t defaultIntimacy = 0;
    std::int64_t defaultTrust = 0;
    QStringList standardStats{QStringLiteral("affection"), QStringLiteral("intimacy"),
                              QStringLiteral("trust")};

    static StatusConfig fromJson(const Json& object);
    Json toJson() const;
};

// Intimacy at or above which a character reaches each relationship level.
struct RelationshipConfig {
    std::int64_t dislikeThreshold = 0;
    std::int64_t acquaintanceThreshold = 0;
    std::int64_t friendThreshold = 30;
    std::int64_t bestFriendThreshold = 70;

    static RelationshipConfig fromJson(const Json& object);
    Json toJson() const;
};

// Event settings, kept and written back.
struct EventConfig {
    std::int64_t defaultPriority = 0;
    std::int64_t highPriority = 100;
    std::int64_t lowPriority = -100;
    std::optional<std::int64_t> defaultChoiceTimeLimit;
    bool enableBattingEvents = true;

    static EventConfig fromJson(const Json& object);
    Json toJson() const;
};

// A size in logical pixels; integers in the file are read as reals and written back as reals.
struct ResolutionConfig {
    double width = 0.0;
    double height = 0.0;
    bool resizable = true;

    static ResolutionConfig fromJson(const Json& object);
    Json toJson() const;
};

struct GameConfig {
    QString gameTitle;
    QString gameTitleEn = QStringLiteral("Velmoria");
    QString gameVersion;
    // The last ordinary day; the day change after it goes to the ending day.
    std::int64_t maxDays = 30;
    std::int64_t endingDay = 31;
    std::int64_t actionsPerDay = 5;
    std::int64_t locationSelectionsPerDay = 3;
    // Left-over plus added selections are cut to this at a day change.
    std::int64_t maxLocationSelections = 5;
    std::int64_t maxSaveSlots = 20;
    std::int64_t autoSaveSlot = 0;
    // Mebibytes.
    std::int64_t maxModSizeMb = 100;
    StatusConfig statusConfig;
    RelationshipConfig relationshipConfig;
    EventConfig eventConfig;
    // In file order; duplicates are kept and the queries take the first.
    QList<TimeOfDayConfig> timeOfDayConfigs;
    QList<DayOfWeekConfig> dayOfWeekConfigs;
    QList<Season> availableSeasons;
    ResolutionConfig designResolution{1920.0, 1080.0, true};
    ResolutionConfig defaultWindowSize{1280.0, 720.0, true};
    std::optional<QString> defaultBgm;
    DayOfWeek calendarStartDay = DayOfWeek::sunday;
    DayOfWeek startDayOfWeek = DayOfWeek::monday;

    // Fails with a FormatException on a missing required key, a value of the wrong type or a
    // text that names no enumeration value. Keys it does not know are dropped.
    static GameConfig fromJson(const Json& object);
    // Every key, defaulted ones included; "default_bgm" only when set.
    Json toJson() const;

    // The first entry for that time of day, or none.
    std::optional<TimeOfDayConfig> getTimeOfDayConfig(TimeOfDay timeOfDay) const;
    // The first entry for that weekday, or none.
    std::optional<DayOfWeekConfig> getDayOfWeekConfig(DayOfWeek dayOfWeek) const;
    // False for a weekday without an entry.
    bool isSchoolDay(DayOfWeek dayOfWeek) const;
    // Only the language code "ja" selects the Japanese name. Without an entry: the value's name
    // ("monday").
    QString getDayOfWeekName(DayOfWeek dayOfWeek, const QString& language) const;
    // Like getDayOfWeekName; without an entry, the first three letters of the name ("mon").
    QString getDayOfWeekShortName(DayOfWeek dayOfWeek, const QString& language) const;
    // Opaque black for a weekday without an entry.
    QColor getDayOfWeekCalendarColor(DayOfWeek dayOfWeek) const;
};

} // namespace velmoria
