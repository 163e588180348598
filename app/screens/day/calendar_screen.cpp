/*
 * Keeps the day table and the season badge in step with the running game and saves that game once
 * per opening. On insertion it connects to the game's changed signal, builds both once and queues
 * the autosave for after the frame; later changes rebuild them and emit changed, which makes the
 * view read its properties again. The game pointer is weak, so the methods that use the game test
 * it first.
 */
#include "screens/day/calendar_screen.h"

#include "async/run_detached.h"
#include "core/background_manager.h"
#include "core/save_manager.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "providers/game_provider.h"
#include "services/system_loader.h"
#include "widgets/notice_bar.h"

#include <QDebug>

namespace velmoria {

namespace {

const QString screenKey = QStringLiteral("calendar_screen");

void warn(const char* what, const std::exception& error)
{
    qWarning().noquote() << what << errorText(error);
}

} // namespace

CalendarScreenState::CalendarScreenState(const ScreenContext& context, QPointer<GameProvider> game,
                                         QObject* parent)
    : ScreenState(context, parent), game_(std::move(game))
{
}

CalendarScreenState::~CalendarScreenState() = default;

BackgroundViewData CalendarScreenState::background() const
{
    if (!game_)
        return {};
    return uiScreenBackground(*context().backgrounds, screenKey, game_->gameState().season);
}

QString CalendarScreenState::title() const
{
    return texts()->calendar();
}

QString CalendarScreenState::saveLabel() const
{
    return texts()->save();
}

QString CalendarScreenState::closeLabel() const
{
    return texts()->close();
}

void CalendarScreenState::inserted()
{
    if (game_)
        gameConnection_ = connect(game_, &GameProvider::changed, this, [this] { rebuild(); });
    // The signal only reports later changes, so the first table and badge are built by hand.
    rebuild();
    // Every opening saves again, also a second one on the same day.
    afterFrame([this] { runDetached(autoSave(), QStringLiteral("The calendar's autosave")); });
}

void CalendarScreenState::removed()
{
    disconnect(gameConnection_);
}

void CalendarScreenState::rebuild()
{
    if (!game_)
        return;
    const GameState& state = game_->gameState();
    const std::shared_ptr<const AppLocalizations> table = texts();
    seasonBadge_ = buildSeasonInfo(state.season, *table);
    try {
        // The table is built before setTable is entered, so an exception leaves the grid with its
        // earlier table while the new badge is still announced.
        grid_.setTable(
            buildCalendarTable(context().systemData->gameConfig, state.currentDay, *table));
    } catch (const std::exception& error) {
        warn("The calendar's table:", error);
    }
    emit changed();
}

QCoro::Task<> CalendarScreenState::autoSave()
{
    // The coroutine can outlive the screen while the file is written, so self is tested before any
    // member is touched after a failed write.
    QPointer<CalendarScreenState> self(this);
    if (!game_ || !isShown())
        co_return;
    // A copy: the game may move on while the file is written.
    const GameState state = game_->gameState();
    try {
        co_await context().saves->autoSave(state);
    } catch (const std::exception& error) {
        warn("The autosave failed:", error);
        if (self && self->isShown())
            self->context().notices->show(self->texts()->autoSaveFailed(errorText(error)),
                                          NoticeTone::red);
    }
}

void CalendarScreenState::pressSave()
{
    playClickSeAndExecute([this] {
        // The game may be gone by the time the click's callback runs, so it is tested inside.
        if (game_)
            pushWhileOnTop(context().screens->inGame.saveGame(context(), game_));
    });
}

void CalendarScreenState::pressClose()
{
    playClickSeAndExecute([this] { closeCalendar(); });
}

void CalendarScreenState::handleBackRequest()
{
    playClickSeAndExecute([this] { closeCalendar(); });
}

void CalendarScreenState::closeCalendar()
{
    closeSelf();
}

} // namespace velmoria
