#pragma once

#include "models/app_settings.h"
#include "models/save_data.h"
#include "services/file_service.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velmoria {

// The user's settings and saved games on disk: settings.json and saves/ in the app data folder.
// Every write replaces its file atomically, so a failed write leaves the earlier file whole and
// reports the failure. A damaged save reads as a missing one. The settings are read field by
// field (AppSettings::fromJson); a settings file that is not a JSON object reads as the
// defaults and is kept as settings.json.bak when a write replaces it.
class StorageService {
public:
    // Makes the settings to write from the stored ones.
    using SettingsUpdate = std::function<AppSettings(const AppSettings&)>;

    // The stored settings with a warning line for each field of the file that could not be used.
    struct SettingsReading {
        AppSettings settings;
        QStringList problems;
    };

    explicit StorageService(FileService files = {}) : files_(files) {}

    // The default settings when the file is missing or is not a JSON object. A field that cannot
    // be used takes its default without a word: the file is read several times in a run (for the
    // window, for the language, before every write), and the settings holder, which keeps the
    // record for the run, tells the problems once (readSettings).
    QCoro::Task<AppSettings> loadSettings() const;
    QCoro::Task<SettingsReading> readSettings() const;
    QCoro::Task<> saveSettings(AppSettings settings) const;
    // Reads the stored settings, applies the change and writes the result, as one step that no
    // other writer of the settings file can interleave with. Returns what was written.
    QCoro::Task<AppSettings> updateSettings(SettingsUpdate change) const;
    QCoro::Task<> saveLastUsedPlayerName(Gender gender, QString familyName, QString givenName,
                                         QString nickname) const;

    QCoro::Task<> saveSaveData(std::int64_t slotNumber, SaveData data) const;
    QCoro::Task<std::optional<SaveData>> loadSaveData(std::int64_t slotNumber) const;
    // Every readable numbered save, in the order the save folder lists them.
    QCoro::Task<QList<SaveData>> getAllSaveData() const;
    QCoro::Task<> saveAutoSave(SaveData data) const;
    QCoro::Task<std::optional<SaveData>> loadAutoSave() const;

    static QString saveFileName(std::int64_t slotNumber);
    // The slot of a save file name: exactly "save_<digits>.json" with a number that fits.
    static std::optional<std::int64_t> slotOfFileName(const QString& fileName);

private:
    QCoro::Task<std::optional<SaveData>> readSave(QString path) const;

    FileService files_;
};

} // namespace velmoria
