/*
 * Runs a screen with two tabs, one that installs a DLC package and one that checks an installed
 * MOD and shows a report. Insertion copies the settings the work needs and reads the MOD list; the
 * list, the picked MOD and the report are then members that the getters turn into view data, and
 * `changed` tells the view to read them again. Button presses start coroutines detached, so the
 * flags `isInstalling_` and `isValidating_` hold off a second run and, for an installation, the
 * closing of the screen. A successful installation reads the list again through
 * `loadInstalledMods`.
 */
#include "screens/mods/mod_management_screen.h"

#include "async/run_detached.h"
#include "core/background_manager.h"
#include "core/game_operations.h"
#include "core/mod_manager.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "screens/mods/mod_validation_report.h"
#include "services/file_service.h"
#include "services/mod_validator.h"
#include "services/system_loader.h"
#include "style/ui_colors.h"

#include <QPointer>

namespace velmoria {

namespace {

const QString backgroundKey = QStringLiteral("settings_screen");

} // namespace

ModManagementScreenState::ModManagementScreenState(const ScreenContext& context, QObject* parent)
    : ScreenState(context, parent)
{
}

void ModManagementScreenState::inserted()
{
    // Both copies must be in place before a check or an installation starts: `runValidation` hands
    // them to the validator, and `installMod` takes its size limit from the config.
    gameConfig_ = context().systemData->gameConfig;
    locationIds_ = context().systemData->listedLocationIds;
    runDetached(loadInstalledMods(), QStringLiteral("Reading the installed MODs"));
}

BackgroundViewData ModManagementScreenState::background() const
{
    // A background that can't be built costs only the picture: the failure is logged and the view
    // gets a default-constructed value.
    try {
        const BackgroundManager& manager = *context().backgrounds;
        return buildBackgroundWidgetSync(manager, manager.getUiBackground(backgroundKey),
                                         std::nullopt, std::nullopt, backgroundKey);
    } catch (const std::exception& error) {
        qWarning().noquote() << "The background of" << backgroundKey << errorText(error);
        return {};
    }
}

QString ModManagementScreenState::title() const
{
    return texts()->modManagement();
}

QString ModManagementScreenState::installTabLabel() const
{
    return texts()->dlcInstallTab();
}

QString ModManagementScreenState::validatorTabLabel() const
{
    return texts()->modValidatorTab();
}

QString ModManagementScreenState::selectFileLabel() const
{
    return texts()->selectDlcFile();
}

QString ModManagementScreenState::installLabel() const
{
    return texts()->installDlc();
}

QString ModManagementScreenState::noModsText() const
{
    return texts()->noModsInstalled();
}

QString ModManagementScreenState::modHint() const
{
    return texts()->selectModToCheck();
}

QString ModManagementScreenState::checkLabel() const
{
    return isValidating_ ? texts()->checkingMod() : texts()->runCheck();
}

QString ModManagementScreenState::reportPlaceholder() const
{
    return texts()->checkResultsPlaceholder();
}

// Builds one row of the MOD list from two independent choices: the leading icon tells the kind,
// the trailing one the validation result. A MOD with two errors and one warning shows the error
// icon, since warnings count only when there are no errors.
DropdownEntry ModManagementScreenState::modEntry(const CharacterMod& mod,
                                                 const AppLocalizations& texts)
{
    DropdownEntry entry;
    entry.value = mod.metadata.modId;
    entry.text = texts.modName(mod.metadata);
    entry.icon = QStringLiteral("folder");
    entry.iconColor = UiColors::modKindUser();
    // The DLC test has to come before the plain system test, because a DLC here is also a system
    // MOD and would otherwise get the "verified" icon. A MOD flagged as DLC but not as system
    // keeps the folder.
    if (mod.isSystemMod && mod.metadata.isDlc) {
        entry.icon = QStringLiteral("extension");
        entry.iconColor = UiColors::modKindDlc();
    } else if (mod.isSystemMod) {
        entry.icon = QStringLiteral("verified");
        entry.iconColor = UiColors::modKindSystem();
    }
    entry.trailingIcon = QStringLiteral("check_circle");
    entry.trailingIconColor = UiColors::modStatusValid();
    if (!mod.validationResult.errors.isEmpty()) {
        entry.trailingIcon = QStringLiteral("error");
        entry.trailingIconColor = UiColors::modStatusError();
    } else if (!mod.validationResult.warnings.isEmpty()) {
        entry.trailingIcon = QStringLiteral("warning");
        entry.trailingIconColor = UiColors::modStatusWarning();
    }
    return entry;
}

QList<DropdownEntry> ModManagementScreenState::modEntries() const
{
    const auto table = texts();
    QList<DropdownEntry> entries;
    for (const CharacterMod& mod : installedMods_)
        entries.append(modEntry(mod, *table));
    return entries;
}

QVariant ModManagementScreenState::selectedModId() const
{
    // An invalid QVariant stands for "nothing picked".
    return selectedMod_ ? QVariant(selectedMod_->metadata.modId) : QVariant();
}

void ModManagementScreenState::selectTab(int index)
{
    if (index < 0 || index > 1 || index == currentTab_)
        return;
    currentTab_ = index;
    emit changed();
}

void ModManagementScreenState::pressSelectFile()
{
    runDetached(selectModFile(), QStringLiteral("Choosing a DLC package"));
}

void ModManagementScreenState::pressInstall()
{
    runDetached(installMod(), QStringLiteral("Installing a DLC package"));
}

void ModManagementScreenState::pressRunCheck()
{
    runDetached(runValidation(), QStringLiteral("Checking a MOD"));
}

// Keeps a copy of the entry, so the pick outlives a reload of the list. Any successful pick clears
// the report, even of the same MOD; an id not in the list changes nothing.
void ModManagementScreenState::chooseMod(const QVariant& modId)
{
    const QString id = modId.toString();
    for (const CharacterMod& mod : installedMods_) {
        if (mod.metadata.modId == id) {
            selectedMod_ = mod;
            validationReport_.clear();
            emit changed();
            return;
        }
    }
}

void ModManagementScreenState::pressBack()
{
    if (isInstalling_)
        return;
    // An installation started while the click played keeps the screen open as well.
    playClickSeAndExecute([this] {
        if (!isInstalling_)
            closeSelf();
    });
}

void ModManagementScreenState::handleBackRequest()
{
    if (!isInstalling_)
        closeSelf();
}

// A failed read yields an empty list, which `loadInstalledMods` treats like one without MODs: the
// pick and its report go too.
QList<CharacterMod> ModManagementScreenState::readMods() const
{
    try {
        return context().operations->modManager().getAllMods();
    } catch (const std::exception& error) {
        qWarning().noquote() << "Reading the installed MODs:" << errorText(error);
    }
    return {};
}

// Nothing is awaited here, so the screen can't vanish midway and no guard is needed. A `co_await`
// added to the body would need the QPointer check that `runValidation` makes.
QCoro::Task<> ModManagementScreenState::loadInstalledMods()
{
    installedMods_ = readMods();
    isLoadingMods_ = false;
    // The pick is a copy from the old list, so it is looked up again by id to take on new metadata
    // and validation results.
    if (selectedMod_) {
        const QString id = selectedMod_->metadata.modId;
        std::optional<CharacterMod> found;
        for (const CharacterMod& mod : installedMods_) {
            if (mod.metadata.modId == id) {
                found = mod;
                break;
            }
        }
        // A MOD that is gone takes its report with it; one that is still there keeps the report
        // of its last check, which names the version it read.
        if (!found)
            validationReport_.clear();
        selectedMod_ = std::move(found);
    }
    emit changed();
    co_return;
}

QCoro::Task<> ModManagementScreenState::runValidation()
{
    if (!selectedMod_ || isValidating_)
        co_return;
    const QPointer<ModManagementScreenState> self(this);
    const auto table = texts();
    // A copy, because the pick can be replaced or reset while the validator is awaited; path,
    // metadata and report then still belong to one MOD.
    const CharacterMod mod = *selectedMod_;
    isValidating_ = true;
    validationReport_ = table->validatingMod() + u'\n';
    emit changed();

    QString report;
    try {
        const ModValidator validator(FileService(), gameConfig_, locationIds_);
        const ValidationResult result = co_await validator.validate(mod.modPath, mod.metadata);
        report = buildValidationReport(result, mod.metadata, mod.modPath, table->localeName());
    } catch (const std::exception& error) {
        // The language gives no portable call trace of a caught exception.
        report = buildValidationFailureReport(*table, errorText(error), QString());
    }
    // After the await the screen may be gone, so no member may be touched before this test; up to
    // here only locals are used.
    if (!self)
        co_return;
    validationReport_ = report;
    // Reached after a failed check as well, since the exception was turned into a report above;
    // otherwise the flag would block every later check.
    isValidating_ = false;
    emit changed();
}

} // namespace velmoria
