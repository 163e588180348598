#pragma once

#include "async/run_detached.h"
#include "models/enums.h"
#include "models/event_definition.h"
#include "models/event_script.h"
#include "models/game_state.h"
#include "models/ordered_map.h"
#include "models/scene.h"
#include "models/scene_kinds.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velmoria {

class AudioService;
class EventContent;
class Scheduler;

// One character on stage. Every scene that shows a character replaces its entry whole.
struct CharacterDisplay {
    QString emotion;
    CharacterPosition position = CharacterPosition::center;
    // Only when the portrait reference names one ("casual.smile").
    std::optional<QString> clothing;
    // Only when the scene gives them.
    std::optional<PortraitEffects> effects;
};

// The characters on stage by id, in the order they came on.
using CharacterDisplays = OrderedMap<QString, CharacterDisplay>;

// What the event screen gives the interpreter so that the game follows the script. Each is
// optional (a designated initialiser may leave any out); the interpreter calls them synchronously
// inside the step that needs them.
struct EventCallbacks {
    // Advances the game's time by one step.
    std::function<void()> timeAdvanceCallback = nullptr;
    // Moves the game to the location.
    std::function<void(const QString& locationId)> locationChangeCallback = nullptr;
    // Applies the state changes of a scene that the interpreter has just left without waiting
    // for the player. A failure counts as a failure of that scene.
    std::function<void(const Scene& scene)> scenePassedCallback = nullptr;
    // The game's current state. The interpreter's copy is taken from it after each callback
    // above and whenever a tap or a pick moves it on, so that conditions, portrait seasons and
    // the return from a CG see every change the screen has applied.
    std::function<GameState()> gameStateSource = nullptr;
};

// Runs the scene script of one event for the event screen: loads it from the character's MOD,
// starts the event's music, runs the scenes that need nothing from the player one after another,
// waits on dialogue lines and choices, and plays each scene's sounds. It holds what the screen
// draws (the scene, the background, the characters on stage, the CG mode, the choices on offer)
// and notifies the screen through its signals. It changes no game state itself: that goes
// through the callbacks and, at completion, through the End fields that the screen applies.
//
// One interpreter plays one event: construct, set the callbacks, startEvent once, nextScene
// after each accepted tap on a waiting line, selectChoice after each pick, dispose when the
// screen closes.
class EventProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString executionState READ executionStateName NOTIFY executionStateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(int currentSceneIndex READ currentSceneIndex NOTIFY currentSceneChanged)
    Q_PROPERTY(QString currentBackground READ currentBackgroundText NOTIFY currentBackgroundChanged)
    Q_PROPERTY(bool isCgMode READ isCgMode NOTIFY cgModeChanged)

