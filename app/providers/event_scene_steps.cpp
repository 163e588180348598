// The step of each scene kind and the scene audio of the event interpreter.

#include "event_provider.h"

#include "async/run_detached.h"
#include "async/scheduler.h"
#include "models/json_reader.h"
#include "services/audio_service.h"

#include <QRandomGenerator>

#include <algorithm>
#include <chrono>

namespace velmoria {

namespace {

// Lets the screen draw between the steps of a time advance and after a location change.
constexpr std::chrono::milliseconds settleAfterCallback{10};

// Only a JSON boolean false counts. Null, strings and objects are not false and so pass as a CG.
// The type is tested first, so toBool() is only asked about a boolean.
bool isFalse(const Json& value)
{
    return value.is_boolean() && !json::toBool(value, "cg");
}

// A plain string is used as it stands, any other JSON value in its written form, so the background
// text can carry a structured CG as well.
QString cgText(const Json& cg)
{
    return cg.is_string() ? json::toString(cg, "cg") : QString::fromUtf8(json::write(cg));
}

// Plays nothing for an empty text or the word "stop".
bool isPlayable(const std::optional<QString>& sound)
{
    return sound && !sound->isEmpty() && *sound != QLatin1String("stop");
}

// Runs detached from the scene, so the music data and the character id are taken by value and live
// in the coroutine; the audio service must outlive it. An action wins over volume and track.
// Without one, the volume is set before the track is looked at: a scene with volume 0.5 and no
// track changes the running music's volume and ends there.
QCoro::Task<> playSceneBgm(AudioService& audio, SceneBgm bgm, QString character)
{
    if (bgm.action == QLatin1String("pause")) {
        co_await audio.pauseBgm();
        co_return;
    }
    if (bgm.action == QLatin1String("resume")) {
        co_await audio.resumeBgm();
        co_return;
    }
    if (bgm.action == QLatin1String("stop")) {
        co_await audio.stopBgm(bgm.fadeOut);
        co_return;
    }
    if (bgm.volume)
        co_await audio.setBgmTemporaryVolume(*bgm.volume);
    if (!bgm.bgm || bgm.bgm->isEmpty())
        co_return;
    // As a track name, "stop" ends the music too, but only after a volume given in the same scene
    // has been set.
    if (*bgm.bgm == QLatin1String("stop")) {
        co_await audio.stopBgm(bgm.fadeOut);
        co_return;
    }
    // The call stands apart from its co_await: GCC 12 destroys a braced temporary in a co_await
    // expression twice.
    QCoro::Task<> play = audio.playBgm(*bgm.bgm, {.volume = bgm.volume,
                                                  .fadeIn = bgm.fadeIn,
                                                  .fadeOut = bgm.fadeOut,
                                                  .currentCharacterId = character});
    co_await std::move(play);
}

// Mirrors the branches of playSceneBgm(). An action added there must be added here as well, or a
// scene that carries nothing else never starts the coroutine.
bool hasMusicPart(const SceneBgm& bgm)
{
    return bgm.action == QLatin1String("pause") || bgm.action == QLatin1String("resume") ||
           bgm.action == QLatin1String("stop") || bgm.volume || (bgm.bgm && !bgm.bgm->isEmpty());
}

} // namespace

// ---- Scene audio ----

void EventProvider::playSceneAudio(const SceneBgm& bgm, const SceneSe& se, const SceneVoice* voice,
                                   const QString& audioCharacter)
{
    // Music, effect and voice are all started without being awaited, so a scene step goes on while
    // they load or fade.
    if (hasMusicPart(bgm))
        runDetached(playSceneBgm(audio_, bgm, audioCharacter), QStringLiteral("Scene music"));

    // A stop wins over an effect named in the same scene, which is then not played.
    if (se.action == QLatin1String("stop")) {
        runDetached(audio_.stopAllSe(se.fadeOut), QStringLiteral("Scene effect stop"));
    } else if (isPlayable(se.se)) {
        runDetached(audio_.playSe(*se.se, {.volume = se.volume,
                                           .fadeIn = se.fadeIn,
                                           .currentCharacterId = audioCharacter}),
                    QStringLiteral("Scene effect"));
    }

    // The unlock scene passes null because it has no voice part.
    if (!voice)
        return;
    if (voice->action == QLatin1String("stop")) {
        runDetached(audio_.stopVoice(voice->fadeOut), QStringLiteral("Scene voice stop"));
        return;
    }
    // No fall-back to the other language: a line recorded in one only is silent in the other.
    const std::optional<QString>& line =
        languageCode_ == QLatin1String("en") ? voice->voiceEn : voice->voiceJa;
    if (!isPlayable(line))
        return;
    // The path is looked up before anything is started. A lookup that throws counts as no path:
    // the voice stays silent and the scene still runs.
    std::optional<QString> path;
    try {
        path = audio_.resolveVoicePath(*line, audioCharacter);
    } catch (...) {
    }
    if (path)
        runDetached(
            audio_.playVoice(*path, voice->volume,
                             voice->fadeIn.value_or(audio_.fadeDefaults().defaultVoiceFadeIn),
                             voice->fadeOut.value_or(audio_.fadeDefaults().defaultVoiceFadeOut)),
            QStringLiteral("Scene voice"));
}

// ---- Shared parts of the steps ----

QCoro::Task<EventProvider::SceneStep> EventProvider::runSceneStep(const Scene& scene)
{
    // The overload is picked by the concrete scene type. The scene must stay alive until the
    // returned task ends, since the steps hold it by reference: a time advance reads its target
    // again after each sleep, a location change its location.
    return visitScene(scene, [this](const auto& kind) { return executeScene(kind); });
}

// True for the kinds whose step ends without waiting for the player. The switch has no default
// label, so a compiler can warn when a new kind is not listed; the last return covers values
// outside the enum.
bool EventProvider::handsOverStateChanges(SceneType type)
{
    switch (type) {
    case SceneType::image:
    case SceneType::characterShow:
    case SceneType::characterHide:
    case SceneType::conditional:
    case SceneType::random:
    case SceneType::timeAdvance:
    case SceneType::locationChange:
    case SceneType::endingTitle:
        return true;
    // A line's changes come with the tap, a choice's with the pick, an End scene's at
    // completion; an unlock scene carries none that the game applies.
    case SceneType::dialogue:
    case SceneType::choice:
    case SceneType::unlockCharacter:
    case SceneType::end:
        return false;
    }
    return false;
}

// Empties the stage before CG mode goes on, and while that mode lasts the show and dialogue steps
// place no portraits. The "cg:" prefix marks the text as a CG, whereas locations and plain
// backgrounds are passed without it. It does not notify by itself; that is left to the caller.
void EventProvider::showCg(const Json& cg)
{
    if (!characterDisplays_.isEmpty())
        setCharacterDisplays({});
    setCgMode(true);
    setBackground(QStringLiteral("cg:") + cgText(cg));
}

// With a game state the season decides between portraits. Without one only a plain string can be
// used, and anything else gives no reference.
std::optional<QString> EventProvider::portraitReference(const std::optional<Json>& portrait) const
{
    if (gameState_)
        return portraitForSeason(portrait, gameState_->season);
    if (portrait && portrait->is_string())
        return json::toString(*portrait, "portrait");
    return std::nullopt;
}

// Splits "clothing.emotion": "uniform.smile" gives clothing "uniform" and emotion "smile", while
// "smile" sets the emotion alone. Any other number of parts, as in "a.b.c", is kept whole as the
// emotion.
CharacterDisplay EventProvider::displayFor(const QString& reference)
{
    CharacterDisplay display;
    const QStringList parts = reference.split(u'.');
    if (parts.size() == 2) {
        display.clothing = parts.at(0);
        display.emotion = parts.at(1);
    } else {
        display.emotion = reference;
    }
    return display;
}

// ---- The steps ----

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const ImageScene& scene)
{
    // The cg field has three cases: a CG to show, false to leave CG mode, or absent. Only when it
    // is absent are the backgrounds looked at, the custom path before the named one.
    playSceneAudio(scene.bgm, scene.se, &scene.voice, characterId_);
    if (scene.cg && !isFalse(*scene.cg)) {
        showCg(*scene.cg);
    } else if (scene.cg) {
        // Back from a CG to where the game is; the stage stays empty.
        setCgMode(false);
        // Without a game state there is no location to return to, so the background stays as it
        // was.
        if (gameState_)
            setBackground(gameState_->currentLocation);
    } else if (scene.customBackgroundPath || scene.background) {
        setBackground(scene.customBackgroundPath ? *scene.customBackgroundPath : *scene.background);
        setCgMode(false);
    }
    notify();
    co_return SceneStep{};
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const DialogueScene& scene)
{
    // The sound belongs to the speaker, or to the event's own character when the line names none.
    playSceneAudio(scene.bgm, scene.se, &scene.voice, scene.character.value_or(characterId_));
    // Seen with the notification of the wait that follows.
    if (scene.cg && !isFalse(*scene.cg)) {
        // Unlike in an image scene, a cg of false does not end CG mode here. It only lets the
        // background branch run, and that branch ends the mode if a background is given.
        showCg(*scene.cg);
    } else if (scene.background) {
        setBackground(*scene.background);
        setCgMode(false);
    }

    // The player gets no portrait. CG mode is read after the branches above have run, so a line
    // that opens a CG places no portrait, while one whose background has just closed a CG does.
    if (scene.character && *scene.character != QLatin1String("player")) {
        const std::optional<QString> reference = portraitReference(scene.portrait);
        if (reference && !isCgMode_) {
            CharacterDisplay display = displayFor(*reference);
            // The line's own position comes first, then the place the character already has on the
            // stage, then the default of a new display. This keeps a speaker from moving between
            // lines that name no position. Effects are not carried over: they are the ones of this
            // line.
            if (scene.position)
                display.position = characterPositionFromText(scene.position);
            else if (const CharacterDisplay* onStage = characterDisplays_.find(*scene.character))
                display.position = onStage->position;
            display.effects = scene.effects;
            CharacterDisplays displays = characterDisplays_;
            displays.insert(*scene.character, display);
            setCharacterDisplays(std::move(displays));
            notify();
        }
    }
    co_return SceneStep{SceneStep::Then::wait};
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const ChoiceScene& scene)
{
    playSceneAudio(scene.bgm, scene.se, &scene.voice, characterId_);
    // Nothing to pick would wait for ever.
    if (scene.choices.isEmpty())
        co_return SceneStep{};
    // Set before the step returns, so the choices are in place when the wait begins.
    setPendingChoices(scene.choices);
    co_return SceneStep{SceneStep::Then::wait};
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const ConditionalScene& scene)
{
    // The second argument is the fallback: at scene index 4 with no default scene named, the jump
    // goes to 5.
    const qsizetype defaultIndex = indexOfScene(scene.defaultNextScene, currentSceneIndex_ + 1);
    const CharacterState* character =
        gameState_ ? gameState_->characters.find(characterId_) : nullptr;
    // Conditions need both a game state and the character's entry in it. Without them the default
    // is taken, and the scene's audio is not played.
    if (!character)
        co_return SceneStep{SceneStep::Then::jump, defaultIndex};

    // The first satisfied branch wins, so the order of the branches matters. The character pointer
    // leads into gameState_, so nothing that replaces the state may run before this loop is done.
    std::optional<QString> target;
    for (const ConditionalBranch& branch : scene.branches) {
        if (branch.conditions.isSatisfied(*gameState_, character->stats, characterId_,
                                          languageCode_)) {
            target = branch.nextScene;
            break;
        }
    }
    playSceneAudio(scene.bgm, scene.se, &scene.voice, characterId_);
    co_return SceneStep{SceneStep::Then::jump, indexOfScene(target, defaultIndex)};
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const RandomScene& scene)
{
    playSceneAudio(scene.bgm, scene.se, &scene.voice, characterId_);
    const qsizetype next = currentSceneIndex_ + 1;
    const qsizetype count = scene.nextScenes.size();
    // Must come before the draw: with a count of 0 the upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    if (count == 0)
        co_return SceneStep{SceneStep::Then::jump, next};
    // A set random_ replaces the global generator, and its result is forced into range: with three
    // scenes, 7 becomes 2 and -1 becomes 0. A scene listed twice is drawn twice as often by the
    // global generator.
    const qsizetype drawn = random_ ? std::clamp<qsizetype>(random_(count), 0, count - 1)
                                    : QRandomGenerator::global()->bounded(count);
    co_return SceneStep{SceneStep::Then::jump, indexOfScene(scene.nextScenes.at(drawn), next)};
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const CharacterShowScene& scene)
{
    playSceneAudio(scene.bgm, scene.se, &scene.voice, scene.character);
    // In CG mode the character is skipped, not kept for later; it does not appear when the CG
    // ends.
    if (!isCgMode_) {
        CharacterDisplay display =
            displayFor(portraitReference(scene.portrait).value_or(QStringLiteral("normal")));
        // Taken from the scene alone: a character already on the stage does not keep its place
        // here, as it would in a dialogue line.
        display.position = characterPositionFromText(scene.position);
        display.effects = scene.effects;
        CharacterDisplays displays = characterDisplays_;
        displays.insert(scene.character, display);
        setCharacterDisplays(std::move(displays));
        notify();
    }
    co_return SceneStep{};
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const CharacterHideScene& scene)
{
    playSceneAudio(scene.bgm, scene.se, &scene.voice, scene.character.value_or(characterId_));
    // A scene without a character clears the whole stage, just as "all" does.
    if (!scene.character || *scene.character == QLatin1String("all")) {
        setCharacterDisplays({});
    } else {
        CharacterDisplays displays = characterDisplays_;
        displays.remove(*scene.character);
        setCharacterDisplays(std::move(displays));
    }
    notify();
    co_return SceneStep{};
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const EndingTitleScene& scene)
{
    // Sound is all this step adds; it neither waits nor touches the stage or background.
    playSceneAudio(scene.bgm, scene.se, &scene.voice, characterId_);
    co_return SceneStep{};
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const TimeAdvanceScene& scene)
{
    if (!gameState_)
        co_return SceneStep{};
    // Taken before the first suspension. The provider may be destroyed during a sleep, and the
    // guard, held in the coroutine, is what can still tell.
    const AliveGuard guard = alive_->guard();
    playSceneAudio(scene.bgm, scene.se, &scene.voice, characterId_);
    if (!callbacks_.timeAdvanceCallback)
        co_return SceneStep{};
    SceneStep step;
    // A target that the configured cycle of times never reaches stops at the call limit.
    for (int calls = 0;
         calls < maxTimeAdvanceCalls && gameState_->currentTime != scene.advanceToTime; ++calls) {
        // The loop compares gameState_, so it must be refreshed after each callback; otherwise the
        // new time would go unseen and the calls would run on to the limit. A target two times
        // ahead takes two calls and two sleeps. If the time already matches, nothing is called and
        // waitedForTime is not set.
        callbacks_.timeAdvanceCallback();
        refreshGameState();
        step.waitedForTime = true;
        co_await scheduler_.sleep(settleAfterCallback);
        // Has to be the first thing after the sleep, before the loop condition reads gameState_
        // again.
        if (!isLive(guard))
            co_return SceneStep{};
    }
    co_return step;
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const LocationChangeScene& scene)
{
    const AliveGuard guard = alive_->guard();
    playSceneAudio(scene.bgm, scene.se, &scene.voice, characterId_);
    setCgMode(false);
    SceneStep step;
    if (callbacks_.locationChangeCallback) {
        callbacks_.locationChangeCallback(scene.location);
        refreshGameState();
        step.waitedForTime = true;
        co_await scheduler_.sleep(settleAfterCallback);
        if (!isLive(guard))
            co_return SceneStep{};
    }
    // Comes after the callback and the pause, so the new background appears once the game has
    // moved. Without a callback the background still changes, at once.
    setBackground(scene.location);
    notify();
    co_return step;
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const UnlockCharacterScene& scene)
{
    // Every character of a game starts unlocked, so the list changes nothing.
    playSceneAudio(scene.bgm, scene.se, nullptr, characterId_);
    co_return SceneStep{};
}

QCoro::Task<EventProvider::SceneStep> EventProvider::executeScene(const EndScene& scene)
{
    playSceneAudio(scene.bgm, scene.se, &scene.voice, characterId_);
    // Only kept here, to be used at completion; the step applies neither the changes nor the
    // cancelling of batting events.
    endChanges_ = scene.stateChanges;
    battingCancel_ = scene.battingCancel;
    co_return SceneStep{SceneStep::Then::complete};
}

} // namespace velmoria
