/*
 * Defines the closed sets of values of the data model and, beside each, the table that ties its
 * values to their names. The templates in enum_info.h walk these tables: enumFromName turns a text
 * into a value, enumNameView a value into its text, and the JSON serializer writes that text. A
 * value added to an enumeration without a row in its table still compiles, but its name comes out
 * empty and no text leads to it. Renaming a row changes what is read and written, while renaming a
 * value in code does not.
 */
#pragma once

#include "models/enum_info.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace velmoria {

// Every closed set of values of the data model. JSON holds a value by its exact name; the order
// of each EnumInfo table is the declaration order, which name lookup walks.

template<typename E>
using EnumEntry = std::pair<E, std::string_view>;

// Also names the keys of a character's maps by protagonist, where just the first two occur. A
// Character starts out as unspecified until its gender is set.
enum class Gender { male, female, other, unspecified };

template<>
struct EnumInfo<Gender> {
    // The helpers in enum_info.h put this name into their messages, as in "x" is not a Gender. It
    // is spelled by hand, so it must follow a renaming of the type.
    static constexpr std::string_view typeName = "Gender";
    // The length is deduced from the rows, so a new value needs a row but no count to adjust.
    static constexpr auto values = std::to_array<EnumEntry<Gender>>({
        {Gender::male, "male"},
        {Gender::female, "female"},
        {Gender::other, "other"},
        {Gender::unspecified, "unspecified"},
    });
};

// The names double as keys in gallery content: galleryPath looks for "winter" in a path object
// before it tries "default".
enum class Season { spring, summer, autumn, winter };

template<>
struct EnumInfo<Season> {
    static constexpr std::string_view typeName = "Season";
    static constexpr auto values = std::to_array<EnumEntry<Season>>({
        {Season::spring, "spring"},
        {Season::summer, "summer"},
        {Season::autumn, "autumn"},
        {Season::winter, "winter"},
    });
};

// Monday is 0 here, whereas tm_wday of the C library counts from Sunday as 0, so a plain cast
// between the two names the wrong day.
enum class DayOfWeek { monday, tuesday, wednesday, thursday, friday, saturday, sunday };

template<>
struct EnumInfo<DayOfWeek> {
    static constexpr std::string_view typeName = "DayOfWeek";
    static constexpr auto values = std::to_array<EnumEntry<DayOfWeek>>({
        {DayOfWeek::monday, "monday"},
        {DayOfWeek::tuesday, "tuesday"},
        {DayOfWeek::wednesday, "wednesday"},
        {DayOfWeek::thursday, "thursday"},
        {DayOfWeek::friday, "friday"},
        {DayOfWeek::saturday, "saturday"},
        {DayOfWeek::sunday, "sunday"},
    });
};

// The eight times of a game day; which one follows which is configured, not fixed here.
enum class TimeOfDay {
    earlyMorning,
    morning,
    afternoon,
    evening,
    night,
    dayEnd,
    beforeDayChange,
    afterDayChange
};

template<>
struct EnumInfo<TimeOfDay> {
    static constexpr std::string_view typeName = "TimeOfDay";
    // The capitals inside a name count: "earlyMorning" is found, "earlymorning" is not.
    static constexpr auto values = std::to_array<EnumEntry<TimeOfDay>>({
        {TimeOfDay::earlyMorning, "earlyMorning"},
        {TimeOfDay::morning, "morning"},
        {TimeOfDay::afternoon, "afternoon"},
        {TimeOfDay::evening, "evening"},
        {TimeOfDay::night, "night"},
        {TimeOfDay::dayEnd, "dayEnd"},
        {TimeOfDay::beforeDayChange, "beforeDayChange"},
        {TimeOfDay::afterDayChange, "afterDayChange"},
    });
};

// Lowest first. `friend` is a keyword, so that value is spelled friend_ in code; its name stays
// "friend".
enum class Relationship { dislike, acquaintance, friend_, bestFriend, dating };

