#include "storage_service.h"

#include "async/async_mutex.h"
#include "models/errors.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace velmoria {

namespace {

const QString settingsFileName = QStringLiteral("settings.json");
const QString autoSaveFileName = QStringLiteral("autosave.json");
const QString backupSuffix = QStringLiteral(".bak");

// Every writer of settings.json takes this lock for its whole read-change-write, so no writer
// overwrites another's change with an older copy.
AsyncMutex& settingsLock()
{
    // Static: one settings file for the process, written by services made before the root too.
    static AsyncMutex lock;
    return lock;
}

// Writes through a temporary file renamed over the target: readers see the old file or the new
// one, never a part of either.
void writeAtomically(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw VelmoriaException(
            QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(content) != content.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw VelmoriaException(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    if (!file.commit())
        throw VelmoriaException(
            QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

// A settings file that is not a JSON object has no fields to keep. Before a write replaces it,
// it is copied to "settings.json.bak" (over any older copy), so that the player can still mend
// it by hand. A file that cannot even be read is not replaced at all.
void keepUnreadableSettings(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw VelmoriaException(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray content = file.readAll();
    try {
        json::parseObject(content);
        return;
    } catch (const FormatException& error) {
        qWarning().noquote() << QStringLiteral("%1 cannot be read (%2): kept as %3")
                                    .arg(path, error.message(), path + backupSuffix);
    }
    writeAtomically(path + backupSuffix, content);
}

} // namespace

QString StorageService::saveFileName(std::int64_t slotNumber)
{
    return QStringLiteral("save_%1.json").arg(slotNumber);
}

std::optional<std::int64_t> StorageService::slotOfFileName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^save_([0-9]+)\\.json$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    bool fits = false;
    const qlonglong slot = match.captured(1).toLongLong(&fits);
    if (!fits)
        return std::nullopt;
    return slot;
}

QCoro::Task<AppSettings> StorageService::loadSettings() const
{
    SettingsReading reading = co_await readSettings();
    co_return std::move(reading.settings);
}

QCoro::Task<StorageService::SettingsReading> StorageService::readSettings() const
{
    const QString path =
        FileService::joinPath(co_await files_.getVelmoriaDirectory(), settingsFileName);
    SettingsReading reading;
    if (const auto object = files_.readJsonFileSync(path))
        reading.settings = AppSettings::fromJson(*object, reading.problems);
    co_return reading;
}

QCoro::Task<> StorageService::saveSettings(AppSettings settings) const
{
    const auto lock = co_await settingsLock().lock();
    const QString path =
        FileService::joinPath(co_await files_.getVelmoriaDirectory(), settingsFileName);
    keepUnreadableSettings(path);
    writeAtomically(path, json::write(settings.toJson()));
}

QCoro::Task<AppSettings> StorageService::updateSettings(SettingsUpdate change) const
{
    const auto lock = co_await settingsLock().lock();
    const AppSettings updated = change(co_await loadSettings());
    const QString path =
        FileService::joinPath(co_await files_.getVelmoriaDirectory(), settingsFileName);
    keepUnreadableSettings(path);
    writeAtomically(path, json::write(updated.toJson()));
    co_return updated;
}

QCoro::Task<> StorageService::saveLastUsedPlayerName(Gender gender, QString familyName,
                                                     QString givenName, QString nickname) const
{
    // A named local: g++ 12 destroys a temporary of a co_await expression twice.
    const SettingsUpdate addName = [&](const AppSettings& stored) {
        auto names = stored.lastUsedPlayerNames.value_or(OrderedMap<Gender, LastUsedPlayerName>{});
        names.insert(gender, LastUsedPlayerName{familyName, givenName, nickname});
        return stored.copyWith({.lastUsedPlayerNames = names});
    };
    co_await updateSettings(addName);
}

QCoro::Task<std::optional<SaveData>> StorageService::readSave(QString path) const
{
    if (const auto object = files_.readJsonFileSync(path)) {
        try {
            co_return SaveData::fromJson(*object);
        } catch (const FormatException&) {
        }
    }
    co_return std::nullopt;
}

QCoro::Task<> StorageService::saveSaveData(std::int64_t slotNumber, SaveData data) const
{
    const QString folder = co_await files_.getSaveDirectory();
    writeAtomically(FileService::joinPath(folder, saveFileName(slotNumber)),
                    json::write(data.toJson()));
}

QCoro::Task<std::optional<SaveData>> StorageService::loadSaveData(std::int64_t slotNumber) const
{
    const QString folder = co_await files_.getSaveDirectory();
    co_return co_await readSave(FileService::joinPath(folder, saveFileName(slotNumber)));
}

QCoro::Task<QList<SaveData>> StorageService::getAllSaveData() const
{
    const QString folder = co_await files_.getSaveDirectory();
    QList<SaveData> saves;
    QSet<std::int64_t> listed;
    for (const DirectoryEntry& entry : co_await files_.listDirectory(folder)) {
        if (!entry.isFile || entry.isSymLink)
            continue;
        // "save_03.json" names slot 3 as well; each slot is listed once, from its own file.
        const auto slot = slotOfFileName(QFileInfo(entry.path).fileName());
        if (!slot || listed.contains(*slot))
            continue;
        listed.insert(*slot);
        if (auto save = co_await loadSaveData(*slot))
            saves.append(std::move(*save));
    }
    co_return saves;
}

QCoro::Task<> StorageService::saveAutoSave(SaveData data) const
{
    const QString folder = co_await files_.getSaveDirectory();
    writeAtomically(FileService::joinPath(folder, autoSaveFileName), json::write(data.toJson()));
}

QCoro::Task<std::optional<SaveData>> StorageService::loadAutoSave() const
{
    const QString folder = co_await files_.getSaveDirectory();
    co_return co_await readSave(FileService::joinPath(folder, autoSaveFileName));
}

} // namespace velmoria
