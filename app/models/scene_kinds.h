#pragma once

#include "models/enums.h"
#include "models/event_conditions.h"
#include "models/json_reader.h"
#include "models/scene.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmoria {

// The twelve kinds of scene. Each reader fails with a FormatException on a missing required key,
// a value of the wrong kind or an unknown enumeration name; the script reader then drops the
// scene. Each toJson writes "scene_id", "type", then the kind's fields in their declaration
// order, an optional one only when present.

// Shows a background or a CG.
struct ImageScene final : Scene {
    // A location id, or an image path inside the MOD folder.
    std::optional<QString> background;
    // Shown in place of background.
    std::optional<QString> customBackgroundPath;
    // Absent: the background above. false: back to the background of the game's current location.
    // Any other value: the id of a CG of the event character, which clears the portraits.
    std::optional<Json> cg;
    SceneBgm bgm;
    SceneSe se;
    SceneVoice voice;
    SceneStateChanges stateChanges;

    static ImageScene fromJson(const Json& object);

    // The text of a dialogue line, a choice prompt or an option for the locale's language. The
    // first present of "text_en", "text_ja", "text" decides for English, of "text_ja",
    // "text_en", "text" for any other language; a deciding value that is not a text fails rather
    // than falling through to the next key.
    static QString getLocalizedText(const Json& object, const QLocale& locale);

    SceneType type() const override { return SceneType::image; }
    Json toJson() const override;
};

// One line of speech or narration; the interpreter waits for a tap. Written in this field order,
// which differs from the other kinds'.
struct DialogueScene final : Scene {
    // Absent for narration, "player" for the protagonist, otherwise a character id.
    std::optional<QString> character;
    // A text ("smile", "casual.smile"), or an object from season names and "default" to texts.
    std::optional<Json> portrait;
    // Kept and written back.
    std::optional<QString> customPortraitPath;
    std::optional<QString> eventPortrait;
    std::optional<Season> portraitSeason;
    // Shown when the line shows no CG.
    std::optional<QString> background;
    // Absent or false: no CG; any other value: the id of a CG, which clears the portraits.
    std::optional<Json> cg;
    std::optional<QString> nextScene;
    // Shown in place of the speaker's own name when not empty.
    std::optional<QString> nameDisplay;
    // In the language the script was read for.
    QString text;
    SceneVoice voice;
    SceneBgm bgm;
    SceneSe se;
    // Written stats first.
    SceneStateChanges stateChanges;
    // Free text: see characterPositionFromText.
    std::optional<QString> position;
    std::optional<PortraitEffects> effects;
    // Kept and written back.
    std::optional<QStringList> unlockCharacters;

    static DialogueScene fromJson(const Json& object, const QLocale& locale);

    std::optional<QString> getPortraitForSeason(Season season) const;

    SceneType type() const override { return SceneType::dialogue; }
    Json toJson() const override;
};

// One option of a choice scene; not a scene. The event screen also builds options directly, with
// their placeholders replaced.
struct Choice {
    QString choiceId;
    // In the language the script was read for.
    QString text;
    // Applied when the option is picked; written stats first. The braces let a designated
    // initialiser leave the optional fields out.
    SceneStateChanges stateChanges{};
    std::optional<QString> nextScene{};
    // Kept and written back.
    std::optional<QStringList> unlockCharacters{};

    static Choice fromJson(const Json& object, const QLocale& locale);
    Json toJson() const;
};

// Offers options; the interpreter waits for the pick. It has no state changes of its own.
struct ChoiceScene final : Scene {
    // The prompt, in the language the script was read for; only the options are shown.
    QString text;
    // In display order; possibly empty.
    QList<Choice> choices;
    // Kept and written back.
    std::optional<std::int64_t> timeLimit;
    SceneBgm bgm;
    SceneSe se;
    SceneVoice voice;

    static ChoiceScene fromJson(const Json& object, const QLocale& locale);

    SceneType type() const override { return SceneType::choice; }
    Json toJson() const override;
};

// One branch of a conditional scene; not a scene.
struct ConditionalBranch {
    EventConditions conditions;
    QString nextScene;

    static ConditionalBranch fromJson(const Json& object);
    Json toJson() const;
};

// Goes to the next scene of the first branch whose conditions hold, else to defaultNextScene.
struct ConditionalScene final : Scene {
    QList<ConditionalBranch> branches;
    std::optional<QString> defaultNextScene;
    SceneBgm bgm;
    SceneSe se;
    SceneVoice voice;
    SceneStateChanges stateChanges;

    static ConditionalScene fromJson(const Json& object);

    SceneType type() const override { return SceneType::conditional; }
    Json toJson() const override;
};

// Jumps to one of nextScenes with equal chance; an empty list goes on in order.
struct RandomScene final : Scene {
    QStringList nextScenes;
    SceneBgm bgm;
    SceneSe se;
    SceneVoice voice;
    SceneStateChanges stateChanges;

    static RandomScene fromJson(const Json& object);