// The spelling in code does not reach JSON: "friend" gives friend_, while the text "friend_" gives
// nothing. Values compare by their place in the enumeration, so friend_ is less than bestFriend,
// and a new level has to go in at its rank, in the table as well to keep enumValues in order.
template<>
struct EnumInfo<Relationship> {
    static constexpr std::string_view typeName = "Relationship";
    static constexpr auto values = std::to_array<EnumEntry<Relationship>>({
        {Relationship::dislike, "dislike"},
        {Relationship::acquaintance, "acquaintance"},
        {Relationship::friend_, "friend"},
        {Relationship::bestFriend, "bestFriend"},
        {Relationship::dating, "dating"},
    });
};

// Kept apart from Relationship: a character's toJson writes this one per gender under
// "relationship_type", and the level of Relationship into the entries of "initial_stats".
enum class RelationshipType { romance, friendship };

template<>
struct EnumInfo<RelationshipType> {
    static constexpr std::string_view typeName = "RelationshipType";
    static constexpr auto values = std::to_array<EnumEntry<RelationshipType>>({
        {RelationshipType::romance, "romance"},
        {RelationshipType::friendship, "friendship"},
    });
};

// "random" is a name in SceneType too. The lookup is told which enumeration it serves, so the same
// text gives the value of the type asked for.
enum class EventType { story, date, random, batting, special };

template<>
struct EnumInfo<EventType> {
    static constexpr std::string_view typeName = "EventType";
    static constexpr auto values = std::to_array<EnumEntry<EventType>>({
        {EventType::story, "story"},
        {EventType::date, "date"},
        {EventType::random, "random"},
        {EventType::batting, "batting"},
        {EventType::special, "special"},
    });
};

enum class SceneType {
    image,
    dialogue,
    choice,
    conditional,
    random,
    characterShow,
    characterHide,
    endingTitle,
    timeAdvance,
    locationChange,
    unlockCharacter,
    end
};

template<>
struct EnumInfo<SceneType> {
    static constexpr std::string_view typeName = "SceneType";
    // A misspelt name such as "charactershow" matches no row: enumFromName gives nothing, and
    // toEnum throws a FormatException with the text, the type and the key.
    static constexpr auto values = std::to_array<EnumEntry<SceneType>>({
        {SceneType::image, "image"},
        {SceneType::dialogue, "dialogue"},
        {SceneType::choice, "choice"},
        {SceneType::conditional, "conditional"},
        {SceneType::random, "random"},
        {SceneType::characterShow, "characterShow"},
        {SceneType::characterHide, "characterHide"},
        {SceneType::endingTitle, "endingTitle"},
        {SceneType::timeAdvance, "timeAdvance"},
        {SceneType::locationChange, "locationChange"},
        {SceneType::unlockCharacter, "unlockCharacter"},
        {SceneType::end, "end"},
    });
};

// trueEnd cannot be shortened in code, since true is a keyword. Unlike friend_, its longer
// spelling is also its name in JSON, so the text "true" finds nothing.
enum class EndingType { bad, normal, good, best, trueEnd, friendship };

template<>
struct EnumInfo<EndingType> {
    static constexpr std::string_view typeName = "EndingType";
    static constexpr auto values = std::to_array<EnumEntry<EndingType>>({
        {EndingType::bad, "bad"},
        {EndingType::normal, "normal"},
        {EndingType::good, "good"},
        {EndingType::best, "best"},
        {EndingType::trueEnd, "trueEnd"},
        {EndingType::friendship, "friendship"},
    });
};

// No value stands for an unknown place. A value-initialised LocationType is outdoor, so a missing
// one has to be held as an empty optional, as optionalEnum returns it.
enum class LocationType { outdoor, home, school, indoor };

template<>
struct EnumInfo<LocationType> {
    static constexpr std::string_view typeName = "LocationType";
    static constexpr auto values = std::to_array<EnumEntry<LocationType>>({
        {LocationType::outdoor, "outdoor"},
        {LocationType::home, "home"},
        {LocationType::school, "school"},
        {LocationType::indoor, "indoor"},
    });
};

