#pragma once

#include "core/day_flow.h"
#include "core/event_engine.h"
#include "models/enums.h"
#include "navigation/route_observer.h"
#include "navigation/screen_state.h"
#include "providers/game_provider.h"
#include "screens/locations/location_cards.h"
#include "widgets/background_view_data.h"
#include "widgets/scroll_arrows.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <random>
#include <utility>

namespace velmoria {

class DialogRoute;

// Where the running game moves on: the locations open at a free time, the dispatch of a
// confirmed location to its event (and the events that conflict with it), the events of the
// automatic times, the skip, the return to the title and the jump into the endings. Which of them
// happens is for the day's rules (core/day_flow.h) to say; the screen asks them and acts. Every
// change of the game passes through the face choice (`face`), also one made by an event screen
// above. The game is the hub's; the screen never keeps it alive. The dispatch and the automatic
// times are in location_dispatch.cpp.
class LocationSelectionScreenState : public ScreenState, public RouteAware {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    // A spinner on black at automatic times and once the endings begin; the list otherwise.
    Q_PROPERTY(bool listShown READ listShown NOTIFY changed)
    Q_PROPERTY(velmoria::BackgroundViewData background READ background NOTIFY changed)

    // The header.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString selectionsText READ selectionsText NOTIFY changed)
    Q_PROPERTY(QString dayText READ dayText NOTIFY changed)
    Q_PROPERTY(QString homeTooltip READ homeTooltip NOTIFY changed)
    Q_PROPERTY(QString loadTooltip READ loadTooltip NOTIFY changed)
    Q_PROPERTY(QString settingsTooltip READ settingsTooltip NOTIFY changed)
    Q_PROPERTY(bool homeEnabled READ homeEnabled NOTIFY changed)

    // The cards, top to bottom.
    Q_PROPERTY(QAbstractListModel* locations READ locationModel CONSTANT)
    // The word of the badge on a card where an event waits.
    Q_PROPERTY(QString hintLabel READ hintLabel NOTIFY changed)

    // The bar.
    Q_PROPERTY(QString skipLabel READ skipLabel NOTIFY changed)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)

    // The arrows, from the geometry the list reports (`updateScrollState`).
    Q_PROPERTY(bool canScrollUp READ canScrollUp NOTIFY scrollStateChanged)
    Q_PROPERTY(bool canScrollDown READ canScrollDown NOTIFY scrollStateChanged)

public:
    using Face = SelectionFace;
    using ScrollDirection = velmoria::ScrollDirection;

    static constexpr std::chrono::milliseconds returnGuardDuration{500};
    static constexpr std::chrono::milliseconds unavailableNoticeDuration{3000};

    LocationSelectionScreenState(const ScreenContext& context, QPointer<GameProvider> game,
                                 QObject* parent = nullptr);
    ~LocationSelectionScreenState() override;

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/locations/LocationSelectionScreen.qml"));
    }

    GameProvider* game() const { return game_; }
    Face face() const { return face_; }
    const std::optional<QString>& selectedLocationId() const { return selectedLocationId_; }
    std::optional<TimeOfDay> lastTimeOfDay() const { return lastTimeOfDay_; }
    bool isProcessing() const { return isProcessing_; }
    bool returnStarted() const { return returnPhase_ == ReturnPhase::started; }

    bool listShown() const { return face_ == Face::list; }
    BackgroundViewData background() const;
    QString title() const;
    // "<left> / <at the day's start>".
    QString selectionsText() const;
    // "Day 3(Wednesday) Afternoon" / "3日目(水曜日) 昼".
    QString dayText() const;
    QString homeTooltip() const;
    QString loadTooltip() const;
    QString settingsTooltip() const;
    bool homeEnabled() const { return !returnStarted(); }
    // What the cards show; none but at a free time.
    const QList<LocationCard>& locations() const { return cards_.values(); }
    QAbstractListModel* locationModel() { return &cards_; }
    QString hintLabel() const;
    QString skipLabel() const;
    QString confirmLabel() const;
    // A location picked and a selection left.
    bool confirmEnabled() const;
    bool canScrollUp() const { return arrows_.up; }
    bool canScrollDown() const { return arrows_.down; }

    // ---- The view's actions ----

    // A tap on a card: no click; a second tap keeps the pick.
    Q_INVOKABLE void selectLocation(const QString& locationId);
    // The click, then `confirmLocation`; one per press while a dispatch is under way.
    Q_INVOKABLE void pressConfirm();
    // The click, then `skipLocationSelection`.
    Q_INVOKABLE void pressSkip();
    // The click, then the return-to-title confirmation; only while this screen is on top and no
    // return has begun.
    Q_INVOKABLE void pressHome();
    // The click, then the load or the settings screen above this one, while it is on top.
    Q_INVOKABLE void pressLoad();
    Q_INVOKABLE void pressSettings();
    // The list's geometry, after every scroll movement and layout: the arrows follow it, each
    // vanishing within one unit of its end. Ignored when a return to the title was under way at
    // insertion.
    Q_INVOKABLE void updateScrollState(double offset, double maxOffset, double viewportHeight);
    // The click, then `scrollRequested` with the offset half a viewport further, within the list.
    Q_INVOKABLE void scrollUp();
    Q_INVOKABLE void scrollDown();
    static double scrollTarget(double offset, double maxOffset, double viewportHeight,
                               ScrollDirection direction);

    // ---- The flow ----

    // Moves to the picked location and dispatches what it offers after the frame: the "No
    // Event" dialog, or the event drawn by priority with the events that conflict with it,
    // then, once the last selection of an ordinary day is spent, the jump to the day's end.
    // Completes once the dispatch is set up.
    QCoro::Task<> confirmLocation();
    // "No Event" with one "OK" that plays the click, advances the time and closes the screen.
    void showNoEventDialog();
    // The rest of a chain after its first event, each in an event screen. Nothing plays when the
    // first event cancelled them: the step of time it owes instead.
    QCoro::Task<> runEventsSequentially(QList<ChainedEvent> chain);
    // An automatic time: its event with the events that conflict with it; with none, the time
    // moves on until a free time (the screen then closes), a new day's calendar (the check goes on
    // once it has closed) or a whole cycle of times that offered nothing (the screen closes).
    QCoro::Task<> checkDayEndEvents();
    // Asks, then moves the time one step without spending a selection.
    QCoro::Task<> skipLocationSelection();
    // Asks, then replaces every screen by a fresh title screen; a second return within the guard's
    // time does nothing.
    QCoro::Task<> showReturnToTitleDialog();
    // The click, then the screen closes and the hub takes over.
    void handleBackRequest() override;
    void didPush() override;
    void didPopNext() override;