    SceneType type() const override { return SceneType::random; }
    Json toJson() const override;
};

// Shows or replaces a character's portrait.
struct CharacterShowScene final : Scene {
    QString character;
    // As for a dialogue line; absent shows the emotion "normal". Written as null when absent.
    std::optional<Json> portrait;
    // Free text: see characterPositionFromText.
    std::optional<QString> position;
    std::optional<PortraitEffects> effects;
    SceneBgm bgm;
    SceneSe se;
    SceneVoice voice;
    SceneStateChanges stateChanges;

    static CharacterShowScene fromJson(const Json& object);

    std::optional<QString> getPortraitForSeason(Season season) const;

    SceneType type() const override { return SceneType::characterShow; }
    Json toJson() const override;
};

// Hides one character's portrait, or every one.
struct CharacterHideScene final : Scene {
    // Absent or "all": every character.
    std::optional<QString> character;
    SceneBgm bgm;
    SceneSe se;
    SceneVoice voice;
    SceneStateChanges stateChanges;

    // A missing "scene_id" fails with a message of its own.
    static CharacterHideScene fromJson(const Json& object);

    SceneType type() const override { return SceneType::characterHide; }
    Json toJson() const override;
};

// An ending's title card. The titles and the type are kept and written back.
struct EndingTitleScene final : Scene {
    QString titleJa;
    QString titleEn;
    EndingType endingType = EndingType::normal;
    SceneBgm bgm;
    SceneSe se;
    SceneVoice voice;
    SceneStateChanges stateChanges;

    static EndingTitleScene fromJson(const Json& object);

    SceneType type() const override { return SceneType::endingTitle; }
    Json toJson() const override;
};

// Advances the game's time step by step until this time of day.
struct TimeAdvanceScene final : Scene {
    TimeOfDay advanceToTime = TimeOfDay::morning;
    SceneBgm bgm;
    SceneSe se;
    SceneVoice voice;
    SceneStateChanges stateChanges;

    static TimeAdvanceScene fromJson(const Json& object);

    SceneType type() const override { return SceneType::timeAdvance; }
    Json toJson() const override;
};

// Moves the protagonist; the location also becomes the background.
struct LocationChangeScene final : Scene {
    QString location;
    SceneBgm bgm;
    SceneSe se;
    SceneVoice voice;
    SceneStateChanges stateChanges;

    static LocationChangeScene fromJson(const Json& object);

    SceneType type() const override { return SceneType::locationChange; }
    Json toJson() const override;
};

// Names characters to unlock; kept and written back. It has no voice keys.
struct UnlockCharacterScene final : Scene {
    QStringList characters;
    SceneBgm bgm;
    SceneSe se;
    SceneStateChanges stateChanges;

    static UnlockCharacterScene fromJson(const Json& object);

    SceneType type() const override { return SceneType::unlockCharacter; }
    Json toJson() const override;
};

// Ends the event. Its state changes and battingCancel are applied when the event completes.
// Written in this field order, state changes before audio.
struct EndScene final : Scene {
    SceneStateChanges stateChanges;
    // Kept and written back.
    std::optional<QStringList> unlockCharacters;
    // Cancels the pending batting events; written only when true.
    bool battingCancel = false;
    SceneBgm bgm;
    SceneSe se;
    SceneVoice voice;

    static EndScene fromJson(const Json& object);

    SceneType type() const override { return SceneType::end; }
    Json toJson() const override;
};

// Calls the visitor with the scene as its own kind and returns what it returns. The visitor must
// take every kind and return the same type for each, so a kind that a visitor forgets fails to
// compile.
template<typename Visitor>
decltype(auto) visitScene(const Scene& scene, Visitor&& visitor)
{
    // Safe downcasts: each SceneType belongs to exactly one final kind, which reports it.
    switch (scene.type()) {
    case SceneType::image:
        return visitor(static_cast<const ImageScene&>(scene));
    case SceneType::dialogue:
        return visitor(static_cast<const DialogueScene&>(scene));
    case SceneType::choice:
        return visitor(static_cast<const ChoiceScene&>(scene));
    case SceneType::conditional:
        return visitor(static_cast<const ConditionalScene&>(scene));
    case SceneType::random:
        return visitor(static_cast<const RandomScene&>(scene));
    case SceneType::characterShow:
        return visitor(static_cast<const CharacterShowScene&>(scene));
    case SceneType::characterHide:
        return visitor(static_cast<const CharacterHideScene&>(scene));
    case SceneType::endingTitle:
        return visitor(static_cast<const EndingTitleScene&>(scene));
    case SceneType::timeAdvance:
        return visitor(static_cast<const TimeAdvanceScene&>(scene));
    case SceneType::locationChange:
        return visitor(static_cast<const LocationChangeScene&>(scene));
    case SceneType::unlockCharacter:
        return visitor(static_cast<const UnlockCharacterScene&>(scene));
    case SceneType::end:
        return visitor(static_cast<const EndScene&>(scene));
    }
    Q_UNREACHABLE();
}

} // namespace velmoria