public:
    // Draws an index below count uniformly.
    using RandomSource = std::function<qsizetype(qsizetype count)>;

    // Non-waiting scenes one run may pass before the script counts as looping for ever.
    static constexpr int maxStepsWithoutWaiting = 10000;
    // Passes through one scene that a run may make without waiting for the player or for time;
    // one more is a cycle. Without a wait a pass differs from the last only by a random draw or
    // by the changes that earlier passes applied: at 16, a random scene that redraws by jumping
    // to itself half the time stops a sound script in only one run of 65,536, and a short
    // counting loop finishes, while the sounds of a cycle start at most 16 times each.
    static constexpr int maxScenePassesWithoutWaiting = 16;
    // A time-advance scene whose target time never comes stops after this many steps.
    static constexpr int maxTimeAdvanceCalls = 31;

    // The collaborators must outlive the interpreter. Without a random source, random scenes
    // draw from a fresh unseeded generator.
    EventProvider(EventContent& content, AudioService& audio, Scheduler& scheduler,
                  RandomSource random = {}, QObject* parent = nullptr);
    ~EventProvider() override;

    void setCallbacks(EventCallbacks callbacks);

    // Loads the script, starts the event's music and runs the first scenes. Completes once the
    // script first waits, completes or fails; a failure ends in the error state, never here.
    QCoro::Task<> startEvent(QString characterId, EventDefinition event, GameState gameState,
                             QLocale locale, Gender playerGender);
    // Leaves the waiting dialogue line: to its "next_scene", else the next scene; the last
    // scene completes the event. Does nothing unless a dialogue line waits. The state leaves
    // `waiting` at once, so a second tap meanwhile is refused.
    QCoro::Task<> nextScene();
    // Takes the pending choice at the index and goes to its "next_scene", else the next scene.
    // Does nothing without pending choices or with an index out of range. It does not look at
    // the state, so a choice that was on offer when an error came is still taken.
    QCoro::Task<> selectChoice(qsizetype index);
    // The screen's own failures end the event here too.
    void setError(const QString& message);
    // Forgets the callbacks, the state copy and the script, and notifies nobody any more. A step
    // still under way then ends without calling a callback.
    void dispose();

    // ---- What the screen reads ----

    EventExecutionState executionState() const { return executionState_; }
    const QString& errorMessage() const { return errorMessage_; }
    const QString& characterId() const { return characterId_; }
    const std::optional<GameState>& gameState() const { return gameState_; }
    const QLocale& locale() const { return locale_; }
    const std::optional<EventScript>& script() const { return script_; }
    int currentSceneIndex() const { return static_cast<int>(currentSceneIndex_); }
    const std::shared_ptr<const Scene>& currentScene() const { return currentScene_; }
    // A location id, an image path, or "cg:" followed by a CG id; none until a scene sets one.
    const std::optional<QString>& currentBackground() const { return currentBackground_; }
    const CharacterDisplays& characterDisplays() const { return characterDisplays_; }
    bool isCgMode() const { return isCgMode_; }
    const std::optional<QList<Choice>>& pendingChoices() const { return pendingChoices_; }

    // The End scene's changes, kept for the screen to apply at completion; each absent until an
    // End scene has run.
    const std::optional<QStringList>& endFlagsSet() const { return endChanges_.flagsSet; }
    const std::optional<QStringList>& endFlagsUnset() const { return endChanges_.flagsUnset; }
    const std::optional<OrderedMap<QString, Json>>& endVariables() const
    {
        return endChanges_.variables;
    }
    const std::optional<StatChanges>& endStatChanges() const { return endChanges_.statChanges; }
    const std::optional<StatChangesFor>& endStatChangesFor() const
    {
        return endChanges_.statChangesFor;
    }
    const std::optional<QString>& endRelationship() const { return endChanges_.relationship; }
    bool battingCancel() const { return battingCancel_; }

    // The same for QML, as plain values: what a view draws of the script reaches it as typed
    // values made in C++, never as the script's own JSON.
    QString executionStateName() const;
    QString currentBackgroundText() const { return currentBackground_.value_or(QString()); }

signals:
    // One notification: whatever changed since the last one has emitted its own signal first.
    void changed();
    void executionStateChanged();
    void errorMessageChanged();
    void currentSceneChanged();
    void currentBackgroundChanged();
    void characterDisplaysChanged();
    void cgModeChanged();
    void pendingChoicesChanged();

