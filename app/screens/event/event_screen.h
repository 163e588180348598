#pragma once

#include "models/event_definition.h"
#include "navigation/screen_state.h"
#include "providers/event_content.h"
#include "providers/event_provider.h"
#include "providers/game_provider.h"
#include "screens/event/scene/event_scene_layers.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace velmoria {

class LocationManager;

// Plays one event: runs its interpreter, turns taps and picks into the interpreter's steps,
// carries the script's state changes into the running game, and closes once the event has
// completed, advancing the time of day where the rules say so. The opener hands over the running
// game; the screen reads it without following its changes and does nothing with it once it has
// gone. The screen returns no result.
//
// What the scene view draws comes from its `layers`; this class decides which page shows
// (spinner, scene, error page) and takes the view's taps through `onTap`.
class EventScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    // The interpreter's state by name: "idle", "loading", "executing", "waiting", "completed",
    // "error".
    Q_PROPERTY(QString executionState READ executionState NOTIFY executionStateChanged)
    // Which page shows: a spinner while idle or loading, the error page in error, the scene view
    // otherwise; none once the screen is removed, while its page fades out.
    Q_PROPERTY(bool spinnerShown READ spinnerShown NOTIFY executionStateChanged)
    Q_PROPERTY(bool sceneShown READ sceneShown NOTIFY executionStateChanged)
    Q_PROPERTY(bool errorShown READ errorShown NOTIFY executionStateChanged)

    // What the scene view draws; null before the screen is inserted and after it is removed.
    Q_PROPERTY(velmoria::EventSceneLayers* layers READ layers NOTIFY layersChanged)

    // The error page.
    Q_PROPERTY(QString errorHeading READ errorHeading CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)

public:
    // The game is the opener's; the screen never keeps it alive.
    EventScreenState(const ScreenContext& context, QString characterId, EventDefinition event,
                     bool skipTimeAdvance, QPointer<GameProvider> game, QObject* parent = nullptr);
    ~EventScreenState() override;

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/event/EventScreen.qml"));
    }

    const QString& characterId() const { return characterId_; }
    const EventDefinition& eventDefinition() const { return event_; }
    bool skipTimeAdvance() const { return skipTimeAdvance_; }
    GameProvider* game() const { return game_; }
    // The interpreter; null before the screen is inserted and after it is removed.
    EventProvider* eventProvider() const { return interpreter_.get(); }
    EventSceneLayers* layers() const { return layers_.get(); }
    // From the moment a choice dialog is scheduled until it has answered.
    bool isChoiceDialogShowing() const { return isChoiceDialogShowing_; }

    QString executionState() const;
    bool spinnerShown() const;
    bool sceneShown() const;
    bool errorShown() const;
    QString errorHeading() const;
    // The interpreter's message, or "Unknown error" without one.
    QString errorText() const;
    QString backLabel() const;

    // A tap on the scene view: leaves the waiting line, applying its changes first. Refused
    // unless the interpreter waits with no choices on offer, so a second tap before the
    // interpreter has moved on applies nothing twice.
    void onTap();
    // The error page's button: the click, then the screen closes; the event stays unfinished.
    Q_INVOKABLE void leaveErrorPage();
    // The click, then the screen closes, unfinished.
    void handleBackRequest() override;

    // ---- How a script's changes reach the game: each kind in one batch of its own order ----

    // A scene's changes, applied on the tap that leaves a line and for each scene that the
    // interpreter passes: flags set, flags unset, variables, stats, stats of others,
    // relationship; a location change then cancels the batting events. Choice, unlock and End
    // scenes carry none here.
    static void applySceneStateChanges(GameProvider& game, const QString& characterId,
                                       const Scene& scene);
    // A picked option's changes, stats first: stats, stats of others, flags set, flags unset,
    // variables, relationship.
    static void applyChoiceChanges(GameProvider& game, const QString& characterId,
                                   const SceneStateChanges& changes);
    // At completion: the End scene's changes in a scene's order, the batting cancel it asked
    // for, and the completion mark, which an ending never gets.
    static void applyEndChanges(GameProvider& game, const QString& characterId,
                                const EventDefinition& event, const EventProvider& interpreter);
    // A script's move to a known location (an unknown one changes nothing): the place, the
    // location's music of the season when the music came from the location, and the batting
    // cancel. Returns the music to start, if it changed.
    static std::optional<QString> applyLocationChange(GameProvider& game,
                                                      const LocationManager& locations,
                                                      const QString& locationId);

signals:
    void executionStateChanged();
    void errorTextChanged();
    void layersChanged();

protected:
    void inserted() override;
    void removed() override;

private:
    // Gives the interpreter the time-advance and location-change callbacks, the passed scenes'
    // changes and the game's state.
    void setupTimeAdvanceCallback();
    QCoro::Task<> startEvent();
    // After each step of the interpreter: schedules the choice dialog and the completion.
    void onInterpreterChanged();
    QCoro::Task<> showChoiceDialog();
    void onChoiceSelected(qsizetype index);
    void onEventCompleted();
    // The game, or a failure when the opener has let it go.
    GameProvider& requireGame() const;

    QString characterId_;
    EventDefinition event_;
    bool skipTimeAdvance_ = false;
    QPointer<GameProvider> game_;
    std::unique_ptr<ModEventContent> content_;
    std::unique_ptr<EventProvider> interpreter_;
    // Goes before the interpreter it reads.
    std::unique_ptr<EventSceneLayers> layers_;
    // Set on removal: the scene view goes before the layers it reads.
    bool pageEmptied_ = false;
    bool isChoiceDialogShowing_ = false;
    // The open choice dialog closes when this goes.
    std::unique_ptr<QObject> choiceScope_;
    bool completionScheduled_ = false;
    // Completed at a time that is not automatic: the time moves on after the screen has gone.
    bool advanceAfterClose_ = false;
};

} // namespace velmoria
