#pragma once

#include "models/game_config.h"
#include "models/mod_metadata.h"
#include "navigation/screen_state.h"
#include "widgets/background_view_data.h"
#include "widgets/dropdown_entry.h"
#include "widgets/qml_list.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velmoria {

// The MOD management screen, in two tabs. The first installs a DLC package chosen in the
// platform's open-file dialog and shows the installer's progress and answer; the second checks
// any loaded MOD anew and shows a plain-text report. One installation and one check at a time:
// while a package installs, neither install button nor the way back acts. Work that ends after
// the screen has closed changes nothing.
class ModManagementScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    Q_PROPERTY(velmoria::BackgroundViewData background READ background NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString installTabLabel READ installTabLabel NOTIFY changed)
    Q_PROPERTY(QString validatorTabLabel READ validatorTabLabel NOTIFY changed)
    // 0 the install tab, 1 the validator tab.
    Q_PROPERTY(int currentTab READ currentTab NOTIFY changed)
    Q_PROPERTY(bool backEnabled READ backEnabled NOTIFY changed)

    // The install tab.
    Q_PROPERTY(QString selectFileLabel READ selectFileLabel NOTIFY changed)
    Q_PROPERTY(QString installLabel READ installLabel NOTIFY changed)
    // Empty while no package is chosen.
    Q_PROPERTY(QString selectedFileName READ selectedFileNameText NOTIFY changed)
    Q_PROPERTY(bool isInstalling READ isInstalling NOTIFY changed)
    Q_PROPERTY(QString installStatus READ installStatus NOTIFY changed)
    Q_PROPERTY(double installProgress READ installProgress NOTIFY changed)
    // Empty while the box is not shown.
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    Q_PROPERTY(QString successMessage READ successMessageText NOTIFY changed)

    // The validator tab.
    Q_PROPERTY(bool isLoadingMods READ isLoadingMods NOTIFY changed)
    Q_PROPERTY(QString noModsText READ noModsText NOTIFY changed)
    // One DropdownEntry per loaded MOD (see modEntry).
    Q_PROPERTY(QVariantList modEntries READ modItems NOTIFY changed)
    // The chosen MOD's id; undefined for none.
    Q_PROPERTY(QVariant selectedModId READ selectedModId NOTIFY changed)
    Q_PROPERTY(QString modHint READ modHint NOTIFY changed)
    Q_PROPERTY(bool isValidating READ isValidating NOTIFY changed)
    Q_PROPERTY(QString checkLabel READ checkLabel NOTIFY changed)
    Q_PROPERTY(bool checkEnabled READ checkEnabled NOTIFY changed)
    Q_PROPERTY(QString validationReport READ validationReport NOTIFY changed)
    Q_PROPERTY(QString reportPlaceholder READ reportPlaceholder NOTIFY changed)

public:
    explicit ModManagementScreenState(const ScreenContext& context, QObject* parent = nullptr);

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/mods/ModManagementScreen.qml"));
    }

    // The settings screen's UI background, without a season; grey when it cannot be resolved.
    BackgroundViewData background() const;
    QString title() const;
    QString installTabLabel() const;
    QString validatorTabLabel() const;
    int currentTab() const { return currentTab_; }
    bool backEnabled() const { return !isInstalling_; }

    QString selectFileLabel() const;
    QString installLabel() const;
    const std::optional<QString>& selectedFilePath() const { return selectedFilePath_; }
    const std::optional<QString>& selectedFileName() const { return selectedFileName_; }
    QString selectedFileNameText() const { return selectedFileName_.value_or(QString()); }
    bool isInstalling() const { return isInstalling_; }
    QString installStatus() const { return installStatus_; }
    double installProgress() const { return installProgress_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    const std::optional<QString>& successMessage() const { return successMessage_; }
    QString errorMessageText() const { return errorMessage_.value_or(QString()); }
    QString successMessageText() const { return successMessage_.value_or(QString()); }

    bool isLoadingMods() const { return isLoadingMods_; }
    QString noModsText() const;
    const QList<CharacterMod>& installedMods() const { return installedMods_; }
    const std::optional<CharacterMod>& selectedMod() const { return selectedMod_; }
    QList<DropdownEntry> modEntries() const;
    QVariantList modItems() const { return toQmlList(modEntries()); }
    QVariant selectedModId() const;
    QString modHint() const;
    bool isValidating() const { return isValidating_; }
    QString checkLabel() const;
    bool checkEnabled() const { return selectedMod_.has_value() && !isValidating_; }
    QString validationReport() const { return validationReport_; }
    QString reportPlaceholder() const;
    const GameConfig& gameConfig() const { return gameConfig_; }

    // The dropdown entry of a MOD: its id, its kind icon, its name in the table's language and
    // the icon of the check made when it was loaded.
    static DropdownEntry modEntry(const CharacterMod& mod, const AppLocalizations& texts);

    Q_INVOKABLE void selectTab(int index);
    // The buttons: each starts its operation without the click sound.
    Q_INVOKABLE void pressSelectFile();
    Q_INVOKABLE void pressInstall();
    Q_INVOKABLE void pressRunCheck();
    // A pick in the dropdown, by MOD id: that MOD is chosen and the report emptied.
    Q_INVOKABLE void chooseMod(const QVariant& modId);
    // The back arrow: the click, then the screen closes; nothing while a package installs.
    Q_INVOKABLE void pressBack();
    // Closes at once, without the click; refused while a package installs.
    void handleBackRequest() override;
    bool takesBackKey() const override { return true; }

    // Each completes when its work is done and never fails.
    QCoro::Task<> selectModFile();
    QCoro::Task<> installMod();
    QCoro::Task<> runValidation();
    // Reads the loaded MODs again and looks the chosen one up among them by its id, so that a
    // check after a reinstall reads the new version; a MOD that is gone is no longer chosen.
    QCoro::Task<> loadInstalledMods();

signals:
    void changed();

protected:
    void inserted() override;

private:
    // What the installer answered: nothing, a warning, or a failure text. True when the MOD was
    // installed.
    bool readInstallAnswer(const AppLocalizations& texts, const std::optional<QString>& answer);
    // The loaded MODs now; none before start-up has finished and on any failure.
    QList<CharacterMod> readMods() const;

    int currentTab_ = 0;
    std::optional<QString> selectedFilePath_;
    std::optional<QString> selectedFileName_;
    bool isInstalling_ = false;
    bool isChoosingFile_ = false;
    QString installStatus_;
    double installProgress_ = 0.0;
    std::optional<QString> errorMessage_;
    std::optional<QString> successMessage_;
    std::optional<CharacterMod> selectedMod_;
    QList<CharacterMod> installedMods_;
    QString validationReport_;
    bool isValidating_ = false;
    bool isLoadingMods_ = true;
    GameConfig gameConfig_;
    QStringList locationIds_; // the locations the MOD check knows
};

} // namespace velmoria
