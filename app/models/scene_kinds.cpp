// The kinds of scene that play on the stage: images, lines, choices, branches and portraits. The
// kinds that move the story on past it are in scene_kinds_story.cpp.
#include "scene_kinds.h"

namespace velmoria {

namespace {

// A key that may hold any JSON value; null is the same as absent.
std::optional<Json> optionalValue(const Json& object, std::string_view key)
{
    // The value is copied, so the scene stays valid after the parsed document is gone.
    if (const Json* value = json::find(object, key))
        return *value;
    return std::nullopt;
}

std::optional<PortraitEffects> optionalEffects(const Json& object)
{
    // An empty "effects" object still gives a present PortraitEffects with no field set, which
    // toJson writes back as {}; a missing key gives none.
    if (const Json* effects = json::optionalObject(object, "effects"))
        return PortraitEffects::fromJson(*effects);
    return std::nullopt;
}

// The elements of a required array, each an object read by `read`; the first failure fails all.
template<typename Read>
auto readObjects(const Json& object, std::string_view key, Read read)
{
    // The record type is whatever read returns, so one loop serves both choices and branches. The
    // order of the array is kept.
    QList<decltype(read(object))> records;
    std::size_t index = 0;
    for (const Json& element : json::requireArray(object, key))
        records.append(read(json::toObject(element, json::elementKey(key, index++))));
    return records;
}

template<typename Record>
Json arrayJson(const QList<Record>& records)
{
    // An empty list has to be written as []: a default Json would stay null, and readObjects
    // demands an array when the scene is read again.
    Json array = Json::array();
    for (const Record& record : records)
        array.push_back(record.toJson());
    return array;
}

bool isEnglish(const QLocale& locale)
{
    // The language alone is compared, so en_US and en_GB both count as English. Any other
    // language, Japanese or not, takes the Japanese order in getLocalizedText.
    return QLocale::languageToCode(locale.language()) == QLatin1String("en");
}

} // namespace

ImageScene ImageScene::fromJson(const Json& object)
{
    ImageScene scene;
    scene.sceneId = json::requireString(object, "scene_id");
    scene.background = json::optionalString(object, "background");
    scene.customBackgroundPath = json::optionalString(object, "custom_background_path");
    // cg is kept as raw JSON of whatever type, so its form is not checked here and toJson writes
    // the same value.
    scene.cg = optionalValue(object, "cg");
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.voice = SceneVoice::fromJson(object);
    scene.stateChanges = SceneStateChanges::fromJson(object);
    return scene;
}

QString ImageScene::getLocalizedText(const Json& object, const QLocale& locale)
{
    // With only "text_ja" present, an English locale tries "text_en", finds nothing and takes
    // "text_ja"; with only "text" present, both orders end there.
    static constexpr std::string_view englishOrder[] = {"text_en", "text_ja", "text"};
    static constexpr std::string_view japaneseOrder[] = {"text_ja", "text_en", "text"};
    for (const std::string_view key : isEnglish(locale) ? englishOrder : japaneseOrder) {
        const Json* value = json::find(object, key);
        // A missing or null key moves on to the next one. An empty text is a value like any other
        // and ends the search.
        if (!value)
            continue;
        // A value of the wrong type fails at once, even if a later key holds a text: "text_en": 5
        // gives "text_en must be a String, but got number: 5". The three values go in through one
        // arg call, so a "%1" inside the dumped value is not replaced.
        if (!value->is_string())
            throw FormatException(QStringLiteral("%1 must be a String, but got %2: %3")
                                      .arg(QLatin1String(key.data(), qsizetype(key.size())),
                                           QLatin1String(value->type_name()),
                                           QString::fromStdString(value->dump())));
        return json::toString(*value, key);
    }
    throw FormatException(QStringLiteral("No text field found in scene JSON"));
}

Json ImageScene::toJson() const
{
    Json object = jsonHead();
    writeIfSet(object, "background", background);
    writeIfSet(object, "custom_background_path", customBackgroundPath);
    writeIfSet(object, "cg", cg);
    bgm.writeTo(object);
    se.writeTo(object);
    voice.writeTo(object);
    stateChanges.writeTo(object);
    return object;
}

DialogueScene DialogueScene::fromJson(const Json& object, const QLocale& locale)
{
    DialogueScene scene;
    // The text is read before the id, so a line lacking both is reported for its text. The scene
    // keeps just the text chosen for this locale.
    scene.text = ImageScene::getLocalizedText(object, locale);
    scene.sceneId = json::requireString(object, "scene_id");
    scene.character = json::optionalString(object, "character");
    scene.portrait = optionalValue(object, "portrait");
    scene.customPortraitPath = json::optionalString(object, "custom_portrait_path");
    scene.eventPortrait = json::optionalString(object, "event_portrait");
    scene.portraitSeason = json::optionalEnum<Season>(object, "portrait_season");
    scene.background = json::optionalString(object, "background");
    scene.cg = optionalValue(object, "cg");
    scene.nextScene = json::optionalString(object, "next_scene");
    scene.nameDisplay = json::optionalString(object, "name_display");
    scene.voice = SceneVoice::fromJson(object);
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.stateChanges = SceneStateChanges::fromJson(object);
    scene.position = json::optionalString(object, "position");
    scene.effects = optionalEffects(object);
    scene.unlockCharacters = json::optionalStringList(object, "unlock_characters");
    return scene;
}

// The season comes from the caller, and only portrait is consulted: a caller that wants
// portraitSeason, customPortraitPath or eventPortrait to count has to apply them itself.
std::optional<QString> DialogueScene::getPortraitForSeason(Season season) const
{
    return portraitForSeason(portrait, season);
}

Json DialogueScene::toJson() const
{
    Json object = jsonHead();
    writeIfSet(object, "character", character);
    writeIfSet(object, "portrait", portrait);
    writeIfSet(object, "custom_portrait_path", customPortraitPath);
    writeIfSet(object, "event_portrait", eventPortrait);
    writeIfSet(object, "portrait_season", portraitSeason);
    writeIfSet(object, "background", background);
    writeIfSet(object, "cg", cg);
    writeIfSet(object, "next_scene", nextScene);
    writeIfSet(object, "name_display", nameDisplay);
    // The chosen text goes out under plain "text". getLocalizedText tries that key last, and the
    // language keys are not written, so the line reads back the same in any locale.
    object["text"] = text;
    voice.writeTo(object);
    bgm.writeTo(object);
    se.writeTo(object);
    // Lines and options put stats before flags; the other kinds here that carry state changes use
    // writeTo.
    stateChanges.writeStatsFirstTo(object);
    writeIfSet(object, "position", position);
    if (effects)
        object["effects"] = effects->toJson();
    writeIfSet(object, "unlock_characters", unlockCharacters);
    return object;
}

// Each option picks its text by itself, so one may appear in English beside another that has only
// Japanese.
Choice Choice::fromJson(const Json& object, const QLocale& locale)
{
    Choice choice;
    choice.text = ImageScene::getLocalizedText(object, locale);
    choice.choiceId = json::requireString(object, "choice_id");
    choice.stateChanges = SceneStateChanges::fromJson(object);
    choice.nextScene = json::optionalString(object, "next_scene");
    choice.unlockCharacters = json::optionalStringList(object, "unlock_characters");
    return choice;
}

// An option is not a Scene, so it starts from an empty object instead of jsonHead and has no
// "type".
Json Choice::toJson() const
{
    Json object = Json::object();
    object["choice_id"] = choiceId;
    object["text"] = text;
    stateChanges.writeStatsFirstTo(object);
    writeIfSet(object, "next_scene", nextScene);
    writeIfSet(object, "unlock_characters", unlockCharacters);
    return object;
}

ChoiceScene ChoiceScene::fromJson(const Json& object, const QLocale& locale)
{
    ChoiceScene scene;
    scene.text = ImageScene::getLocalizedText(object, locale);
    scene.sceneId = json::requireString(object, "scene_id");
    // readObjects passes its reader just the element, so the lambda carries the locale. Capturing
    // it by reference is enough, as the lambda is gone before fromJson returns.
    scene.choices = readObjects(object, "choices", [&locale](const Json& choice) {
        return Choice::fromJson(choice, locale);
    });
    scene.timeLimit = json::optionalInt64(object, "time_limit");
    // State changes belong to the options, read in Choice::fromJson; the scene itself reads none.
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.voice = SceneVoice::fromJson(object);
    return scene;
}

Json ChoiceScene::toJson() const
{
    Json object = jsonHead();
    object["text"] = text;
    object["choices"] = arrayJson(choices);
    writeIfSet(object, "time_limit", timeLimit);
    bgm.writeTo(object);
    se.writeTo(object);
    voice.writeTo(object);
    return object;
}

ConditionalBranch ConditionalBranch::fromJson(const Json& object)
{
    ConditionalBranch branch;
    // Both keys are required, and a failure here passes up through readObjects, so one bad branch
    // fails the whole conditional scene.
    branch.conditions = EventConditions::fromJson(json::requireObject(object, "conditions"));
    branch.nextScene = json::requireString(object, "next_scene");
    return branch;
}

Json ConditionalBranch::toJson() const
{
    Json object = Json::object();
    object["conditions"] = conditions.toJson();
    object["next_scene"] = nextScene;
    return object;
}

ConditionalScene ConditionalScene::fromJson(const Json& object)
{
    ConditionalScene scene;
    scene.sceneId = json::requireString(object, "scene_id");
    // This reader needs no locale, so the static function is passed as it is.
    scene.branches = readObjects(object, "branches", &ConditionalBranch::fromJson);
    scene.defaultNextScene = json::optionalString(object, "default_next_scene");
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.voice = SceneVoice::fromJson(object);
    scene.stateChanges = SceneStateChanges::fromJson(object);
    return scene;
}

Json ConditionalScene::toJson() const
{
    Json object = jsonHead();
    object["branches"] = arrayJson(branches);
    writeIfSet(object, "default_next_scene", defaultNextScene);
    bgm.writeTo(object);
    se.writeTo(object);
    voice.writeTo(object);
    stateChanges.writeTo(object);
    return object;
}

RandomScene RandomScene::fromJson(const Json& object)
{
    RandomScene scene;
    scene.sceneId = json::requireString(object, "scene_id");
    // The elements are texts, not objects, so this list is not read through readObjects.
    scene.nextScenes = json::toStringList(json::require(object, "next_scenes"), "next_scenes");
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.voice = SceneVoice::fromJson(object);
    scene.stateChanges = SceneStateChanges::fromJson(object);
    return scene;
}

Json RandomScene::toJson() const
{
    Json object = jsonHead();
    object["next_scenes"] = nextScenes;
    bgm.writeTo(object);
    se.writeTo(object);
    voice.writeTo(object);
    stateChanges.writeTo(object);
    return object;
}

CharacterShowScene CharacterShowScene::fromJson(const Json& object)
{
    CharacterShowScene scene;
    scene.sceneId = json::requireString(object, "scene_id");
    // Required here, while a dialogue line and a character_hide scene may leave it out.
    scene.character = json::requireString(object, "character");
    scene.portrait = optionalValue(object, "portrait");
    scene.position = json::optionalString(object, "position");
    scene.effects = optionalEffects(object);
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.voice = SceneVoice::fromJson(object);
    scene.stateChanges = SceneStateChanges::fromJson(object);
    return scene;
}

std::optional<QString> CharacterShowScene::getPortraitForSeason(Season season) const
{
    return portraitForSeason(portrait, season);
}

Json CharacterShowScene::toJson() const
{
    Json object = jsonHead();
    object["character"] = character;
    // The key is written even with no portrait, as null. optionalValue reads null as absent, so
    // the scene comes back unchanged.
    object["portrait"] = portrait.value_or(Json());
    writeIfSet(object, "position", position);
    if (effects)
        object["effects"] = effects->toJson();
    bgm.writeTo(object);
    se.writeTo(object);
    voice.writeTo(object);
    stateChanges.writeTo(object);
    return object;
}

CharacterHideScene CharacterHideScene::fromJson(const Json& object)
{
    // Checking first gives a message that names the kind of scene, which requireString, given just
    // the object and key, could not do.
    if (!json::has(object, "scene_id"))
        throw FormatException(
            QStringLiteral("Required field \"scene_id\" is missing in character_hide scene"));
    CharacterHideScene scene;
    scene.sceneId = json::requireString(object, "scene_id");
    scene.character = json::optionalString(object, "character");
    scene.bgm = SceneBgm::fromJson(object);
    scene.se = SceneSe::fromJson(object);
    scene.voice = SceneVoice::fromJson(object);
    scene.stateChanges = SceneStateChanges::fromJson(object);
    return scene;
}

Json CharacterHideScene::toJson() const
{
    Json object = jsonHead();
    // A scene that names no character is written without the key, not with null as character_show
    // does for its portrait.
    writeIfSet(object, "character", character);
    bgm.writeTo(object);
    se.writeTo(object);
    voice.writeTo(object);
    stateChanges.writeTo(object);
    return object;
}

} // namespace velmoria
