/*
 * Runs the day loop of the game it owns: a changed signal leads to rebuild, which may queue one
 * decision for after the frame, and decide then opens the location selection, jumps to the day's
 * end or does nothing. A calendar that is due goes before that decision. Opening either screen is
 * a coroutine that waits until the screen is closed and then rebuilds, which starts the next
 * round. The flags calendarShown_, calendarPending_, navigating_ and navigationScheduled_ keep
 * these steps from overlapping. The menu and its dialogs run beside this loop.
 */
#include "game_screen.h"

#include "async/run_detached.h"
#include "core/day_flow.h"
#include "core/ending_manager.h"
#include "core/game_operations.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "navigation/navigator.h"
#include "screens/day/calendar_screen.h"
#include "services/system_loader.h"
#include "style/ui_colors.h"
#include "widgets/custom_dialog.h"
#include "widgets/notice_bar.h"
#include "widgets/save_name_field.h"
#include "widgets/save_under_name.h"

#include <QDebug>

#include <memory>
#include <utility>

namespace velmoria {

namespace {

GameProvider* makeProvider(const ScreenContext& context, const GameState& state, QObject* parent)
{
    // The managers come from the shared operations, but each hub gets its own EndingManager and a
    // provider parented to it, starting from the given state.
    GameOperations& content = *context.operations;
    auto endings =
        std::make_shared<EndingManager>(content.characterManager(), content.eventEngine());
    return new GameProvider(content.coordinator(), std::move(endings), content.eventEngine(), state,
                            content.saveManager(), parent);
}

} // namespace

GameScreenState::GameScreenState(const ScreenContext& context, const GameState& gameState,
                                 QObject* parent)
    : ScreenState(context, parent), game_(makeProvider(context, gameState, this)),
      dialogScope_(new QObject(this)), lastDay_(gameState.currentDay)
{
}

GameScreenState::~GameScreenState() = default;

// ---- Life ----

void GameScreenState::inserted()
{
    gameConnection_ = connect(game_, &GameProvider::changed, this, &GameScreenState::rebuild);
    // The constructor already set lastDay_, so the rebuild below need not see a change of day, and
    // the first calendar has to be queued here.
    if (calendarDue())
        showCalendarAfterFrame();
    rebuild();
}

void GameScreenState::removed()
{
    // Disconnected first, so that nothing the game emits while it is deleted reaches rebuild.
    disconnect(gameConnection_);
    delete dialogScope_.data();
    // The screens it opened hold it weakly and find it gone.
    delete game_.data();
}

const GameConfig& GameScreenState::config() const
{
    return context().systemData->gameConfig;
}

bool GameScreenState::calendarDue() const
{
    return game_ && game_->shouldShowCalendar();
}

bool GameScreenState::selectionOpen() const
{
    return selection_ && selection_->isShown();
}

// ---- The flow ----

void GameScreenState::rebuild()
{
    if (!game_ || !isShown())
        return;
    const GameState& state = game_->gameState();
    // Going from day 3 to day 4 with a calendar due clears calendarShown_, so buildMainContent
    // below returns at once and the calendar goes first.
    if (lastDay_ && *lastDay_ != state.currentDay && calendarDue()) {
        calendarShown_ = false;
        // A location selection still open beneath keeps the hub waiting for its return, so
        // that the decision after the calendar never opens a second one above it.
        if (!selectionOpen()) {
            navigating_ = false;
            navigationScheduled_ = false;
        }
        showCalendarAfterFrame();
    }
    lastDay_ = state.currentDay;
    emit changed();
    buildMainContent();
}

void GameScreenState::buildMainContent()
{
    // Returning loses nothing: the coroutine that shows the calendar calls rebuild after it
    // closes.
    if (calendarPending_ || (calendarDue() && !calendarShown_))
        return;
    if (navigationScheduled_ || navigating_)
        return;
    // Several changes within one frame share a single decision through this flag.
    navigationScheduled_ = true;
    afterFrame([this] { decide(); });
}

void GameScreenState::decide()
{
    // Cleared before the checks, so a decision dropped here can be queued again by a later
    // rebuild.
    navigationScheduled_ = false;
    if (!game_ || navigating_ ||
        (context().returnToTitle && context().returnToTitle->isReturning()))
        return;
    // A calendar that became due within the frame goes first.
    if (calendarPending_ || (calendarDue() && !calendarShown_))
        return;
    switch (decideHubStep(game_->gameState(), config().endingDay)) {
    case HubStep::openLocationSelection:
        // Set before the coroutine starts, so changes made while the selection is open queue no
        // second one.
        navigating_ = true;
        runDetached(navigateToLocationSelection(), QStringLiteral("Opening location selection"));
        break;
    case HubStep::jumpToDayEnd:
        // Both navigation flags are clear here, so a changed signal from this call can queue the
        // next decision.
        game_->advanceTimeToDayEnd();
        break;
    case HubStep::nothing:
        break;
    }
}

QCoro::Task<> GameScreenState::navigateToLocationSelection()
{
    const QPointer<GameScreenState> self(this);
    auto screen = context().screens->inGame.locationSelection(context(), game_);
    // Noted before the move hands the screen to the navigator; selectionOpen reads it.
    selection_ = screen.get();
    co_await context().navigator->push(std::move(screen));
    // The wait lasts until the selection closes, and the hub or its game may have gone meanwhile;
    // self is tested first because isShown needs a living object.
    if (!self || !isShown() || !game_)
        co_return;
    navigating_ = false;
    navigationScheduled_ = false;
    // A selection that ended in a new day can leave its calendar due: it is shown before the next
    // decision, and showCalendarIfNeeded does the rebuild afterwards.
    if (calendarDue() && !calendarShown_) {
        calendarPending_ = true;
        co_await showCalendarIfNeeded();
        co_return;
    }
    rebuild();
}

void GameScreenState::showCalendarAfterFrame()
{
    afterFrame(
        [this] { runDetached(showCalendarIfNeeded(), QStringLiteral("Opening the calendar")); });
}

QCoro::Task<> GameScreenState::showCalendarIfNeeded()
{
    const QPointer<GameScreenState> self(this);
    if (calendarShown_) {
        // Today's is open already, or has been closed.
        if (!calendar_) {
            // Closed already, so no other call is waiting to release the hub; while it is open,
            // the call that pushed it does this.
            calendarPending_ = false;
            rebuild();
        }
        co_return;
    }
    // Set before the push, so a second request that is already queued ends in the branch above.
    calendarShown_ = true;
    if (!isShown() || !game_)
        co_return;
    // calendarShown_ no longer holds the decision back, so this flag does while the calendar is
    // open.
    calendarPending_ = true;
    auto screen = std::make_unique<CalendarScreenState>(context(), game_);
    calendar_ = screen.get();
    co_await context().navigator->push(std::move(screen));
    if (!self || !isShown())
        co_return;
    calendarPending_ = false;
    rebuild();
}

// ---- What the view reads ----

QString GameScreenState::dayLine() const
{
    // removed() deletes the game, and a view that still reads this gets an empty line.
    if (!game_)
        return {};
    const GameState& state = game_->gameState();
    const std::shared_ptr<const AppLocalizations> table = texts();
    return table->hubDayLine(state.currentDay, table->dayOfWeekName(config(), state.dayOfWeek));
}

QString GameScreenState::timeName() const
{
    return game_ ? texts()->timeOfDayName(game_->gameState().currentTime) : QString();
}

QString GameScreenState::actionsText() const
{
    return game_ ? texts()->actionsRemaining(game_->gameState().actionsRemainingToday) : QString();
}

QString GameScreenState::menuTooltip() const
{
    return texts()->menu();
}

void GameScreenState::setSaveNameComponent(QQmlComponent* component)
{
    if (saveNameComponent_ == component)
        return;
    saveNameComponent_ = component;
    emit saveNameComponentChanged();
}

// ---- The menu ----

void GameScreenState::pressMenu()
{
    playClickSeAndExecute([this] { runDetached(showMenu(), QStringLiteral("The hub's menu")); });
}

QCoro::Task<> GameScreenState::showMenu()
{
    const QPointer<GameScreenState> self(this);
    if (menuOpen_)
        co_return;
    menuOpen_ = true;
    const std::shared_ptr<const AppLocalizations> table = texts();
    // Each entry closes the sheet with its MenuEntry as an int, which comes back as the answer and
    // is cast back in the switch below.
    auto entry = [](MenuEntry which, QString label, QString icon) {
        return DialogAction{std::move(label),
                            [which](DialogRoute& route) { route.close(int(which)); }, false, false,
                            std::move(icon)};
    };
    DialogRequest request;
    request.kind = DialogRequest::Kind::sheet;
    request.actions = {
        entry(MenuEntry::save, table->save(), QStringLiteral("save")),
        entry(MenuEntry::load, table->load(), QStringLiteral("folder_open")),
        entry(MenuEntry::settings, table->settings(), QStringLiteral("settings")),
        entry(MenuEntry::returnToTitle, table->returnToTitle(), QStringLiteral("home"))};
    const QVariant answer = co_await context().dialogs->show(std::move(request), dialogScope_);
    if (!self)
        co_return;
    menuOpen_ = false;
    // An invalid answer would turn into 0 in toInt, which could pass for an entry.
    if (!answer.isValid() || !isShown())
        co_return;
    switch (MenuEntry(answer.toInt())) {
    case MenuEntry::save:
        co_await showSaveDialog();
        break;
    case MenuEntry::returnToTitle:
        co_await confirmReturnToTitle();
        break;
    case MenuEntry::load:
        pushWhileOnTop(routes::load);
        break;
    case MenuEntry::settings:
        pushWhileOnTop(routes::settings);
        break;
    }
}

QCoro::Task<> GameScreenState::showSaveDialog()
{
    const QPointer<GameScreenState> self(this);
    if (saveDialogOpen_)
        co_return;
    saveDialogOpen_ = true;
    const std::shared_ptr<const AppLocalizations> table = texts();
    saveName_ = new SaveNameField(table->defaultSaveName(), table->saveName(),
                                  table->enterSaveName(), {}, this);
    emit saveNameChanged();
    DialogRequest request;
    request.title = table->save();
    request.icon = QStringLiteral("save");
    request.iconColor = UiColors::saveDialogIcon();
    request.content = saveNameComponent_;
    request.actions = {
        DialogAction{table->cancel(),
                     [this](DialogRoute& route) {
                         // The click's callback may run after the dialog has gone, so it holds the
                         // route weakly.
                         playClickSeAndExecute([dialog = QPointer<DialogRoute>(&route)] {
                             if (dialog)
                                 dialog->close();
                         });
                     },
                     false, false, QStringLiteral("close")},
        DialogAction{table->store(),
                     [this](DialogRoute& route) {
                         playClickSeAndExecute([this, dialog = QPointer<DialogRoute>(&route)] {
                             runDetached(quickSave(dialog), QStringLiteral("Saving the game"));
                         });
                     },
                     true, false, QStringLiteral("check")}};
    co_await context().dialogs->show(std::move(request), dialogScope_);
    if (!self)
        co_return;
    saveDialogOpen_ = false;
    // The view may still be bound to the field, so deletion waits for the event loop while the
    // pointer is cleared and announced now.
    if (saveName_)
        saveName_->deleteLater();
    saveName_ = nullptr;
    emit saveNameChanged();
}

QCoro::Task<> GameScreenState::quickSave(QPointer<DialogRoute> dialog)
{
    const QPointer<GameScreenState> self(this);
    // Refuses a second press while a save is under way, and a press whose dialog has closed since.
    if (saving_ || !saveName_ || !dialog || !dialog->isOpen())
        co_return;
    // Named locals: g++ 12 destroys a temporary of a co_await expression twice.
    std::function<void(bool)> setSaving = [self](bool saving) {
        // The save may outlast the hub, and a late call must not write to a deleted object.
        if (self)
            self->saving_ = saving;
    };
    QCoro::Task<bool> saving =
        saveUnderName(this, game_, quickSaveSlot, saveName_->text(), dialog, std::move(setSaving),
                      QStringLiteral("The quick save failed:"));
    const bool saved = co_await std::move(saving);
    if (saved)
        context().notices->show(texts()->saved());
}

QCoro::Task<> GameScreenState::confirmReturnToTitle()
{
    const QPointer<GameScreenState> self(this);
    const std::shared_ptr<const AppLocalizations> table = texts();
    const std::optional<bool> answer = co_await context().dialogs->showConfirm(
        table->confirmation(), table->returnToTitleMessage(), QStringLiteral("home"),
        UiColors::returnToTitleDialogIcon(), table->cancel(), table->back(), true);
    // The answer is optional, so comparing it with true turns away both false and an empty answer.
    if (!self || answer != true || !isShown())
        co_return;
    playClickSeAndExecute([this] { context().navigator->popToFirst(); });
}

void GameScreenState::handleBackRequest()
{
    playClickSeAndExecute([this] { closeSelf(); });
}

} // namespace velmoria
