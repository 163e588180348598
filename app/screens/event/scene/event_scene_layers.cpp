/*
 * Keeps the background, portraits and text box of the scene as ready values and rebuilds them when
 * the interpreter or the game notifies. Each rebuild computes a fresh value through the scene
 * rules, compares it with the stored one and emits a signal when they differ. The view feeds image
 * and canvas sizes back, which leads to another portrait rebuild. Exceptions are caught per layer,
 * replaced by an empty or black value, and posted to the interpreter as an error, so they do not
 * escape into the signal that started the rebuild.
 */
#include "event_scene_layers.h"

#include "core/character_manager.h"
#include "core/game_operations.h"
#include "core/location_manager.h"
#include "core/mod_manager.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "providers/event_provider.h"
#include "providers/game_provider.h"
#include "providers/settings_provider.h"
#include "services/system_loader.h"
#include "widgets/qml_list.h"

namespace velmoria {

EventSceneLayers::EventSceneLayers(Sources sources, std::function<void()> onTap, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), onTap_(std::move(onTap)),
      interpreter_(&sources_.interpreter)
{
    // The design resolution stands in as the canvas until the view tells the real size.
    const ResolutionConfig& design = sources_.systemData.gameConfig.designResolution;
    canvas_ = QSizeF(design.width, design.height);
    for (qsizetype i = 0; i < qsizetype(portraitSlots.size()); ++i)
        portraits_[i].key = emptySlotKey(portraitSlots[i]);
    background_.key = backgroundKey(std::nullopt);

    // The background and the portraits follow the game too (a move, the time of day); the text
    // box only its line, so that the line's own changes never retype it.
    EventProvider* interpreter = &sources_.interpreter;
    connect(interpreter, &EventProvider::currentBackgroundChanged, this,
            &EventSceneLayers::rebuildBackground);
    connect(interpreter, &EventProvider::characterDisplaysChanged, this,
            &EventSceneLayers::rebuildPortraits);
    connect(interpreter, &EventProvider::currentSceneChanged, this,
            &EventSceneLayers::rebuildTextBox);
    connect(interpreter, &EventProvider::pendingChoicesChanged, this,
            &EventSceneLayers::rebuildTextBox);
    connect(&sources_.game, &GameProvider::changed, this, [this] {
        rebuildBackground();
        rebuildPortraits();
    });
    rebuildBackground();
    rebuildPortraits();
    rebuildTextBox();
}

EventSceneLayers::~EventSceneLayers() = default;

QVariantList EventSceneLayers::portraitList() const
{
    return toQmlList(portraits_);
}

int EventSceneLayers::backgroundFadeMs() const
{
    return int(sources_.systemData.uiConfig.backgroundConfig.fadeDurationMs);
}

int EventSceneLayers::portraitFadeMs() const
{
    return int(sources_.systemData.uiConfig.portraitConfig.fadeDurationMs);
}

// Stores the size together with the image the slot holds now, then rebuilds so that the portrait
// gets its geometry. Slots outside the range are ignored.
void EventSceneLayers::setPortraitImageSize(int slot, QSizeF size)
{
    if (slot < 0 || slot >= int(portraitSlots.size()))
        return;
    imageSizes_[slot] = std::pair(portraits_[slot].image, size);
    rebuildPortraits();
}

void EventSceneLayers::setCanvasSize(QSizeF size)
{
    // An empty size, with a width or height of zero or less, is dropped, so the portraits keep the
    // last usable canvas.
    if (size == canvas_ || size.isEmpty())
        return;
    canvas_ = size;
    rebuildPortraits();
}

void EventSceneLayers::tap()
{
    if (onTap_)
        onTap_();
}

std::optional<Character> EventSceneLayers::eventCharacter() const
{
    return sources_.content.characterManager()->getCharacter(sources_.characterId);
}

void EventSceneLayers::rebuildBackground()
{
    SceneBackgroundData next;
    const std::optional<QString>& value = sources_.interpreter.currentBackground();
    try {
        const GameState& state = sources_.game.gameState();
        const std::optional<Character> character = eventCharacter();
        const std::optional<CharacterMod> mod =
            eventModFor(sources_.content.modManager(), sources_.characterId, state.player.gender);
        next = sceneBackground(value, {.backgrounds = sources_.backgrounds,
                                       .locations = *sources_.content.locationManager(),
                                       .state = state,
                                       .eventCharacter = character,
                                       .eventMod = mod,
                                       .isEndingEvent = sources_.isEndingEvent});
    } catch (const std::exception& error) {
        next = SceneBackgroundData{
            .image = {}, .fallback = solidBlackBackground(), .key = backgroundKey(value)};
        reportError(sources_.texts->sceneBackgroundFailed(errorText(error)));
    }
    // The game's signal also comes for changes that do not touch the background; this comparison
    // keeps them from reaching the view.
    if (next == background_)
        return;
    background_ = next;
    emit backgroundChanged();
}

void EventSceneLayers::rebuildPortraits()
{
    std::array<PortraitSlotData, 3> next;
    try {
        const PortraitSlotInputs inputs{
            .characters = *sources_.content.characterManager(),
            .mods = sources_.content.modManager(),
            .locations = *sources_.content.locationManager(),
            .state = sources_.game.gameState(),
            .config = sources_.systemData.uiConfig.portraitConfig,
            .canvas = canvas_,
            .designHeight = sources_.systemData.gameConfig.designResolution.height,
        };
        const CharacterDisplays& displays = sources_.interpreter.characterDisplays();
        for (qsizetype i = 0; i < qsizetype(portraitSlots.size()); ++i) {
            // A size told for another image does not count.
            const PortraitSlotData unsized = portraitSlot(displays, portraitSlots[i], {}, inputs);
            std::optional<QSizeF> size;
            if (imageSizes_[i] && imageSizes_[i]->first == unsized.image)
                size = imageSizes_[i]->second;
            next[i] = size ? portraitSlot(displays, portraitSlots[i], size, inputs) : unsized;
        }
    } catch (const std::exception& error) {
        // One failing slot empties all three, since the exception may come after earlier slots
        // were already filled.
        for (qsizetype i = 0; i < qsizetype(portraitSlots.size()); ++i) {
            next[i] = PortraitSlotData();
            next[i].key = emptySlotKey(portraitSlots[i]);
        }
        reportError(sources_.texts->scenePortraitsFailed(errorText(error)));
    }
    if (next == portraits_)
        return;
    portraits_ = next;
    emit portraitsChanged();
}

void EventSceneLayers::rebuildTextBox()
{
    TextBoxData next;
    try {
        // With no scene or one that is not dialogue, the result is a box that is not shown, which
        // leads to the removal below.
        next = velmoria::textBox(sources_.interpreter.currentScene().get(),
                                 *sources_.content.characterManager(), sources_.game.gameState(),
                                 sources_.texts->localeName());
    } catch (const std::exception& error) {
        next = {};
        reportError(sources_.texts->sceneTextBoxFailed(errorText(error)));
    }

    // The box is given its text before dialogueBoxChanged goes out, so a view that binds to it
    // finds the line already started.
    if (next.shown) {
        const bool created = !dialogueBox_;
        if (created)
            dialogueBox_ = new DialogueBoxState(sources_.scheduler, onTap_, this);
        // The speed is read on each rebuild, but show() drops the delay when the text is
        // unchanged. A new speed setting therefore takes effect with the next different line.
        const std::chrono::milliseconds delay(
            sources_.systemData.uiConfig.textSpeedConfig.calculateDelayMs(
                sources_.settings.textSpeed()));
        dialogueBox_->show(next.message, delay);
        if (created)
            emit dialogueBoxChanged();
    }
    if (next != textBox_) {
        textBox_ = next;
        emit textBoxChanged();
    }
    // The order matters: the timer stops first, then the pointer is cleared and announced so that
    // the view reads null, and the object is deleted last.
    if (!next.shown && dialogueBox_) {
        // The view lets go of the box on the notification; QML may still hold it until then.
        dialogueBox_->stopTypewriter();
        DialogueBoxState* removed = dialogueBox_.data();
        dialogueBox_ = nullptr;
        emit dialogueBoxChanged();
        // Deletion waits for the event loop because a tap handled by this very box may have
        // advanced the scene, and its handleTap would then still be running.
        removed->deleteLater();
    }
}

void EventSceneLayers::reportError(const QString& message)
{
    // Several layers can fail in one notification; while the first report is waiting, later ones
    // are dropped.
    if (errorPending_)
        return;
    errorPending_ = true;
    // The posted call may run after the layers or the interpreter are gone, so both are reached
    // through guarded pointers.
    sources_.scheduler.post([self = QPointer(this), message] {
        if (!self)
            return;
        self->errorPending_ = false;
        EventProvider* interpreter = self->interpreter_.data();
        // An interpreter already in the error state keeps the error it has.
        if (interpreter && interpreter->executionState() != EventExecutionState::error)
            interpreter->setError(message);
    });
}

} // namespace velmoria
