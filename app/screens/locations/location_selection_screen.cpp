#include "location_selection_screen.h"

#include "async/run_detached.h"
#include "core/background_manager.h"
#include "l10n/app_localizations.h"
#include "models/enum_info.h"
#include "models/errors.h"
#include "navigation/click_sound.h"
#include "navigation/event_sequence.h"
#include "navigation/frame_scheduler.h"
#include "navigation/navigator.h"
#include "navigation/screen_music.h"
#include "providers/settings_provider.h"
#include "services/audio_service.h"
#include "services/system_loader.h"
#include "widgets/custom_dialog.h"
#include "widgets/notice_bar.h"

#include <QDebug>

#include <algorithm>
#include <utility>

namespace velmoria {

namespace {

const QString screenKey = QStringLiteral("location_selection_screen");
const QString endingOpeningFlag = QStringLiteral("ending_opening_completed");
const QString playerId = QStringLiteral("player");
const QColor skipIconColor = QColor::fromRgba(0xFFFF9800);
const QColor returnIconColor = QColor::fromRgba(0xFFEF5350);

EventToPlay toPlay(const EventWithCharacter& entry, bool skipTimeAdvance)
{
    return {entry.character->id, *entry.event, skipTimeAdvance};
}

// Where the game stands in its days: an event chain that left it here has not moved time.
std::pair<std::int64_t, TimeOfDay> moment(const GameState& state)
{
    return {state.currentDay, state.currentTime};
}

void warn(const char* what, const std::exception& error)
{
    qWarning().noquote() << what << velmoria::errorText(error);
}

} // namespace

LocationSelectionScreenState::LocationSelectionScreenState(const ScreenContext& context,
                                                           QPointer<GameProvider> game,
                                                           QObject* parent)
    : ScreenState(context, parent), game_(std::move(game)), ownRandom_(std::random_device{}())
{
}

LocationSelectionScreenState::~LocationSelectionScreenState() = default;

// ---- Life ----

void LocationSelectionScreenState::inserted()
{
    if (game_)
        gameConnection_ = connect(game_, &GameProvider::changed, this,
                                  &LocationSelectionScreenState::onGameChanged);
    chooseFace();
    // A screen inserted while a return to the title is on its way takes no first-frame step.
    if (!(context().returnToTitle && context().returnToTitle->isReturning())) {
        scrollTracking_ = true;
        afterFrame([this] {
            if (game_)
                lastTimeOfDay_ = game_->gameState().currentTime;
            updateScrollState(scrollOffset_, maxScrollOffset_, viewportHeight_);
        });
    }
    if (context().routeObserver && route())
        context().routeObserver->subscribe(*this, *route());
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
    chooseFace();
    emit changed();
}

void LocationSelectionScreenState::chooseFace()
{
    if (!game_ || !isShown())
        return;
    const GameState& state = game_->gameState();
    if (state.flags.contains(endingOpeningFlag)) {
        face_ = Face::ending;
        afterFrame([this] { startEnding(); });
        return;
    }
    if (game_->isAutoProgressTime()) {
        face_ = Face::automatic;
        if (autoCheckScheduled_ && lastTimeOfDay_ == state.currentTime &&
            lastCheckedDay_ == state.currentDay)
            return;
        autoCheckScheduled_ = true;
        lastTimeOfDay_ = state.currentTime;
        lastCheckedDay_ = state.currentDay;
        // A running check takes the next automatic time itself.
        if (!checking_)
            afterFrame([this] { runAutoCheckWhenOnTop(); });
        return;
    }
    face_ = Face::list;
    autoCheckScheduled_ = false;
    if (lastTimeOfDay_ && *lastTimeOfDay_ != state.currentTime) {
        lastTimeOfDay_ = state.currentTime;
        selectedLocationId_.reset();
    }
}

void LocationSelectionScreenState::startEnding()
{
    // Replacing the top screen must replace this one: an event screen still above (a script that
    // sets the flag before its end) finishes first, and the pop brings the transition back.
    if (isProcessing_ || !game_ || !isTop())
        return;
    isProcessing_ = true;
    emit changed();
    try {
        game_->setState(game_->gameState().copyWith({.currentTime = TimeOfDay::morning}));
    } catch (const std::exception& error) {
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
    return QStringLiteral("%1 / %2")
        .arg(state.locationSelectionsRemainingToday)
        .arg(state.locationSelectionsAtDayStart);
}

QString LocationSelectionScreenState::dayText() const
{
    if (!game_)
        return {};
    const GameState& state = game_->gameState();
    const std::shared_ptr<const AppLocalizations> table = texts();
    return QStringLiteral("%1(%2) %3")
        .arg(table->dayNumber(state.currentDay),
             table->dayOfWeekName(context().systemData->gameConfig, state.dayOfWeek),
             table->timeOfDayName(state.currentTime));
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

QVariantList LocationSelectionScreenState::locations() const
{
    QVariantList cards;
    if (!game_ || face_ != Face::list)
        return cards;
    const bool japanese = texts()->localeName() == u"ja";
    const bool hint = context().settings && context().settings->settings().showEventLocationHint;
    for (const Location& place : game_->getAvailableLocations()) {
        cards.append(QVariantMap{
            {QStringLiteral("id"), place.id},
            {QStringLiteral("name"), japanese ? place.nameJa : place.nameEn},
            {QStringLiteral("description"), japanese ? place.descriptionJa : place.descriptionEn},
            {QStringLiteral("selected"), selectedLocationId_ == place.id},
            // Nothing is asked of the events with the switch off.
            {QStringLiteral("hinted"), hint && game_->hasEventsAtLocation(place.id)},
        });
    }
    return cards;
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
    return selectedLocationId_ && game_ && game_->gameState().locationSelectionsRemainingToday > 0;
}

// ---- The view's actions ----

void LocationSelectionScreenState::selectLocation(const QString& locationId)
{
    if (selectedLocationId_ == locationId)
        return;
    selectedLocationId_ = locationId;
    emit changed();
}

void LocationSelectionScreenState::pressConfirm()
{
    if (!confirmEnabled() || isProcessing_ || confirmPressPending_)
        return;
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
    skipDialogOpen_ = true;
    playClickSeAndExecute([this] {
        runDetached(skipLocationSelection(), QStringLiteral("Skipping location selection"));
    });
}

void LocationSelectionScreenState::pressHome()
{
    if (!isTop() || returnStarted_ || homePressPending_ || returnDialogOpen_)
        return;
    homePressPending_ = true;
    playClickSeAndExecute([this] {
        homePressPending_ = false;
        if (!returnStarted_)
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
    scrollOffset_ = offset;
    maxScrollOffset_ = maxOffset;
    viewportHeight_ = viewportHeight;
    if (!scrollTracking_)
        return;
    const ScrollArrows arrows = scrollArrowsAt(offset, maxOffset);
    if (arrows.down == canScrollDown_ && arrows.up == canScrollUp_)
        return;
    canScrollDown_ = arrows.down;
    canScrollUp_ = arrows.up;
    emit scrollStateChanged();
}

double LocationSelectionScreenState::scrollTarget(double offset, double maxOffset,
                                                  double viewportHeight, ScrollDirection direction)
{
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
    playClickSeAndExecute([this, direction] {
        // Before the list has reported its geometry there is nothing to move.
        if (viewportHeight_ <= 0)
            return;
        emit scrollRequested(
            scrollTarget(scrollOffset_, maxScrollOffset_, viewportHeight_, direction));
    });
}

// ---- Dispatch ----

std::mt19937& LocationSelectionScreenState::random()
{
    return context().random ? *context().random : ownRandom_;
}

EventWithCharacter
LocationSelectionScreenState::selectEventByPriority(QList<EventWithCharacter>& events,
                                                    std::mt19937& random)
{
    if (events.isEmpty())
        throw VelmoriaException(QStringLiteral("イベントリストが空です"));
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        return a.event->priority > b.event->priority;
    });
    const auto top = std::find_if(events.cbegin(), events.cend(), [&](const auto& entry) {
        return entry.event->priority != events.first().event->priority;
    });
    const qsizetype candidates = top - events.cbegin();
    if (candidates == 1)
        return events.first();
    return events.at(std::uniform_int_distribution<qsizetype>(0, candidates - 1)(random));
}

QCoro::Task<> LocationSelectionScreenState::confirmLocation()
{
    const QPointer<LocationSelectionScreenState> self(this);
    if (!selectedLocationId_ || isProcessing_ || !game_)
        co_return;
    const QString locationId = *selectedLocationId_;
    const QList<Location> open = game_->getAvailableLocations();
    if (std::none_of(open.cbegin(), open.cend(),
                     [&](const Location& place) { return place.id == locationId; })) {
        selectedLocationId_.reset();
        emit changed();
        if (isShown())
            context().notices->show(texts()->locationUnavailable(), NoticeTone::red,
                                    unavailableNoticeDuration);
        co_return;
    }
    isProcessing_ = true;
    emit changed();
    const QPointer<GameProvider> game = game_;
    std::optional<QString> failure;
    try {
        co_await game->moveToLocation(locationId);
    } catch (const std::exception& error) {
        failure = velmoria::errorText(error);
    }
    if (!self)
        co_return;
    if (failure) {
        // Nothing was spent: Confirm works again.
        isProcessing_ = false;
        emit changed();
        if (isShown())
            context().notices->show(*failure, NoticeTone::red, unavailableNoticeDuration);
        co_return;
    }
    if (!isShown() || !game) {
        isProcessing_ = false;
        co_return;
    }
    QList<EventWithCharacter> events = game->getAvailableEvents();
    afterFrame([this, events = std::move(events)]() mutable {
        runDetached(dispatch(std::move(events)), QStringLiteral("Playing a location's events"));
    });
}

QCoro::Task<> LocationSelectionScreenState::dispatch(QList<EventWithCharacter> events)
{
    const QPointer<LocationSelectionScreenState> self(this);
    if (events.isEmpty()) {
        showNoEventDialog();
        isProcessing_ = false;
        emit changed();
        co_return;
    }
    try {
        const EventWithCharacter chosen = selectEventByPriority(events, random());
        const QList<EventWithCharacter> conflicts =
            requireGame().getBattingEventsForConflict(events, chosen);
        co_await playChosen(chosen, conflicts);
    } catch (const std::exception& error) {
        warn("Playing a location's events:", error);
    }
    if (!self)
        co_return;
    isProcessing_ = false;
    emit changed();
    if (isShown())
        jumpToDayEndAfterFrame();
}

QCoro::Task<> LocationSelectionScreenState::playChosen(EventWithCharacter chosen,
                                                       QList<EventWithCharacter> conflicts)
{
    const QPointer<LocationSelectionScreenState> self(this);
    // A named local: g++ 12 cannot take a braced list in a co_await expression.
    QList<EventToPlay> first{toPlay(chosen, !conflicts.isEmpty())};
    co_await playEventsOneAfterAnother(this, game_, std::move(first));
    if (!self || !isShown())
        co_return;
    co_await runEventsSequentially(std::move(conflicts));
}

GameProvider& LocationSelectionScreenState::requireGame() const
{
    if (!game_)
        throw VelmoriaException(QStringLiteral("The running game has gone"));
    return *game_;
}

void LocationSelectionScreenState::jumpToDayEndAfterFrame()
{
    // Registered after the last event screen's own step, which runs after the same frame: the
    // jump starts from the time that step reached, so the day's end still plays its events.
    afterFrame([this] {
        if (!game_)
            return;
        try {
            const GameState& state = game_->gameState();
            if (state.locationSelectionsRemainingToday >= 1 || game_->isAutoProgressTime())
                return;
            if (state.currentDay == context().systemData->gameConfig.endingDay)
                return;
            game_->advanceTimeToDayEnd();
        } catch (const std::exception& error) {
            warn("Jumping to the day's end:", error);
        }
    });
}

QCoro::Task<>
LocationSelectionScreenState::runEventsSequentially(QList<EventWithCharacter> conflicts)
{
    GameProvider& game = requireGame();
    if (game.battingCancelled()) {
        game.resetBattingCancel();
        // The first event left its step to the last of them.
        if (!conflicts.isEmpty())
            game.advanceTime();
        co_return;
    }
    QList<EventToPlay> events;
    for (qsizetype i = 0; i < conflicts.size(); ++i)
        events.append(toPlay(conflicts[i], i != conflicts.size() - 1));
    co_await playEventsOneAfterAnother(this, game_, std::move(events));
}

void LocationSelectionScreenState::showNoEventDialog()
{
    const std::shared_ptr<const AppLocalizations> table = texts();
    DialogRequest request;
    request.kind = DialogRequest::Kind::alert;
    request.title = table->noEvent();
    request.message = table->noEventMessage();
    const QPointer<LocationSelectionScreenState> self(this);
    request.actions = {{
        .label = table->ok(),
        .onPressed = {},
        .isPrimary = true,
        .isDestructive = false,
        .icon = {},
        // The dialog takes no second OK while the click plays: one OK, one step of time.
        .onPressedAwaited =
            [self](QPointer<DialogRoute> dialog) { return acceptNoEvent(self, std::move(dialog)); },
    }};
    runDetached(
        [](CustomDialog* dialogs, DialogRequest request, QObject* scope) -> QCoro::Task<> {
            co_await dialogs->show(std::move(request), scope);
        }(context().dialogs, std::move(request), this),
        QStringLiteral("Showing the No Event dialog"));
}

QCoro::Task<>
LocationSelectionScreenState::acceptNoEvent(QPointer<LocationSelectionScreenState> self,
                                            QPointer<DialogRoute> dialog)
{
    auto accept = [self, dialog] {
        if (!self)
            return;
        try {
            self->requireGame().advanceTime();
        } catch (const std::exception& error) {
            warn("Advancing the time after no event:", error);
        }
        if (dialog)
            dialog->close();
        self->closeSelf();
    };
    const ClickSound* click = self ? self->context().clickSound : nullptr;
    if (!click) {
        accept();
        co_return;
    }
    co_await click->playClickSeAndExecute(std::move(accept));
}

// ---- Automatic times ----

void LocationSelectionScreenState::runAutoCheckWhenOnTop()
{
    if (!isTop()) {
        // Covered (the hub's calendar of a new day): what lies above comes first.
        autoCheckWaiting_ = true;
        return;
    }
    runDetached(checkDayEndEvents(), QStringLiteral("Playing the events of an automatic time"));
}

QCoro::Task<> LocationSelectionScreenState::checkDayEndEvents()
{
    const QPointer<LocationSelectionScreenState> self(this);
    const QPointer<GameProvider> game = game_;
    if (!game || !isShown() || !game->isAutoProgressTime())
        co_return;
    // Each time of the cycle once: a game whose every time is automatic and empty stops here.
    const qsizetype cycle = qsizetype(enumValues<TimeOfDay>().size());
    QList<EventWithCharacter> events;
    checking_ = true;
    try {
        for (qsizetype steps = std::exchange(cycleStepsTaken_, 0);; ++steps) {
            events = game->getAvailableEvents();
            if (!events.isEmpty())
                break;
            if (steps + 1 >= cycle) {
                checking_ = false;
                closeSelf();
                co_return;
            }
            const std::int64_t day = game->gameState().currentDay;
            game->advanceTime();
            if (!game->isAutoProgressTime()) {
                checking_ = false;
                closeSelf();
                co_return;
            }
            // The hub shows a new day's calendar after this frame; the new day's events wait
            // for it, in a check of their own.
            if (game->gameState().currentDay != day && game->shouldShowCalendar()) {
                checking_ = false;
                cycleStepsTaken_ = steps + 1;
                afterFrame([this] { runAutoCheckWhenOnTop(); });
                co_return;
            }
        }
    } catch (const std::exception& error) {
        checking_ = false;
        warn("Checking an automatic time:", error);
        co_return;
    }
    checking_ = false;
    const auto own = std::find_if(events.cbegin(), events.cend(), [](const auto& entry) {
        return entry.character->id == playerId;
    });
    const EventWithCharacter chosen = own != events.cend() ? *own : events.first();
    const auto before = moment(game->gameState());
    try {
        co_await playChosen(chosen, game->getBattingEventsForConflict(events, chosen));
    } catch (const std::exception& error) {
        warn("Playing the events of an automatic time:", error);
    }
    if (!self || !game || !isShown())
        co_return;
    // A chain that ended on an error page left the time where it was; the spinner would stay.
    try {
        if (moment(game->gameState()) == before && game->isAutoProgressTime())
            game->advanceTime();
    } catch (const std::exception& error) {
        warn("Leaving an automatic time:", error);
    }
}

// ---- Skip, return, music ----

QCoro::Task<> LocationSelectionScreenState::skipLocationSelection()
{
    const QPointer<LocationSelectionScreenState> self(this);
    skipDialogOpen_ = true;
    const std::shared_ptr<const AppLocalizations> table = texts();
    const std::optional<bool> answer = co_await context().dialogs->showConfirm(
        table->skip(), table->skipLocationSelectionMessage(), QStringLiteral("skip_next"),
        skipIconColor, table->cancel(), table->skip(), false);
    if (!self)
        co_return;
    skipDialogOpen_ = false;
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
    if (returnStarted_ || returnDialogOpen_ || (guard && guard->isReturning()))
        co_return;
    returnDialogOpen_ = true;
    const std::shared_ptr<const AppLocalizations> table = texts();
    const std::optional<bool> answer = co_await context().dialogs->showConfirm(
        table->confirmation(), table->returnToTitleMessage(), QStringLiteral("warning"),
        returnIconColor, table->cancel(), table->ok(), true);
    if (!self)
        co_return;
    returnDialogOpen_ = false;
    if (answer != true || !isShown())
        co_return;
    playClickSeAndExecute([this, guard] {
        if (returnStarted_ || (guard && guard->isReturning()))
            return;
        returnStarted_ = true;
        emit changed();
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
    if (isShown())
        runDetached(playUiScreenBgm(context(), screenKey),
                    QStringLiteral("Playing the music of location selection"));
}

void LocationSelectionScreenState::didPopNext()
{
    selectedLocationId_.reset();
    emit changed();
    afterFrame([this] {
        runDetached(playUiScreenBgm(context(), screenKey),
                    QStringLiteral("Playing the music of location selection"));
    });
    if (autoCheckWaiting_) {
        autoCheckWaiting_ = false;
        afterFrame([this] { runAutoCheckWhenOnTop(); });
    }
    if (face_ == Face::ending)
        afterFrame([this] { startEnding(); });
}

} // namespace velmoria