signals:
    void changed();
    void scrollStateChanged();
    // The list should move to that offset, animated.
    void scrollRequested(double offset);

protected:
    void inserted() override;
    void removed() override;

private:
    // The return to the title: none, asked (from the press until the answer), started.
    enum class ReturnPhase { none, asking, started };
    // The automatic check: none, due after the frame, waiting for the screen above to close, or
    // stepping through its times. Only from idle does a new automatic time start one: a check
    // under way in any other phase takes the time the game has reached when it runs.
    enum class AutoCheck { idle, scheduled, waitingForTop, running };

    // The face choice, on every change of the game.
    void chooseFace();
    void onGameChanged();
    void refreshCards();
    void startEnding();
    // The check after the frame: at once when on top, else once the screen above has closed.
    void scheduleAutoCheck();
    void runAutoCheckWhenOnTop();
    // Ends a check that stopped: the screen closes.
    void stopAutoCheck();
    QCoro::Task<> dispatch(QList<EventWithCharacter> events);
    // The No Event dialog's OK: the click, then one step of time, and the dialog and the screen
    // close.
    static QCoro::Task<> acceptNoEvent(QPointer<LocationSelectionScreenState> self,
                                       QPointer<DialogRoute> dialog);
    // The chosen event in its screen, then the events that conflict with it.
    QCoro::Task<> playChosen(EventWithCharacter chosen, QList<EventWithCharacter> conflicts);
    // After the frame, behind the last event screen's own step: from a free time, the day's end.
    void jumpToDayEndAfterFrame();
    void requestScroll(ScrollDirection direction);
    std::mt19937& random();
    // The game, or a failure when the hub has let it go.
    GameProvider& requireGame() const;
    std::int64_t endingDay() const;

    QPointer<GameProvider> game_;
    Face face_ = Face::list;
    std::optional<QString> selectedLocationId_;
    std::optional<TimeOfDay> lastTimeOfDay_;
    // The automatic time whose check is under way or done; none at a free time.
    std::optional<std::pair<std::int64_t, TimeOfDay>> autoCheckedMoment_;
    AutoCheck autoCheck_ = AutoCheck::idle;
    // The steps of time a check took before it stopped for a new day's calendar; the next check
    // goes on counting, so that an empty cycle still ends within one cycle of times.
    qsizetype cycleStepsTaken_ = 0;
    bool isProcessing_ = false;
    ReturnPhase returnPhase_ = ReturnPhase::none;
    ScrollArrows arrows_;
    // Off when a return to the title was under way at insertion.
    bool scrollTracking_ = false;
    double scrollOffset_ = 0;
    double maxScrollOffset_ = 0;
    double viewportHeight_ = 0;
    // One press, one action.
    bool confirmPressPending_ = false;
    bool skipDialogOpen_ = false;
    LocationCardModel cards_;
    std::mt19937 ownRandom_;
    QMetaObject::Connection gameConnection_;
};

} // namespace velmoria
