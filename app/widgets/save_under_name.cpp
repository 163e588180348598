/*
 * Runs a save from a name dialog as coroutines. The field overload turns a blank name away with a
 * warning and hands any other to the name overload, which writes the game, reports a failure and
 * closes the dialog. The screen and the dialog can vanish while the write is pending, so both are
 * held in QPointers and checked again afterwards.
 */
#include "widgets/save_under_name.h"

#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "navigation/screen_state.h"
#include "providers/game_provider.h"
#include "style/ui_colors.h"
#include "widgets/custom_dialog.h"
#include "widgets/save_name_field.h"

#include <QDebug>

#include <optional>

namespace velmoria {

QCoro::Task<bool> saveUnderName(QPointer<ScreenState> screen, QPointer<GameProvider> game,
                                std::int64_t slotNumber, QString name, QPointer<DialogRoute> dialog,
                                std::function<void(bool)> setSaving, QString failureLog)
{
    // The shared pointer keeps the text table alive across the awaits below.
    const std::shared_ptr<const AppLocalizations> table = screen->texts();
    CustomDialog& dialogs = *screen->context().dialogs;
    if (!game)
        co_return false;
    setSaving(true);
    std::optional<QString> failure;
    try {
        co_await game->save(slotNumber, std::move(name));
    } catch (const std::exception& error) {
        // A catch handler cannot contain co_await, so the text is kept and the error dialog waits
        // until after the try block.
        failure = errorText(error);
    }
    // A screen deleted during the write gets no setSaving call; one that is merely covered is
    // still switched back before the return.
    if (!screen)
        co_return false;
    setSaving(false);
    if (!screen->isShown())
        co_return false;
    if (failure) {
        qWarning().noquote() << failureLog << *failure;
        co_await dialogs.showInfo(table->saveFailed(), table->failedToSave(*failure),
                                  QStringLiteral("error"), UiColors::saveErrorDialogIcon(),
                                  table->ok());
        co_return false;
    }
    // The name dialog may have gone during the write; the save still counts as done.
    if (dialog)
        dialog->close();
    co_return true;
}

QCoro::Task<bool> saveUnderName(QPointer<ScreenState> screen, QPointer<GameProvider> game,
                                std::int64_t slotNumber, const SaveNameField& field,
                                QPointer<DialogRoute> dialog, std::function<void(bool)> setSaving,
                                QString failureLog)
{
    // The name is copied out before the first co_await, so the field is not read after a
    // suspension.
    const std::optional<QString> name = field.name();
    if (!name) {
        const std::shared_ptr<const AppLocalizations> table = screen->texts();
        // Guarded like a write, so that a second Store while the error is up opens no other.
        setSaving(true);
        co_await screen->context().dialogs->showInfo(
            table->error(), table->pleaseEnterSaveName(), QStringLiteral("warning"),
            UiColors::saveWarningDialogIcon(), table->ok());
        setSaving(false);
        co_return false;
    }
    // A named local: g++ 12 destroys a temporary of a co_await expression twice.
    QCoro::Task<bool> saving =
        saveUnderName(std::move(screen), std::move(game), slotNumber, *name, std::move(dialog),
                      std::move(setSaving), std::move(failureLog));
    co_return co_await std::move(saving);
}

} // namespace velmoria
