/*
 * Keeps the state behind the location list and turns button presses into actions. A game change
 * first lets `chooseFace` settle on the list, an automatic time or the ending, then `changed` goes
 * out and the cards are rebuilt from the result. Presses act in the callback of the click sound,
 * so flags raised before the sound hold off repeated ones, and conditions are tested again where
 * they may have changed meanwhile. `inserted` connects the game and the route observer and
 * `removed` undoes both; `didPopNext` picks up a check or an ending that had to wait beneath
 * another screen.
 */
#include "location_selection_screen.h"

#include "async/run_detached.h"
#include "async/scheduler.h"
#include "core/background_manager.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "navigation/navigator.h"
#include "navigation/screen_music.h"
#include "providers/settings_provider.h"
#include "services/system_loader.h"
#include "style/ui_colors.h"
#include "widgets/custom_dialog.h"

#include <QDebug>

namespace velmoria {

namespace {

// Looks up both the background and the music of this screen, so a changed key has to exist for
// both.
const QString screenKey = QStringLiteral("location_selection_screen");

void warn(const char* what, const std::exception& error)
{
    qWarning().noquote() << what << velmoria::errorText(error);
}

} // namespace

// Only the screen's own signal is connected here; the game's follows in `inserted`, once the
// screen is in place.
LocationSelectionScreenState::LocationSelectionScreenState(const ScreenContext& context,
                                                           QPointer<GameProvider> game,
                                                           QObject* parent)
    : ScreenState(context, parent), game_(std::move(game)), ownRandom_(std::random_device{}())
{
    // The cards follow every change the view is told of.
    connect(this, &LocationSelectionScreenState::changed, this,
            &LocationSelectionScreenState::refreshCards);
}

LocationSelectionScreenState::~LocationSelectionScreenState() = default;

// ---- Life ----

void LocationSelectionScreenState::inserted()
{
    // The handle is kept so that `removed` can cut exactly this connection.
    if (game_)
        gameConnection_ = connect(game_, &GameProvider::changed, this,
                                  &LocationSelectionScreenState::onGameChanged);
    // The connection reports later changes only, so the state the game is already in has to be
    // judged by hand.
    chooseFace();
    // A screen inserted while a return to the title is on its way takes no first-frame step.
    if (!(context().returnToTitle && context().returnToTitle->isReturning())) {
        // Geometry reported before this point was stored but not turned into arrows. The call
        // after the frame does that with the stored values, and the time noted there is what
        // `chooseFace` later compares with.
        scrollTracking_ = true;
        afterFrame([this] {
            if (game_)
                lastTimeOfDay_ = game_->gameState().currentTime;
            updateScrollState(scrollOffset_, maxScrollOffset_, viewportHeight_);
        });
    }
    if (context().routeObserver && route())
        context().routeObserver->subscribe(*this, *route());
    // Needed because `chooseFace` emits nothing itself, so the first cards would be missing until
    // some later change.
    refreshCards();
}

void LocationSelectionScreenState::removed()
{
    disconnect(gameConnection_);
    scrollTracking_ = false;
    if (context().routeObserver)
        context().routeObserver->unsubscribe(*this);
}

void LocationSelectionScreenState::onGameChanged()
{
    // Has to come before the signal: the cards are rebuilt on `changed` and read the face and the
    // pick that are settled here.
    chooseFace();
    emit changed();
}

void LocationSelectionScreenState::chooseFace()
{
    if (!game_ || !isShown())
        return;
    const GameState& state = game_->gameState();
    face_ = decideSelectionFace(state, game_->isAutoProgressTime());
    switch (face_) {
    case Face::ending:
        // Several changes can queue this more than once; `isProcessing_` makes the later calls
        // return.
        afterFrame([this] { startEnding(); });
        return;
    case Face::automatic: {
        // Each automatic time is checked once.
        const std::pair moment{state.currentDay, state.currentTime};
        // Day and time are compared together. Another change during the same time of day 3 finds
        // an equal pair and returns, while that time on day 4 differs and gets its check.
        if (autoCheckedMoment_ == moment)
            return;
        autoCheckedMoment_ = moment;
        // Noted here as well, or a list that comes back at the time of day it last had would look
        // unchanged and keep an old pick.
        lastTimeOfDay_ = state.currentTime;
        // One check at a time: one already under way takes this time itself.
        if (autoCheck_ == AutoCheck::idle)
            scheduleAutoCheck();
        return;
    }
    case Face::list:
        // Forgotten on the list, so the same day and time is checked again should it turn
        // automatic once more.
        autoCheckedMoment_.reset();
        // A new time clears the pick.
        if (lastTimeOfDay_ && *lastTimeOfDay_ != state.currentTime) {
            lastTimeOfDay_ = state.currentTime;
            selectedLocationId_.reset();
        }
        return;
    }
}

void LocationSelectionScreenState::refreshCards()
{
    if (!game_ || face_ != Face::list) {
        // The other faces show no list, so the model is emptied rather than left with outdated
        // cards.
        cards_.setValues({});
        return;
    }
    // Without settings the hints are off.
    const bool hint = context().settings && context().settings->settings().showEventLocationHint;
    // Called from the change notifications: a failure stays here and the cards stay as they were.
    try {
        cards_.setValues(buildLocationCards(game_->getAvailableLocations(), selectedLocationId_,
                                            texts()->localeName(), hint,
                                            [game = game_](const QString& locationId) {
                                                return game->hasEventsAtLocation(locationId);
                                            }));
    } catch (const std::exception& error) {
        warn("Listing the locations:", error);
    }
}

void LocationSelectionScreenState::startEnding()
{
    // Replacing the top screen must replace this one: an event screen still above (a script that
    // sets the flag before its end) finishes first, and the pop brings the transition back.
    if (isProcessing_ || !game_ || !isTop())
        return;
    // Not lowered again in this function, as the screen is about to be replaced. Setting the state
    // can notify `chooseFace`, which may queue another call, and that one must stop at the test
    // above.
    isProcessing_ = true;
    emit changed();
    try {
        game_->setState(stateForEndings(game_->gameState()));
    } catch (const std::exception& error) {
        // Only logged: the ending screen is still opened, with the state as it stands.
        warn("Starting the endings:", error);
    }
    if (isShown())
        context().navigator->pushReplacement(context().screens->inGame.ending(context(), game_));
}

// ---- What the view reads ----

BackgroundViewData LocationSelectionScreenState::background() const
{
    if (!game_)
        return {};
    return uiScreenBackground(*context().backgrounds, screenKey, game_->gameState().season);
}

QString LocationSelectionScreenState::title() const
{
    return texts()->selectLocation();
}

QString LocationSelectionScreenState::selectionsText() const
{
    if (!game_)
        return {};
    const GameState& state = game_->gameState();
    return texts()->selectionsLeft(state.locationSelectionsRemainingToday,
                                   state.locationSelectionsAtDayStart);
}

QString LocationSelectionScreenState::dayText() const
{
    if (!game_)
        return {};
    const GameState& state = game_->gameState();
    const std::shared_ptr<const AppLocalizations> table = texts();
    return table->locationDayTime(
        state.currentDay, table->dayOfWeekName(context().systemData->gameConfig, state.dayOfWeek),
        state.currentTime);
}

QString LocationSelectionScreenState::homeTooltip() const
{
    return texts()->returnToTitle();
}

QString LocationSelectionScreenState::loadTooltip() const
{
    return texts()->load();
}

QString LocationSelectionScreenState::settingsTooltip() const
{
    return texts()->settings();
}

QString LocationSelectionScreenState::hintLabel() const
{
    return texts()->eventHintBadge();
}

QString LocationSelectionScreenState::skipLabel() const
{
    return texts()->skip();
}

QString LocationSelectionScreenState::confirmLabel() const
{
    return texts()->confirm();
}

bool LocationSelectionScreenState::confirmEnabled() const
{
    // Covers the game's rules and the pick only. A press or confirmation already under way is not
    // reflected here; `pressConfirm` tests for those itself.
    return game_ && canConfirmLocation(game_->gameState(), selectedLocationId_);
}

// ---- The view's actions ----

void LocationSelectionScreenState::selectLocation(const QString& locationId)
{
    // Picking the marked location again changes nothing; it does not clear the pick.
    if (selectedLocationId_ == locationId)
        return;
    selectedLocationId_ = locationId;
    emit changed();
}

void LocationSelectionScreenState::pressConfirm()
{
    if (!confirmEnabled() || isProcessing_ || confirmPressPending_)
        return;
    // Bridges the time until the click's callback, when `isProcessing_` is not yet set. It is
    // lowered just before `confirmLocation`, which raises that flag itself.
    confirmPressPending_ = true;
    playClickSeAndExecute([this] {
        confirmPressPending_ = false;
        runDetached(confirmLocation(), QStringLiteral("Confirming a location"));
    });
}

void LocationSelectionScreenState::pressSkip()
{
    if (skipDialogOpen_)
        return;
    // Raised at the press, not when the dialog opens, so a second press during the click cannot
    // ask twice. `skipLocationSelection` lowers it once the answer is in.
    skipDialogOpen_ = true;
    playClickSeAndExecute([this] {
        runDetached(skipLocationSelection(), QStringLiteral("Skipping location selection"));
    });
}

void LocationSelectionScreenState::pressHome()
{
    if (!isTop() || returnPhase_ != ReturnPhase::none)
        return;
    returnPhase_ = ReturnPhase::asking;
    playClickSeAndExecute([this] {
        if (returnPhase_ == ReturnPhase::started)
            return;
        // Put back because `showReturnToTitleDialog` goes ahead only from `none` and then sets
        // `asking` itself. A return that has already started is left alone.
        returnPhase_ = ReturnPhase::none;
        runDetached(showReturnToTitleDialog(), QStringLiteral("Returning to the title"));
    });
}

void LocationSelectionScreenState::pressLoad()
{
    playClickSeAndExecute([this] { pushWhileOnTop(routes::load); });
}

void LocationSelectionScreenState::pressSettings()
{
    playClickSeAndExecute([this] { pushWhileOnTop(routes::settings); });
}

void LocationSelectionScreenState::updateScrollState(double offset, double maxOffset,
                                                     double viewportHeight)
{
    // Stored even while tracking is off, since `inserted` and `requestScroll` read these values
    // later.
    scrollOffset_ = offset;
    maxScrollOffset_ = maxOffset;
    viewportHeight_ = viewportHeight;
    if (!scrollTracking_)
        return;
    const ScrollArrows arrows = scrollArrowsAt(offset, maxOffset);
    // The signal goes out only when an arrow appears or disappears, not for each movement of the
    // list.
    if (arrows == arrows_)
        return;
    arrows_ = arrows;
    emit scrollStateChanged();
}

double LocationSelectionScreenState::scrollTarget(double offset, double maxOffset,
                                                  double viewportHeight, ScrollDirection direction)
{
    // The namespace is spelled out because the bare name would find this member and call itself
    // without end.
    return velmoria::scrollTarget(offset, maxOffset, viewportHeight, direction);
}

void LocationSelectionScreenState::scrollUp()
{
    requestScroll(ScrollDirection::up);
}

void LocationSelectionScreenState::scrollDown()
{
    requestScroll(ScrollDirection::down);
}

void LocationSelectionScreenState::requestScroll(ScrollDirection direction)
{
    // The offset is read in the callback, so the target is worked out from where the list stands
    // after the click.
    playClickSeAndExecute([this, direction] {
        // Before the list has reported its geometry there is nothing to move.
        if (viewportHeight_ <= 0)
            return;
        emit scrollRequested(
            scrollTarget(scrollOffset_, maxScrollOffset_, viewportHeight_, direction));
    });
}

// ---- Skip, return, music ----

QCoro::Task<> LocationSelectionScreenState::skipLocationSelection()
{
    const QPointer<LocationSelectionScreenState> self(this);
    skipDialogOpen_ = true;
    const std::shared_ptr<const AppLocalizations> table = texts();
    const std::optional<bool> answer = co_await context().dialogs->showConfirm(
        table->skip(), table->skipLocationSelectionMessage(), QStringLiteral("skip_next"),
        UiColors::skipConfirmIcon(), table->cancel(), table->skip(), false);
    if (!self)
        co_return;
    // Lowered for every answer, so Skip can be pressed again after a refusal.
    skipDialogOpen_ = false;
    // The answer is optional: an empty one counts as a refusal, just as false does.
    if (answer != true || !isShown())
        co_return;
    playClickSeAndExecute([this] {
        if (game_)
            runDetached(game_->skipLocationSelection(), QStringLiteral("Skipping a time"));
    });
}

QCoro::Task<> LocationSelectionScreenState::showReturnToTitleDialog()
{
    const QPointer<LocationSelectionScreenState> self(this);
    ReturnToTitleGuard* guard = context().returnToTitle;
    if (returnPhase_ != ReturnPhase::none || (guard && guard->isReturning()))
        co_return;
    returnPhase_ = ReturnPhase::asking;
    const std::shared_ptr<const AppLocalizations> table = texts();
    const std::optional<bool> answer = co_await context().dialogs->showConfirm(
        table->confirmation(), table->returnToTitleMessage(), QStringLiteral("warning"),
        UiColors::returnToTitleWarningIcon(), table->cancel(), table->ok(), true);
    if (!self)
        co_return;
    // Only `asking` is taken back; `started` has to survive, or a second return could begin.
    if (returnPhase_ == ReturnPhase::asking)
        returnPhase_ = ReturnPhase::none;
    if (answer != true || !isShown())
        co_return;
    playClickSeAndExecute([this, guard] {
        // Tested again, because a return may have begun between the answer and the end of the
        // click.
        if (returnPhase_ == ReturnPhase::started || (guard && guard->isReturning()))
            return;
        returnPhase_ = ReturnPhase::started;
        emit changed();
        // Set before the navigation, so that a screen inserted during the change sees it and skips
        // its first-frame step. The delayed clear captures the guard alone and not `this`.
        if (guard) {
            guard->set();
            // The guard outlives every screen; this one is gone within the frame.
            context().scheduler->singleShot(returnGuardDuration, [guard] { guard->clear(); });
        }
        context().navigator->pushAndRemoveAll(makeScreen(routes::title));
    });
}

void LocationSelectionScreenState::handleBackRequest()
{
    playClickSeAndExecute([this] { closeSelf(); });
}

void LocationSelectionScreenState::didPush()
{
    // Started detached, so the push does not wait for the music.
    if (isShown())
        runDetached(playUiScreenBgm(context(), screenKey),
                    QStringLiteral("Playing the music of location selection"));
}

void LocationSelectionScreenState::didPopNext()
{
    // The pick does not survive a visit to a screen above, be it an event, the load screen or the
    // settings.
    selectedLocationId_.reset();
    emit changed();
    afterFrame([this] {
        runDetached(playUiScreenBgm(context(), screenKey),
                    QStringLiteral("Playing the music of location selection"));
    });
    // A check that found this screen covered left this mark; it is scheduled anew now that the
    // screen above has gone.
    if (autoCheck_ == AutoCheck::waitingForTop)
        scheduleAutoCheck();
    if (face_ == Face::ending)
        afterFrame([this] { startEnding(); });
}

} // namespace velmoria
