/*
 * Drives one event script as a state machine. startEvent loads the script and starts the music,
 * then executeCurrentScene steps through the scenes until one waits; nextScene and selectChoice
 * work out the following index and enter the same loop again. The setters record changes as bits
 * in changedParts_, and notify turns those into signals, so a change stays unsignalled until
 * notify runs. Code that resumes after a co_await checks its alive guard before it touches
 * members, because the interpreter may have been disposed or destroyed meanwhile.
 */
#include "event_provider.h"

#include "async/scheduler.h"
#include "l10n/app_localizations.h"
#include "models/enum_info.h"
#include "models/errors.h"
#include "models/json_reader.h"
#include "providers/event_content.h"
#include "services/audio_service.h"

#include <utility>

namespace velmoria {

EventProvider::EventProvider(EventContent& content, AudioService& audio, Scheduler& scheduler,
                             RandomSource random, QObject* parent)
    : QObject(parent), content_(content), audio_(audio), scheduler_(scheduler),
      random_(std::move(random))
{
    alive_.emplace();
}

EventProvider::~EventProvider() = default;

void EventProvider::setCallbacks(EventCallbacks callbacks)
{
    if (alive_)
        callbacks_ = std::move(callbacks);
}

// ---- Starting ----

QCoro::Task<> EventProvider::startEvent(QString characterId, EventDefinition event,
                                        GameState gameState, QLocale locale, Gender playerGender)
{
    if (!alive_)
        co_return;
    // The guard lives in the coroutine frame, so it can still be asked after the interpreter
    // itself is gone.
    const AliveGuard guard = alive_->guard();

    setExecutionState(EventExecutionState::loading);
    if (!errorMessage_.isEmpty()) {
        errorMessage_.clear();
        changedParts_ |= errorPart;
    }
    characterId_ = std::move(characterId);
    gameState_ = std::move(gameState);
    locale_ = std::move(locale);
    languageCode_ = QLocale::languageToCode(locale_.language());
    notify();

    std::exception_ptr failure;
    try {
        const std::optional<CharacterMod> mod = content_.findEventMod(characterId_, playerGender);
        if (!mod)
            throw VelmoriaException(QStringLiteral("Character MOD not found: ") + characterId_);
        EventScript script = co_await content_.loadEventScript(*mod, event.scriptFile, locale_);
        if (!isLive(guard))
            co_return;
        // Left to the scene loop, an empty script would count as an event completed at once.
        if (script.scenes.isEmpty())
            throw VelmoriaException(QStringLiteral("Event script has no scenes: ") +
                                    event.scriptFile);

        sceneIndexById_.clear();
        for (qsizetype i = 0; i < script.scenes.size(); ++i) {
            const QString& id = script.scenes.at(i)->sceneId;
            // QHash::insert would overwrite an earlier entry. With the ids a, b, a the map keeps a
            // = 0 and b = 1.
            if (!sceneIndexById_.contains(id))
                sceneIndexById_.insert(id, i);
        }
        script_ = std::move(script);
        currentSceneIndex_ = 0;
        // Seen with the first notification of the run.
        setExecutionState(EventExecutionState::executing);

        // Calls with arguments stand apart from their co_await: GCC 12 can destroy a temporary
        // of a co_await expression twice.
        QCoro::Task<> music = startEventMusic(std::move(event));
        co_await std::move(music);
        if (!isLive(guard))
            co_return;
        co_await executeCurrentScene();
    } catch (...) {
        failure = std::current_exception();
    }
    // An exception that arrives after disposal is dropped, because fail and languageCode_ belong
    // to an object that may no longer exist.
    if (failure && isLive(guard))
        fail(localizationsFor(languageCode_)->eventLoadFailed(errorText(failure)));
}

QCoro::Task<> EventProvider::startEventMusic(EventDefinition event)
{
    const AliveGuard guard = alive_->guard();
    const BgmPlayOptions options{.fadeIn = audio_.fadeDefaults().defaultBgmFadeIn,
                                 .fadeOut = audio_.fadeDefaults().defaultBgmFadeOut,
                                 .currentCharacterId = characterId_};

    // The event's own music, else the character's theme; an error only moves on to the next.
    std::optional<QString> theme;
    // A failed lookup leaves the theme empty, and the loop below then skips it.
    try {
        theme = content_.themeBgm(characterId_);
    } catch (...) {
    }
    const std::optional<QString> sources[] = {event.defaultBgm, theme};
    for (const std::optional<QString>& music : sources) {
        if (!music)
            continue;
        bool played = false;
        try {
            QCoro::Task<> play = audio_.playBgm(*music, options);
            co_await std::move(play);
            played = true;
        } catch (...) {
        }
        if (!isLive(guard) || played)
            co_return;
    }
    // Reached only when neither source played. An error here is not swallowed: it would travel
    // through the awaited task to startEvent and end the event in the error state.
    if (gameState_)
        co_await audio_.playLocationBgm(gameState_->currentLocation, gameState_->season,
                                        audio_.fadeDefaults().defaultBgmFadeIn);
}

// ---- The run ----

QCoro::Task<> EventProvider::executeCurrentScene()
{
    const AliveGuard guard = alive_->guard();
    // Passes through each scene since the run started or last waited for time.
    QHash<qsizetype, int> passes;
    for (int steps = 0;; ++steps) {
        // The screen may have reported an error meanwhile; that ends the run.
        if (executionState_ != EventExecutionState::executing)
            co_return;
        // Stepping past the last scene ends here as a normal completion, not as an error.
        if (!script_ || currentSceneIndex_ < 0 || currentSceneIndex_ >= script_->scenes.size()) {
            completeEvent();
            co_return;
        }
        // Unlike the passes, this count is not cleared by a wait for time. It starts at 0, so
        // 10000 rounds may run and the next one fails; a tap or a pick starts a new count.
        if (steps == maxStepsWithoutWaiting) {
            failScene(currentSceneIndex_,
                      VelmoriaException(QStringLiteral("The script ran %1 scenes without waiting "
                                                       "for the player: its jumps form a cycle")
                                            .arg(maxStepsWithoutWaiting))
                          .toString());
            co_return;
        }

        // The shared pointer keeps the scene alive during the awaited step, even when dispose
        // drops the script meanwhile.
        const std::shared_ptr<const Scene> scene = script_->scenes.at(currentSceneIndex_);
        // Caught before its sounds start again: a tight cycle would otherwise queue thousands.
        if (++passes[currentSceneIndex_] > maxScenePassesWithoutWaiting) {
            failScene(currentSceneIndex_,
                      VelmoriaException(QStringLiteral("The script reached scene \"%1\" %2 times "
                                                       "without waiting for the player or for "
                                                       "time: its jumps form a cycle")
                                            .arg(scene->sceneId)
                                            .arg(maxScenePassesWithoutWaiting + 1))
                          .toString());
            co_return;
        }

        setCurrentScene(currentSceneIndex_, scene);
        SceneStep step;
        std::exception_ptr failure;
        try {
            step = co_await runSceneStep(*scene);
            if (isLive(guard) && handsOverStateChanges(scene->type()) &&
                callbacks_.scenePassedCallback) {
                callbacks_.scenePassedCallback(*scene);
                refreshGameState();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // setError may have been called during the step. Its message must stand, so the outcome of
        // the step is discarded.
        if (!isLive(guard) || executionState_ != EventExecutionState::executing)
            co_return;

        if (failure) {
            // The failing scene is skipped, its changes unapplied; only the last one ends here.
            const qsizetype failed = currentSceneIndex_;
            // In a script of 5 scenes, a failure at index 2 goes on with index 3, while a failure
            // at index 4 ends the run with an error that names scene 5.
            currentSceneIndex_ = failed + 1;
            if (currentSceneIndex_ < script_->scenes.size())
                continue;
            failScene(failed, errorText(failure));
            co_return;
        }

        if (step.waitedForTime)
            passes.clear();
        switch (step.then) {
        case SceneStep::Then::wait:
            setExecutionState(EventExecutionState::waiting);
            // A slot may call nextScene directly from this notification, so the loop touches no
            // members after it.
            notify();
            co_return;
        case SceneStep::Then::complete:
            completeEvent();
            co_return;
        case SceneStep::Then::jump:
            currentSceneIndex_ = step.target;
            break;
        case SceneStep::Then::next:
            ++currentSceneIndex_;
            // A jump moves on without this stop. Other code can run during the wait, hence the
            // guard check; a state changed meanwhile is caught at the top of the loop.
            co_await audio_.stopVoice();
            if (!isLive(guard))
                co_return;
            break;
        }
    }
}

QCoro::Task<> EventProvider::nextScene()
{
    // A choice scene waits for a pick, not for a tap.
    if (!alive_ || executionState_ != EventExecutionState::waiting || pendingChoices_)
        co_return;
    const AliveGuard guard = alive_->guard();
    refreshGameState();

    // Tested before the line's own target, so on the last scene a "next_scene" is not followed:
    // with 5 scenes, leaving index 4 completes the event.
    if (!script_ || currentSceneIndex_ >= script_->scenes.size() - 1) {
        completeEvent();
        co_return;
    }
    std::optional<QString> target;
    // The type check is what makes the static_cast valid.
    if (currentScene_ && currentScene_->type() == SceneType::dialogue)
        target = static_cast<const DialogueScene&>(*currentScene_).nextScene;
    const qsizetype next = indexOfScene(target, currentSceneIndex_ + 1);

    // Left at once, before the voice has stopped, so that a second tap finds nothing to leave.
    setExecutionState(EventExecutionState::executing);
    notify();
    co_await audio_.stopVoice();
    if (!isLive(guard) || executionState_ != EventExecutionState::executing)
        co_return;
    // Assigned only after the voice has stopped, so until then the index still belongs to the
    // scene on screen.
    currentSceneIndex_ = next;
    co_await executeCurrentScene();
}

QCoro::Task<> EventProvider::selectChoice(qsizetype index)
{
    if (!alive_ || !pendingChoices_ || index < 0 || index >= pendingChoices_->size())
        co_return;
    const AliveGuard guard = alive_->guard();
    // A copy, because clearing the pending choices on the next line destroys the list that holds
    // it. Clearing before the wait also makes a second pick find nothing to take.
    const Choice choice = pendingChoices_->at(index);
    setPendingChoices(std::nullopt);
    refreshGameState();

    // On the last scene the fallback lies one past the end, which executeCurrentScene turns into
    // completion.
    const qsizetype next = indexOfScene(choice.nextScene, currentSceneIndex_ + 1);
    setExecutionState(EventExecutionState::executing);
    notify();
    co_await audio_.stopVoice();
    if (!isLive(guard) || executionState_ != EventExecutionState::executing)
        co_return;
    currentSceneIndex_ = next;
    co_await executeCurrentScene();
}

void EventProvider::completeEvent()
{
    // The state, the scene and the choices are all updated before the single notification, so a
    // slot does not see a completed event with choices still pending.
    setExecutionState(EventExecutionState::completed);
    setCurrentScene(currentSceneIndex_, nullptr);
    setPendingChoices(std::nullopt);
    notify();
}

void EventProvider::setError(const QString& message)
{
    fail(message);
}

void EventProvider::fail(const QString& message)
{
    // The scene, the background and any pending choices stay as they were.
    setExecutionState(EventExecutionState::error);
    if (errorMessage_ != message) {
        errorMessage_ = message;
        changedParts_ |= errorPart;
    }
    notify();
}

void EventProvider::failScene(qsizetype index, const QString& errorText)
{
    fail(localizationsFor(languageCode_)->sceneFailed(index + 1, errorText));
}

void EventProvider::dispose()
{
    callbacks_ = {};
    gameState_.reset();
    script_.reset();
    sceneIndexById_.clear();
    // Every step under way sees its guard expire and ends.
    alive_.reset();
    // A later setError still changes the state and the message, but its signals no longer go out.
    blockSignals(true);
}

qsizetype EventProvider::indexOfScene(const std::optional<QString>& sceneId,
                                      qsizetype fallback) const
{
    // An unknown id gets the fallback just as a missing one does: from index 3, a misspelt
    // "next_scene" leads to index 4.
    return sceneId ? sceneIndexById_.value(*sceneId, fallback) : fallback;
}

void EventProvider::refreshGameState()
{
    // Without a source, the copy given to startEvent stays in use. Without a copy, before the
    // start or after dispose, nothing is fetched.
    if (callbacks_.gameStateSource && gameState_)
        gameState_ = callbacks_.gameStateSource();
}

// ---- Notification ----

void EventProvider::setExecutionState(EventExecutionState state)
{
    if (executionState_ == state)
        return;
    executionState_ = state;
    changedParts_ |= statePart;
}

void EventProvider::setCurrentScene(qsizetype index, std::shared_ptr<const Scene> scene)
{
    // Scenes are compared by pointer, so a jump from a scene to itself marks no change.
    if (currentSceneIndex_ == index && currentScene_ == scene)
        return;
    currentSceneIndex_ = index;
    currentScene_ = std::move(scene);
    changedParts_ |= scenePart;
}

void EventProvider::setBackground(const QString& background)
{
    if (currentBackground_ == background)
        return;
    currentBackground_ = background;
    changedParts_ |= backgroundPart;
}

void EventProvider::setCgMode(bool on)
{
    if (isCgMode_ == on)
        return;
    isCgMode_ = on;
    changedParts_ |= cgModePart;
}

void EventProvider::setCharacterDisplays(CharacterDisplays displays)
{
    // No comparison is made here, so each call counts as a change even when the characters are the
    // same.
    characterDisplays_ = std::move(displays);
    changedParts_ |= displaysPart;
}

void EventProvider::setPendingChoices(std::optional<QList<Choice>> choices)
{
    // Only none replaced by none is ignored; a new list counts as a change even when it equals the
    // old one.
    if (!pendingChoices_ && !choices)
        return;
    pendingChoices_ = std::move(choices);
    changedParts_ |= choicesPart;
}

void EventProvider::notify()
{
    // The bits are taken and cleared before the first signal, so a slot that changes state and
    // notifies again neither repeats these parts nor loses its own. A changed state and scene give
    // 1 + 4 = 5, which emits those two signals and then changed().
    const unsigned parts = std::exchange(changedParts_, 0u);
    if (parts & statePart)
        emit executionStateChanged();
    if (parts & errorPart)
        emit errorMessageChanged();
    if (parts & scenePart)
        emit currentSceneChanged();
    if (parts & backgroundPart)
        emit currentBackgroundChanged();
    if (parts & displaysPart)
        emit characterDisplaysChanged();
    if (parts & cgModePart)
        emit cgModeChanged();
    if (parts & choicesPart)
        emit pendingChoicesChanged();
    emit changed();
}

// ---- For QML ----

QString EventProvider::executionStateName() const
{
    return enumName(executionState_);
}

} // namespace velmoria
