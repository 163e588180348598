#pragma once

#include "models/enums.h"
#include "models/json_reader.h"
#include "models/ordered_map.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace velmoria {

// The parts shared by the scene kinds of an event script. Every optional key that is absent or
// null stays absent here: the interpreter and the screens supply the defaults, so that a script
// writes back as it was written.

// The "bgm" keys: music to start, stop, pause or resume. Fades are in seconds.
struct SceneBgm {
    // An id or a path; "stop" stops the music.
    std::optional<QString> bgm;
    std::optional<double> fadeIn;
    std::optional<double> fadeOut;
    std::optional<double> volume;
    // "pause", "resume" or "stop" act on the current music in place of "bgm".
    std::optional<QString> action;

    static SceneBgm fromJson(const Json& scene);
    // Appends the present keys: "bgm", "bgm_fade_in", "bgm_fade_out", "bgm_volume", "bgm_action".
    void writeTo(Json& scene) const;
};

// The "se" keys: a sound effect played once.
struct SceneSe {
    std::optional<QString> se;
    std::optional<double> fadeIn;
    std::optional<double> fadeOut;
    std::optional<double> volume;
    // "stop" stops every playing effect in place of "se".
    std::optional<QString> action;

    static SceneSe fromJson(const Json& scene);
    // Appends the present keys: "se", "se_fade_in", "se_fade_out", "se_volume", "se_action".
    void writeTo(Json& scene) const;
};

// The "voice" keys: one voice file per language.
struct SceneVoice {
    std::optional<QString> voiceJa;
    std::optional<QString> voiceEn;
    std::optional<double> fadeIn;
    std::optional<double> fadeOut;
    std::optional<double> volume;
    // "stop" stops the current voice in place of playing one.
    std::optional<QString> action;

    static SceneVoice fromJson(const Json& scene);
    // Appends the present keys: "voice_ja", "voice_en", "voice_fade_in", "voice_fade_out",
    // "voice_volume", "voice_action".
    void writeTo(Json& scene) const;
};

// Stat deltas by stat name. The maps of a scene keep file order, so that a script writes back as
// it was read.
using StatChanges = OrderedMap<QString, std::int64_t>;
// Stat deltas for other characters, by character id.
using StatChangesFor = OrderedMap<QString, StatChanges>;

// The changes to the game that a scene or an option carries; the event screen applies them.
struct SceneStateChanges {
    std::optional<QStringList> flagsSet;
    std::optional<QStringList> flagsUnset;
    // Merged into the game's variables.
    std::optional<OrderedMap<QString, Json>> variables;
    // For the event's own character. Deltas must be JSON integers.
    std::optional<StatChanges> statChanges;
    std::optional<StatChangesFor> statChangesFor;
    // The name of a Relationship value, kept as written.
    std::optional<QString> relationship;

    static SceneStateChanges fromJson(const Json& object);
    // Appends the present keys in the scenes' order: "flags_set", "flags_unset", "variables",
    // "stat_changes", "stat_changes_for", "relationship".
    void writeTo(Json& object) const;
    // Appends the present keys in the order of dialogue lines and options: "stat_changes",
    // "stat_changes_for", "flags_set", "flags_unset", "variables", "relationship".
    void writeStatsFirstTo(Json& object) const;
};

// Optional adjustments of a portrait; the event screen supplies what is absent.
struct PortraitEffects {
    std::optional<double> scale;
    // 0 to 1; 0 or less hides the portrait.
    std::optional<double> opacity;
    // 1 leaves the portrait unchanged.
    std::optional<double> brightness;
    std::optional<double> offsetX;
    std::optional<double> offsetY;
    // Tint colour; the tint applies only with colorIntensity beside it.
    std::optional<QString> color;
    std::optional<double> colorIntensity;
    std::optional<double> colorBrightness;

    static PortraitEffects fromJson(const Json& object);
    // The present keys only; no key present writes an empty object.
    Json toJson() const;
};

// The portrait text of a "portrait" value for a season. A text is taken whatever the season. An
// object maps season names and "default" to texts: the season's key decides when present (its
// null gives none, without trying "default"), else "default", else none; a decided value that is
// neither a text nor null fails. Any other value, or none, gives none.
std::optional<QString> portraitForSeason(const std::optional<Json>& portrait, Season season);

// Sets the key only when the value is present.
template<typename T>
void writeIfSet(Json& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object[key] = *value;
}

// One scene of an event script: the abstract base of the twelve kinds (scene_kinds.h). Scenes
// are immutable and shared; a script holds them as std::shared_ptr<const Scene>. Find a scene's
// kind with visitScene (scene_kinds.h).
class Scene {
public:
    // The target of jumps; ids need not be unique, and a jump takes the first scene with the id.
    QString sceneId;

    virtual ~Scene() = default;

    // Fixed by the kind.
    virtual SceneType type() const = 0;
    // "scene_id", "type", then the kind's own keys in its order.
    virtual Json toJson() const = 0;

    // The kind that "type" names, read by that kind's reader. "type" is read in snake_case or
    // as the SceneType name itself. The locale selects the texts of dialogue lines and choices.
    // Fails when "type" is missing, is not a text or names no kind, or when the kind fails.
    static std::shared_ptr<const Scene> fromJson(const Json& object, const QLocale& locale);

protected:
    Scene() = default;
    Scene(const Scene&) = default;
    Scene(Scene&&) = default;
    Scene& operator=(const Scene&) = default;
    Scene& operator=(Scene&&) = default;

    // A new object holding "scene_id" and "type", the start of every kind's toJson.
    Json jsonHead() const;

private:
    // "character_show" -> "characterShow": every part after an underscore gets its first letter
    // upper-cased; empty parts vanish.
    static QString snakeCaseToCamelCase(const QString& text);
};

} // namespace velmoria
