/*
 * Drives one event from insertion to close, standing between the interpreter, the scene view and
 * the running game. `inserted` builds the interpreter and the layers and, a frame later, sets the
 * callbacks and starts the event. From then on the interpreter's notifications schedule the choice
 * dialog or the completion, while taps and picks first change the game and then move the
 * interpreter on. The game is held by a guarded pointer and may go at any time; a failure in a
 * step ends on the error page. Completion decides whether time advances before or after the screen
 * closes.
 */
#include "event_screen.h"

#include "async/run_detached.h"
#include "core/game_operations.h"
#include "core/location_manager.h"
#include "core/player_text_replacer.h"
#include "l10n/app_localizations.h"
#include "models/enum_info.h"
#include "models/errors.h"
#include "navigation/frame_scheduler.h"
#include "services/audio_service.h"
#include "widgets/custom_dialog.h"

#include <QDebug>

#include <random>
#include <utility>

namespace velmoria {

// Only stores what the opener hands over. The interpreter and the layers are made in `inserted`,
// so the getters have to cope with null until then.
EventScreenState::EventScreenState(const ScreenContext& context, QString characterId,
                                   EventDefinition event, bool skipTimeAdvance,
                                   QPointer<GameProvider> game, QObject* parent)
    : ScreenState(context, parent), characterId_(std::move(characterId)), event_(std::move(event)),
      skipTimeAdvance_(skipTimeAdvance), game_(std::move(game))
{
}

EventScreenState::~EventScreenState()
{
    // The interpreter goes before the content it reads.
    interpreter_.reset();
}

// ---- What the view reads ----

QString EventScreenState::executionState() const
{
    // Before insertion there is no interpreter, and the state reads as idle.
    return enumName(interpreter_ ? interpreter_->executionState() : EventExecutionState::idle);
}

bool EventScreenState::spinnerShown() const
{
    // The spinner is what remains when neither other page applies, so it also covers the time
    // before the interpreter exists.
    return !pageEmptied_ && !sceneShown() && !errorShown();
}

bool EventScreenState::sceneShown() const
{
    if (!interpreter_ || pageEmptied_)
        return false;
    switch (interpreter_->executionState()) {
    case EventExecutionState::executing:
    case EventExecutionState::waiting:
    // A completed event still counts as a scene, so the last picture stays up until the screen
    // closes instead of the spinner returning.
    case EventExecutionState::completed:
        return true;
    default:
        return false;
    }
}

bool EventScreenState::errorShown() const
{
    return !pageEmptied_ && interpreter_ &&
           interpreter_->executionState() == EventExecutionState::error;
}

QString EventScreenState::errorHeading() const
{
    return texts()->eventErrorHeading();
}

QString EventScreenState::errorText() const
{
    if (!interpreter_ || interpreter_->errorMessage().isEmpty())
        return texts()->unknownError();
    return interpreter_->errorMessage();
}

QString EventScreenState::backLabel() const
{
    return texts()->back();
}

// ---- Life ----

void EventScreenState::inserted()
{
    GameOperations& content = *context().operations;
    // Made first because the interpreter is given a reference to it and reads from it for as long
    // as it runs.
    content_ = std::make_unique<ModEventContent>(content.modManager(), *content.characterManager());
    std::mt19937* random = context().random;
    EventProvider::RandomSource draw;
    if (random) {
        // The distribution includes both ends, hence `count - 1`: a count of 3 draws 0, 1 or 2.
        // The count must be at least 1. Without a generator in the context, `draw` stays empty and
        // is passed on that way.
        draw = [random](qsizetype count) {
            return std::uniform_int_distribution<qsizetype>(0, count - 1)(*random);
        };
    }
    interpreter_ = std::make_unique<EventProvider>(*content_, *context().audio,
                                                   *context().scheduler, std::move(draw));
    // Connected before the event starts, so its first changes of state already reach the view and
    // `onInterpreterChanged`.
    connect(interpreter_.get(), &EventProvider::executionStateChanged, this,
            &EventScreenState::executionStateChanged);
    connect(interpreter_.get(), &EventProvider::errorMessageChanged, this,
            &EventScreenState::errorTextChanged);
    connect(interpreter_.get(), &EventProvider::changed, this,
            &EventScreenState::onInterpreterChanged);
    // The layers take a plain reference to the game, so they are built only while it exists.
    // Without it `layers` stays null and `startEvent` ends on the error page.
    if (game_) {
        layers_ = std::make_unique<EventSceneLayers>(
            EventSceneLayers::Sources{.interpreter = *interpreter_,
                                      .game = *game_,
                                      .systemData = *context().systemData,
                                      .content = content,
                                      .backgrounds = *context().backgrounds,
                                      .settings = *context().settings,
                                      .scheduler = *context().scheduler,
                                      .characterId = characterId_,
                                      .isEndingEvent = event_.isEndingEvent,
                                      .texts = texts()},
            [this] { onTap(); });
        emit layersChanged();
    }
    afterFrame([this] {
        // The callbacks must be in place before the start, since the event's first steps may
        // already need the game.
        setupTimeAdvanceCallback();
        runDetached(startEvent(), QStringLiteral("Starting an event"));
    });
}

void EventScreenState::removed()
{
    // A choice dialog still open goes with the screen; its answer would come too late.
    choiceScope_.reset();
    // The page stays up while it fades out; its scene view must not outlive the layers.
    pageEmptied_ = true;
    // Sent while the layers still exist, so that the view can drop its scene before they are
    // destroyed below.
    emit executionStateChanged();
    if (layers_) {
        layers_.reset();
        emit layersChanged();
    }
    AudioService& audio = *context().audio;
    runDetached(audio.stopAllSe(audio.fadeDefaults().defaultSeFadeOut),
                QStringLiteral("Stopping the sound effects of an event"));
    // Disposed but not reset: the object itself stays until the destructor, so the null checks
    // elsewhere still find it after removal.
    if (interpreter_)
        interpreter_->dispose();
    // Only `onEventCompleted` sets this, so leaving by a back request or from the error page
    // advances no time here.
    if (advanceAfterClose_) {
        // The screen is gone by then, so only the game is guarded: the opener may have let it go
        // in the same frame (a return to the title).
        context().frames->addPostFrameCallback([game = game_] {
            if (!game)
                return;
            try {
                game->advanceTime();
            } catch (const std::exception& error) {
                // The page that could show an error has been removed by now, so a failure is only
                // logged.
                qWarning().noquote()
                    << "Advancing the time after an event:" << velmoria::errorText(error);
            }
        });
    }
}

void EventScreenState::setupTimeAdvanceCallback()
{
    // The callbacks hold copies of the guarded pointer and the id, and each tests the pointer when
    // called, because the game can go between two steps of the event.
    const QPointer<GameProvider> game = game_;
    const QString characterId = characterId_;
    // The services outlive every screen, so the callbacks may hold them.
    LocationManager* locations = context().operations->locationManager().get();
    AudioService* audio = context().audio;
    interpreter_->setCallbacks({
        .timeAdvanceCallback =
            [game] {
                if (game)
                    game->advanceTime();
            },
        .locationChangeCallback =
            [game, locations, audio](const QString& locationId) {
                if (!game)
                    return;
                const std::optional<QString> music =
                    applyLocationChange(*game, *locations, locationId);
                if (music)
                    runDetached(audio->playBgm(*music),
                                QStringLiteral("Playing the music of a location"));
            },
        .scenePassedCallback =
            [game, characterId](const Scene& scene) {
                if (game)
                    applySceneStateChanges(*game, characterId, scene);
            },
        .gameStateSource =
            [game, this] {
                // Without the game the interpreter keeps the copy it has.
                return game ? game->gameState() : interpreter_->gameState().value_or(GameState());
            },
    });
}

GameProvider& EventScreenState::requireGame() const
{
    // Throwing lets each caller handle a missing game like any other failure: all four call this
    // inside a `try` whose handler puts the message on the error page.
    if (!game_)
        throw VelmoriaException(QStringLiteral("The running game has gone"));
    return *game_;
}

QCoro::Task<> EventScreenState::startEvent()
{
    const QPointer<EventScreenState> self(this);
    EventProvider* interpreter = interpreter_.get();
    try {
        // The state is a copy held by the coroutine, so it stays valid through the wait even if
        // the game changes or goes meanwhile.
        const GameState state = requireGame().gameState();
        const QLocale locale(texts()->localeName());
        co_await interpreter->startEvent(characterId_, event_, state, locale, state.player.gender);
    } catch (const std::exception& error) {
        // The failure may arrive after the screen has been destroyed, so the guard is tested
        // before the interpreter is touched.
        if (self && self->interpreter_)
            self->interpreter_->setError(
                self->texts()->eventStartFailed(velmoria::errorText(error)));
    }
}

void EventScreenState::onTap()
{
    if (!interpreter_ || interpreter_->pendingChoices() ||
        interpreter_->executionState() != EventExecutionState::waiting)
        return;
    try {
        // The line's changes go in before `nextScene`, so the state the interpreter then asks for
        // already contains them. If applying them fails, the event does not move on.
        if (interpreter_->currentScene())
            applySceneStateChanges(requireGame(), characterId_, *interpreter_->currentScene());
    } catch (const std::exception& error) {
        interpreter_->setError(texts()->eventTapFailed(velmoria::errorText(error)));
        return;
    }
    runDetached(interpreter_->nextScene(), QStringLiteral("Moving an event on"));
}

void EventScreenState::onInterpreterChanged()
{
    if (!interpreter_ || !isShown())
        return;
    const EventExecutionState state = interpreter_->executionState();
    // The interpreter may notify several times before the next frame; the flag lets only the first
    // one schedule a dialog. It is cleared when the dialog has answered, so a later set of choices
    // opens a new one.
    if (state == EventExecutionState::waiting && interpreter_->pendingChoices() &&
        !isChoiceDialogShowing_) {
        isChoiceDialogShowing_ = true;
        afterFrame([this] {
            runDetached(showChoiceDialog(), QStringLiteral("Showing the choices of an event"));
        });
    }
    if (state == EventExecutionState::completed && !completionScheduled_) {
        // Not cleared again: the completion runs once, however many notifications follow.
        completionScheduled_ = true;
        afterFrame([this] { onEventCompleted(); });
    }
}

QCoro::Task<> EventScreenState::showChoiceDialog()
{
    const QPointer<EventScreenState> self(this);
    // A frame has passed since this was scheduled, so the conditions are tested again. The flag
    // must be cleared on this way out too, or no later choice could open its dialog.
    if (!game_ || !interpreter_ || !interpreter_->pendingChoices()) {
        isChoiceDialogShowing_ = false;
        co_return;
    }
    // Display copies: the pick is applied from the script's own choice.
    const GameState& state = game_->gameState();
    const QString language = texts()->localeName();
    QStringList choiceTexts;
    for (const Choice& choice : *interpreter_->pendingChoices())
        choiceTexts << PlayerTextReplacer::replaceAllPlaceholders(choice.text, state.player,
                                                                  state.variables, language);
    // Each dialog gets a new scope, which `removed` destroys to close the dialog while this
    // coroutine is still waiting.
    choiceScope_ = std::make_unique<QObject>();
    const std::optional<qsizetype> index = co_await context().dialogs->showChoices(
        texts()->pleaseSelect(), choiceTexts, choiceScope_.get());
    // Tested before any member is touched, because the dialog may also end through the destruction
    // of the screen.
    if (!self)
        co_return;
    isChoiceDialogShowing_ = false;
    // An answer without an index applies nothing, and so does one that arrives when the screen is
    // no longer shown.
    if (index && isShown())
        onChoiceSelected(*index);
}

void EventScreenState::onChoiceSelected(qsizetype index)
{
    // With three choices only 0, 1 and 2 pass. The choices are looked up afresh because they may
    // have gone while the dialog was open.
    if (!interpreter_ || !interpreter_->pendingChoices() || index < 0 ||
        index >= interpreter_->pendingChoices()->size())
        return;
    try {
        const Choice& choice = interpreter_->pendingChoices()->at(index);
        // Applied before `selectChoice`, so the branch taken sees the new state. `choice` refers
        // into the interpreter's own list and is not used once the interpreter moves on, which is
        // why only the index is handed over.
        applyChoiceChanges(requireGame(), characterId_, choice.stateChanges);
    } catch (const std::exception& error) {
        interpreter_->setError(texts()->eventChoiceFailed(velmoria::errorText(error)));
        return;
    }
    runDetached(interpreter_->selectChoice(index), QStringLiteral("Taking a choice of an event"));
}

void EventScreenState::onEventCompleted()
{
    try {
        GameProvider& game = requireGame();
        // The End scene's changes go in before any time passes.
        applyEndChanges(game, characterId_, event_, *interpreter_);
        // Read once, before time can advance, so that one answer governs both branches below and
        // the time cannot advance in both.
        const bool automatic = game.isAutoProgressTime();
        if (!skipTimeAdvance_ && automatic)
            game.advanceTime();
        // When the advance is not skipped, automatic time has already moved on above and this
        // stays false. Otherwise an ordinary event sets it, and `removed` advances the time after
        // the close; an ending leaves it false. With `skipTimeAdvance_` true, neither branch
        // advances.
        advanceAfterClose_ = !skipTimeAdvance_ && !automatic && !event_.isEndingEvent;
        closeSelf();
    } catch (const std::exception& error) {
        // The failure may come from `closeSelf`, after the flag was set. Clearing it keeps a later
        // exit from the error page from advancing the time.
        advanceAfterClose_ = false;
        interpreter_->setError(texts()->eventCompletionFailed(velmoria::errorText(error)));
    }
}

void EventScreenState::leaveErrorPage()
{
    playClickSeAndExecute([this] { closeSelf(); });
}

void EventScreenState::handleBackRequest()
{
    // Closes without `onEventCompleted`, so no End changes are applied.
    playClickSeAndExecute([this] { closeSelf(); });
}

} // namespace velmoria
