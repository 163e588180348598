/*
 * Turns a tap on a stored game into a running one. Manual saves and the autosave each wrap their
 * GameOperations call in a Loader and pass it to one shared routine, which raises the loading
 * view, awaits the state and replaces this screen by the hub. isLoadingGame_ keeps a second load
 * from starting and is cleared only when a load fails on a screen still shown. A failed read or
 * load ends as a log line and a notice. After each such wait the QPointer is tested before a
 * member is used.
 */
#include "load_game_screen.h"

#include "async/run_detached.h"
#include "core/game_operations.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "navigation/navigator.h"
#include "widgets/notice_bar.h"

#include <QDebug>
#include <QPointer>

namespace velmoria {

namespace {

const QString screenKey = QStringLiteral("save_load_screen");

} // namespace

LoadGameScreenState::LoadGameScreenState(const ScreenContext& context, QObject* parent)
    : ScreenState(context, parent), slots_([this] { return texts(); }, false),
      loading_(*context.frames)
{
    connect(&slots_, &SaveSlotList::changed, this, &LoadGameScreenState::changed);
}

void LoadGameScreenState::inserted()
{
    runDetached(loadSaveList(), QStringLiteral("Reading the saves"));
}

BackgroundViewData LoadGameScreenState::background() const
{
    // No game runs here to take a season from; the save screen passes the season of its game.
    return uiScreenBackground(*context().backgrounds, screenKey, std::nullopt);
}

QString LoadGameScreenState::title() const
{
    return texts()->loadGameTitle();
}

QString LoadGameScreenState::localeName() const
{
    return texts()->localeName();
}

void LoadGameScreenState::tapSlot(int slotNumber)
{
    if (!isShown() || isLoadingGame_)
        return;
    // An empty slot has no record, so the tap ends here.
    if (const std::optional<SaveData> record = slots_.record(slotNumber))
        runDetached(loadGame(*record), QStringLiteral("Loading a save"));
}

void LoadGameScreenState::tapAutoSave()
{
    if (!isShown() || isLoadingGame_ || !shownAutoSave(slots_.autoSave()))
        return;
    runDetached(loadAutoSave(), QStringLiteral("Loading the autosave"));
}

void LoadGameScreenState::pressBack()
{
    playClickSeAndExecute([this] { closeSelf(); });
}

void LoadGameScreenState::scrollUp()
{
    playClickSeAndExecute([this] { slots_.requestScroll(ScrollDirection::up); });
}

void LoadGameScreenState::scrollDown()
{
    playClickSeAndExecute([this] { slots_.requestScroll(ScrollDirection::down); });
}

QCoro::Task<> LoadGameScreenState::loadSaveList()
{
    const QPointer<LoadGameScreenState> self(this);
    // An empty optional means success. Below, self is tested first because isShown() must not run
    // on a destroyed screen.
    const std::optional<QString> failure =
        co_await slots_.read(*context().saves, *context().storage);
    if (!self || !failure || !isShown())
        co_return;
    qWarning().noquote() << "Reading the saves failed:" << *failure;
    // The load screen's notices stand in the plain bar.
    context().notices->show(texts()->failedToLoadSaveData(*failure), NoticeTone::plain);
}

QCoro::Task<> LoadGameScreenState::loadGame(SaveData record)
{
    // Only the slot number is used from the record: the game state comes from the operations, not
    // from what the card showed.
    const std::int64_t slot = record.slotNumber;
    // Named locals: g++ 12 destroys a temporary of a co_await expression twice.
    const Loader loader = [slot](GameOperations& operations, auto progress) {
        return operations.loadGame(slot, std::move(progress));
    };
    co_await load(loader);
}

QCoro::Task<> LoadGameScreenState::loadAutoSave()
{
    const Loader loader = [](GameOperations& operations, auto progress) {
        return operations.loadAutoSave(std::move(progress));
    };
    co_await load(loader);
}

QCoro::Task<> LoadGameScreenState::load(Loader loader)
{
    const QPointer<LoadGameScreenState> self(this);
    // A second tap in the same frame finds the first load under way.
    if (isLoadingGame_)
        co_return;
    // Held for the whole load, so its messages stay in one language even if the UI language
    // changes during the wait.
    const std::shared_ptr<const AppLocalizations> table = texts();
    // Set before the first wait, so a tap handled while this load is suspended is turned away.
    isLoadingGame_ = true;
    loading_.begin(table->loadingAssets());
    emit changed();
    std::optional<GameState> state;
    std::optional<QString> failure;
    try {
        // Reports that arrive once the screen has gone change nothing.
        const std::function<void(double, const QString&)> progress =
            [self](double fraction, const QString& message) {
                if (self && self->isShown())
                    self->loading_.report(fraction, message);
            };
        // There are three outcomes: a state, an empty optional when there is no save, or a throw
        // whose text becomes the failure.
        state = co_await loader(*context().operations, progress);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self || !isShown())
        co_return;
    if (state && !failure) {
        try {
            // Building the hub stands inside the try because a throw there must also lead to the
            // reset and the notice below. On success the flag stays set, so the cards remain
            // blocked while the screen is replaced.
            context().navigator->pushReplacement(context().screens->inGame.hub(context(), *state));
            co_return;
        } catch (const std::exception& error) {
            failure = errorText(error);
        }
    }
    resetLoading();
    // Without a failure text the loader returned no state, so the notice says that the save was
    // not found.
    const QString error = failure.value_or(table->saveDataNotFound());
    qWarning().noquote() << "Loading a save failed:" << error;
    context().notices->show(table->failedToLoad(error), NoticeTone::plain);
}

void LoadGameScreenState::resetLoading()
{
    isLoadingGame_ = false;
    loading_.reset();
    emit changed();
}

} // namespace velmoria