private:
    // How the run goes on after a scene's step.
    struct SceneStep {
        enum class Then { next, jump, wait, complete };
        Then then = Then::next;
        // The index to jump to.
        qsizetype target = 0;
        // The step waited on the scheduler: time has passed, so coming back is no cycle.
        bool waitedForTime = false;
    };

    // The parts of the state the screen watches; notify() emits the signal of each that changed.
    enum Part : unsigned {
        statePart = 1u << 0,
        errorPart = 1u << 1,
        scenePart = 1u << 2,
        backgroundPart = 1u << 3,
        displaysPart = 1u << 4,
        cgModePart = 1u << 5,
        choicesPart = 1u << 6,
    };

    // ---- The run (event_provider.cpp) ----

    QCoro::Task<> startEventMusic(EventDefinition event);
    // Runs scenes from the current index until one waits, the event completes or fails.
    QCoro::Task<> executeCurrentScene();
    void completeEvent();
    void fail(const QString& message);
    // The error of the scene at the index, counted from 1.
    void failScene(qsizetype index, const QString& errorText);
    // The first scene with the id, else the given fallback.
    qsizetype indexOfScene(const std::optional<QString>& sceneId, qsizetype fallback) const;
    // False once the interpreter was disposed or destroyed.
    static bool isLive(const AliveGuard& guard) { return guard.isAlive(); }
    void refreshGameState();

    void setExecutionState(EventExecutionState state);
    void setCurrentScene(qsizetype index, std::shared_ptr<const Scene> scene);
    void setBackground(const QString& background);
    void setCgMode(bool on);
    void setCharacterDisplays(CharacterDisplays displays);
    void setPendingChoices(std::optional<QList<Choice>> choices);
    void notify();

    // ---- The steps of the scene kinds (event_scene_steps.cpp) ----

    QCoro::Task<SceneStep> runSceneStep(const Scene& scene);
    QCoro::Task<SceneStep> executeScene(const ImageScene& scene);
    QCoro::Task<SceneStep> executeScene(const DialogueScene& scene);
    QCoro::Task<SceneStep> executeScene(const ChoiceScene& scene);
    QCoro::Task<SceneStep> executeScene(const ConditionalScene& scene);
    QCoro::Task<SceneStep> executeScene(const RandomScene& scene);
    QCoro::Task<SceneStep> executeScene(const CharacterShowScene& scene);
    QCoro::Task<SceneStep> executeScene(const CharacterHideScene& scene);
    QCoro::Task<SceneStep> executeScene(const EndingTitleScene& scene);
    QCoro::Task<SceneStep> executeScene(const TimeAdvanceScene& scene);
    QCoro::Task<SceneStep> executeScene(const LocationChangeScene& scene);
    QCoro::Task<SceneStep> executeScene(const UnlockCharacterScene& scene);
    QCoro::Task<SceneStep> executeScene(const EndScene& scene);
    // Whether the screen applies the scene's state changes when the interpreter leaves it.
    static bool handsOverStateChanges(SceneType type);

    // A CG id that is present and not false shows the CG: an empty stage, CG mode, "cg:" + id.
    void showCg(const Json& cg);
    // The "portrait" value for the season of the state copy; without a copy only a text counts.
    std::optional<QString> portraitReference(const std::optional<Json>& portrait) const;
    // "casual.smile" names clothing and emotion; any other reference is an emotion alone.
    static CharacterDisplay displayFor(const QString& reference);

    // Starts a scene's music, effect and voice parts without waiting for them; their failures
    // never reach the script. The character resolves MOD-relative paths.
    void playSceneAudio(const SceneBgm& bgm, const SceneSe& se, const SceneVoice* voice,
                        const QString& audioCharacter);

    EventContent& content_;
    AudioService& audio_;
    Scheduler& scheduler_;
    RandomSource random_;
    // Reset by dispose, which ends every step under way.
    std::optional<AliveToken> alive_;

    EventExecutionState executionState_ = EventExecutionState::idle;
    std::optional<EventScript> script_;
    // The first index of each scene id, for jumps.
    QHash<QString, qsizetype> sceneIndexById_;
    qsizetype currentSceneIndex_ = 0;
    QString errorMessage_;
    QString characterId_;
    std::optional<GameState> gameState_;
    QLocale locale_;
    QString languageCode_;
    std::shared_ptr<const Scene> currentScene_;
    std::optional<QString> currentBackground_;
    CharacterDisplays characterDisplays_;
    bool isCgMode_ = false;
    std::optional<QList<Choice>> pendingChoices_;
    SceneStateChanges endChanges_;
    bool battingCancel_ = false;
    EventCallbacks callbacks_;
    unsigned changedParts_ = 0;
};

} // namespace velmoria