// As with the other sets, the fallback passed to enumOr does not cover a wrong name: "Casual" with
// a capital still throws.
enum class NicknameType { suffix, casual, intimate, romantic };

template<>
struct EnumInfo<NicknameType> {
    static constexpr std::string_view typeName = "NicknameType";
    static constexpr auto values = std::to_array<EnumEntry<NicknameType>>({
        {NicknameType::suffix, "suffix"},
        {NicknameType::casual, "casual"},
        {NicknameType::intimate, "intimate"},
        {NicknameType::romantic, "romantic"},
    });
};

// Where a portrait stands on the event screen. Scenes carry it as free text, so it is never
// looked up by name: see characterPositionFromText.
enum class CharacterPosition { left, center, right };

// The table serves the way from value to name. A lookup through it would be stricter than
// characterPositionFromText, refusing "LEFT" and giving nothing where that function gives center.
template<>
struct EnumInfo<CharacterPosition> {
    static constexpr std::string_view typeName = "CharacterPosition";
    static constexpr auto values = std::to_array<EnumEntry<CharacterPosition>>({
        {CharacterPosition::left, "left"},
        {CharacterPosition::center, "center"},
        {CharacterPosition::right, "right"},
    });
};

// "left" and "right" in any letter case; any other text, or none, stands in the centre.
CharacterPosition characterPositionFromText(const std::optional<QString>& text);

// What the current background music of a game comes from.
enum class BgmSource { none, location, character, event };

// none is a value with a name of its own, written as the text "none" and not as null or a missing
// key.
template<>
struct EnumInfo<BgmSource> {
    static constexpr std::string_view typeName = "BgmSource";
    static constexpr auto values = std::to_array<EnumEntry<BgmSource>>({
        {BgmSource::none, "none"},
        {BgmSource::location, "location"},
        {BgmSource::character, "character"},
        {BgmSource::event, "event"},
    });
};

// The event interpreter's state, in the order of its course; never stored.
enum class EventExecutionState { idle, loading, executing, waiting, completed, error };

// With this table enumText can name a state in a message, for example
// "EventExecutionState.waiting".
template<>
struct EnumInfo<EventExecutionState> {
    static constexpr std::string_view typeName = "EventExecutionState";
    static constexpr auto values = std::to_array<EnumEntry<EventExecutionState>>({
        {EventExecutionState::idle, "idle"},
        {EventExecutionState::loading, "loading"},
        {EventExecutionState::executing, "executing"},
        {EventExecutionState::waiting, "waiting"},
        {EventExecutionState::completed, "completed"},
        {EventExecutionState::error, "error"},
    });
};

// How a custom logo position is measured: fractions of the reference area, or reference pixels.
enum class LogoPositionUnit { ratio, pixels };

// The unit decides what a number means: 0.5 is half of the reference area as ratio, but half a
// reference pixel as pixels.
template<>
struct EnumInfo<LogoPositionUnit> {
    static constexpr std::string_view typeName = "LogoPositionUnit";
    static constexpr auto values = std::to_array<EnumEntry<LogoPositionUnit>>({
        {LogoPositionUnit::ratio, "ratio"},
        {LogoPositionUnit::pixels, "pixels"},
    });
};

// The corner of a logo that its custom position names.
enum class LogoAlignment { center, topLeft, topRight, bottomLeft, bottomRight };

// The corner names put the vertical part first: "topLeft" is found, "leftTop" and "top_left" are
// not.
template<>
struct EnumInfo<LogoAlignment> {
    static constexpr std::string_view typeName = "LogoAlignment";
    static constexpr auto values = std::to_array<EnumEntry<LogoAlignment>>({
        {LogoAlignment::center, "center"},
        {LogoAlignment::topLeft, "topLeft"},
        {LogoAlignment::topRight, "topRight"},
        {LogoAlignment::bottomLeft, "bottomLeft"},
        {LogoAlignment::bottomRight, "bottomRight"},
    });
};

} // namespace velmoria
