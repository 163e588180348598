// The MOD management screen's install tab: choosing a DLC package and installing it.

#include "screens/mods/mod_management_screen.h"

#include "core/game_operations.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "platform/platform_channels.h"
#include "services/file_service.h"
#include "services/mod_installer.h"

#include <QFileInfo>
#include <QPointer>
#include <QStringList>

namespace velmoria {

namespace {

// The open-file dialog's call: one package file. Built outside the coroutine (see
// methodArgument).
QVariantMap packageDialogArguments(const QString& label)
{
    return {{QStringLiteral("extensions"), QStringList{QStringLiteral("qmx")}},
            {QStringLiteral("label"), label}};
}

// The one path the dialog answered; a failure for any other answer than a path.
QString chosenPath(const QVariant& answer)
{
    QVariant single = answer;
    if (answer.typeId() == QMetaType::QStringList || answer.typeId() == QMetaType::QVariantList) {
        const QVariantList list = answer.toList();
        single = list.size() == 1 ? list.first() : QVariant();
    }
    if (single.typeId() != QMetaType::QString || single.toString().isEmpty())
        throw VelmoriaException(
            QStringLiteral("The open-file dialog did not answer with one file"));
    return single.toString();
}

// Whether the installer's text is its warning: the warning prefix of either language.
bool isInstallWarning(const QString& text)
{
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ja")}) {
        const QString prefix = localizationsFor(language)->installWarning(QString()).trimmed();
        if (text.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

QCoro::Task<> ModManagementScreenState::selectModFile()
{
    // A second press while the dialog is open would only be refused by the platform.
    if (isInstalling_ || isChoosingFile_)
        co_return;
    const QPointer<ModManagementScreenState> self(this);
    const auto table = texts();
    QVariant answer;
    std::optional<QString> failure;
    isChoosingFile_ = true;
    try {
        const QVariantMap arguments = packageDialogArguments(table->dlcFileTypeLabel());
        answer = co_await callFileSelector(QStringLiteral("openFile"), arguments);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self)
        co_return;
    isChoosingFile_ = false;
    if (!isShown())
        co_return;
    if (!failure && !answer.isValid())
        co_return; // cancelled
    if (!failure) {
        try {
            const QString path = chosenPath(answer);
            selectedFilePath_ = path;
            selectedFileName_ = QFileInfo(path).fileName();
            errorMessage_.reset();
            successMessage_.reset();
            emit changed();
            co_return;
        } catch (const std::exception& error) {
            failure = errorText(error);
        }
    }
    errorMessage_ = table->dlcInstallationFailed(*failure);
    emit changed();
}

QCoro::Task<> ModManagementScreenState::installMod()
{
    if (isInstalling_)
        co_return;
    const QPointer<ModManagementScreenState> self(this);
    const auto table = texts();
    if (!selectedFilePath_) {
        errorMessage_ = table->selectDlcFile();
        emit changed();
        co_return;
    }
    isInstalling_ = true;
    errorMessage_.reset();
    successMessage_.reset();
    installStatus_.clear();
    installProgress_ = 0.0;
    emit changed();

    std::optional<QString> answer;
    std::optional<QString> failure;
    try {
        GameOperations* operations = context().operations;
        ModInstaller installer(FileService(), table, gameConfig_.maxModSizeMb,
                               [operations] { return operations->reloadMods(); });
        // Named, not a temporary of the awaited call: g++ 12 mishandles the lifetime of a
        // temporary that captures a guard in a co_await expression.
        const ModInstaller::ProgressCallback onProgress = [self](const QString& message,
                                                                 double fraction) {
            if (!self || !self->isShown())
                return;
            self->installStatus_ = message;
            self->installProgress_ = fraction;
            emit self->changed();
        };
        const QString path = *selectedFilePath_;
        answer = co_await installer.installModFromPackage(path, onProgress);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self || !self->isShown())
        co_return;
    if (failure) {
        isInstalling_ = false;
        errorMessage_ = table->dlcInstallationFailed(*failure);
        emit changed();
        co_return;
    }
    if (readInstallAnswer(*table, answer))
        co_await loadInstalledMods();
}

bool ModManagementScreenState::readInstallAnswer(const AppLocalizations& texts,
                                                 const std::optional<QString>& answer)
{
    isInstalling_ = false;
    if (answer && !isInstallWarning(*answer)) {
        // The package stays chosen so that Install can be pressed again.
        errorMessage_ = *answer;
        emit changed();
        return false;
    }
    QString message = texts.dlcInstallSucceeded();
    if (answer)
        message += texts.dlcInstallWarningMark() + u'\n' + *answer;
    successMessage_ = message + u'\n' + texts.dlcInstallNote();
    selectedFilePath_.reset();
    selectedFileName_.reset();
    emit changed();
    return true;
}

} // namespace velmoria
