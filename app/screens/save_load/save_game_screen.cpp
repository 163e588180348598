/*
 * Lets the player write the running game into a slot under a chosen name. Two flows overlap:
 * showSaveDialog creates the name field, shows the dialog and waits for it, while the dialog's
 * store button starts save, which passes that field to saveUnderName. saveDialogOpen_ admits one
 * name dialog at a time, and saving_ turns away a second save while one is under way. After a
 * successful save comes a confirmation, then the list is read again. A tap on the autosave card
 * only shows a notice.
 */
#include "save_game_screen.h"

#include "async/run_detached.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "navigation/navigator.h"
#include "style/ui_colors.h"
#include "widgets/custom_dialog.h"
#include "widgets/save_under_name.h"

#include <QDebug>

namespace velmoria {

namespace {

const QString screenKey = QStringLiteral("save_load_screen");

} // namespace

// The scope object is a child of the screen, so it goes with it even if removed() has not run.
SaveGameScreenState::SaveGameScreenState(const ScreenContext& context, QPointer<GameProvider> game,
                                         QObject* parent)
    : ScreenState(context, parent), game_(std::move(game)),
      slots_([this] { return texts(); }, true), dialogScope_(new QObject(this))
{
    connect(&slots_, &SaveSlotList::changed, this, &SaveGameScreenState::changed);
}

SaveGameScreenState::~SaveGameScreenState() = default;

void SaveGameScreenState::inserted()
{
    runDetached(loadSaveList(), QStringLiteral("Reading the saves"));
}

void SaveGameScreenState::removed()
{
    // The autosave notice and the name dialog are shown with this object as their scope. It ends
    // at removal, not only when the screen itself is destroyed.
    delete dialogScope_.data();
}

BackgroundViewData SaveGameScreenState::background() const
{
    // The game may be gone before this screen is; without it there is no season to choose a
    // background by.
    if (!game_)
        return {};
    return uiScreenBackground(*context().backgrounds, screenKey, game_->gameState().season);
}

QString SaveGameScreenState::title() const
{
    return texts()->saveGameTitle();
}

void SaveGameScreenState::setSaveNameComponent(QQmlComponent* component)
{
    if (saveNameComponent_ == component)
        return;
    // showSaveDialog uses this as the dialog's content, so it has to be set before a slot is
    // tapped.
    saveNameComponent_ = component;
    emit saveNameComponentChanged();
}

void SaveGameScreenState::tapSlot(int slotNumber)
{
    // Slots count from 1 up to and including saveSlotCount, so 0 is refused. Unlike on the load
    // screen, an empty slot goes on, with an empty record, because it can be saved to.
    if (!isShown() || slotNumber < 1 || slotNumber > saveSlotCount)
        return;
    runDetached(showSaveDialog(slotNumber, slots_.record(slotNumber)),
                QStringLiteral("The save-name dialog"));
}

void SaveGameScreenState::tapAutoSave()
{
    if (isShown())
        runDetached(showAutoSaveDialog(), QStringLiteral("The autosave notice"));
}

void SaveGameScreenState::pressBack()
{
    playClickSeAndExecute([this] { closeSelf(); });
}

void SaveGameScreenState::scrollUp()
{
    playClickSeAndExecute([this] { slots_.requestScroll(ScrollDirection::up); });
}

void SaveGameScreenState::scrollDown()
{
    playClickSeAndExecute([this] { slots_.requestScroll(ScrollDirection::down); });
}

QCoro::Task<> SaveGameScreenState::loadSaveList()
{
    const QPointer<SaveGameScreenState> self(this);
    const std::optional<QString> failure =
        co_await slots_.read(*context().saves, *context().storage);
    // The order matters: self guards isShown(), which must not run on a destroyed screen. A
    // successful read returns here too, without a dialog.
    if (!self || !failure || !isShown())
        co_return;
    qWarning().noquote() << "Reading the saves failed:" << *failure;
    const std::shared_ptr<const AppLocalizations> table = texts();
    co_await context().dialogs->showInfo(table->loadFailed(), table->failedToLoadSaveData(*failure),
                                         QStringLiteral("error"), UiColors::saveErrorDialogIcon(),
                                         table->ok());
}

QCoro::Task<> SaveGameScreenState::showAutoSaveDialog()
{
    const std::shared_ptr<const AppLocalizations> table = texts();
    DialogRequest request;
    request.title = table->autoSave();
    request.icon = QStringLiteral("info");
    request.iconColor = UiColors::autoSaveDialogIcon();
    request.message = table->autoSaveNotice();
    request.actions = {DialogAction{table->ok(),
                                    [this](DialogRoute& route) {
                                        playClickSeAndExecute(
                                            [dialog = QPointer<DialogRoute>(&route)] {
                                                // The dialog may be gone by the time the callback
                                                // runs; the pointer is null then and nothing is
                                                // closed.
                                                if (dialog)
                                                    dialog->close();
                                            });
                                    },
                                    true, false, QStringLiteral("check")}};
    co_await context().dialogs->show(std::move(request), dialogScope_);
}

QCoro::Task<> SaveGameScreenState::showSaveDialog(std::int64_t slotNumber,
                                                  std::optional<SaveData> record)
{
    const QPointer<SaveGameScreenState> self(this);
    // A second tap while a name dialog is up ends here; otherwise it would replace saveName_ under
    // the open dialog.
    if (saveDialogOpen_)
        co_return;
    saveDialogOpen_ = true;
    const std::shared_ptr<const AppLocalizations> table = texts();
    const bool used = record.has_value();
    // A used slot starts with its present name and the overwrite note. If slot 3 holds "Forest",
    // the field opens with "Forest"; an empty slot opens with the default name and no note.
    saveName_ =
        new SaveNameField(used ? record->saveName : table->defaultSaveName(), table->saveName(),
                          table->enterSaveName(), used ? table->overwriteNote() : QString(), this);
    // Announced before the dialog is shown, so its content can bind to the new field at once.
    emit saveNameChanged();
    DialogRequest request;
    request.title = table->save();
    request.icon = used ? QStringLiteral("edit_note") : QStringLiteral("save");
    request.iconColor = used ? UiColors::overwriteDialogIcon() : UiColors::saveDialogIcon();
    request.content = saveNameComponent_;
    request.actions = {
        DialogAction{table->cancel(),
                     [this](DialogRoute& route) {
                         playClickSeAndExecute([dialog = QPointer<DialogRoute>(&route)] {
                             if (dialog)
                                 dialog->close();
                         });
                     },
                     false, false, QStringLiteral("close")},
        DialogAction{
            table->store(),
            [this, slotNumber](DialogRoute& route) {
                // Storing does not close the dialog here: save gets the pointer and passes it on
                // to saveUnderName, which needs the dialog and its field during the work.
                playClickSeAndExecute([this, slotNumber, dialog = QPointer<DialogRoute>(&route)] {
                    runDetached(save(slotNumber, dialog), QStringLiteral("Saving the game"));
                });
            },
            true, false, QStringLiteral("check")}};
    // The coroutine stays suspended here while the store button's save runs on its own, so the
    // field is not released before the dialog is done.
    co_await context().dialogs->show(std::move(request), dialogScope_);
    if (!self)
        co_return;
    saveDialogOpen_ = false;
    // deleteLater puts the deletion off to the event loop. The member is cleared and announced
    // first, so bindings let go of the field before it is destroyed.
    if (saveName_)
        saveName_->deleteLater();
    saveName_ = nullptr;
    emit saveNameChanged();
}

QCoro::Task<> SaveGameScreenState::save(std::int64_t slotNumber, QPointer<DialogRoute> dialog)
{
    const QPointer<SaveGameScreenState> self(this);
    // Each condition can change between the press and this call: a save may already run, the field
    // may be released, or the dialog may have been closed.
    if (saving_ || !saveName_ || !dialog || !dialog->isOpen())
        co_return;
    // Named locals: g++ 12 destroys a temporary of a co_await expression twice.
    std::function<void(bool)> setSaving = [self](bool saving) {
        // Holds the QPointer and not the bare object, so a report that comes after the screen is
        // destroyed writes nothing.
        if (self)
            self->saving_ = saving;
    };
    // The last argument is the start of the failure text, with the slot filled in: slot 3 gives
    // "Saving to slot 3 failed:".
    QCoro::Task<bool> saving =
        saveUnderName(this, game_, slotNumber, *saveName_, dialog, std::move(setSaving),
                      QStringLiteral("Saving to slot %1 failed:").arg(slotNumber));
    const bool saved = co_await std::move(saving);
    // Without a save there is nothing to confirm, and the cards still show what the slots hold.
    if (!saved)
        co_return;
    const std::shared_ptr<const AppLocalizations> table = texts();
    co_await context().dialogs->showInfo(table->saved(), table->savedMessage(),
                                         QStringLiteral("check_circle"), UiColors::saveDialogIcon(),
                                         table->ok());
    // The confirmation is another wait, during which the screen may have closed; the list is then
    // not read again.
    if (!self || !isShown())
        co_return;
    // Reads the lists again so that the card of this slot shows the new save.
    co_await loadSaveList();
}

} // namespace velmoria
