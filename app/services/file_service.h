#pragma once

#include "models/json_reader.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velmoria {

// One child of a listed folder. Links are reported as what they point to.
struct DirectoryEntry {
    QString path;
    bool isDirectory = false;
    bool isFile = false;
    bool isSymLink = false;
};

// Where the game keeps its files on disk, and the file operations the content services need.
// Holds no state: every call asks the platform and the file system again.
class FileService {
public:
    // The user's documents folder, from the platform's paths service.
    QCoro::Task<QString> getAppDocumentsDirectory() const;
    // "Velmoria" in the documents folder, created when missing.
    QCoro::Task<QString> getVelmoriaDirectory() const;
    QCoro::Task<QString> getSaveDirectory() const;
    // The user MOD root.
    QCoro::Task<QString> getModsDirectory() const;
    // The DLC MOD root in the application-support folder.
    QCoro::Task<QString> getDlcModsDirectory() const;
    QCoro::Task<QString> getDlcModsPath() const;
    QCoro::Task<QString> getExecutableDirectory() const;
    // The system MOD root beside the program; neither created nor tested.
    QCoro::Task<QString> getAssetModsPath() const;

    static QString joinPath(const QString& base, const QString& relative);

    QCoro::Task<bool> fileExists(QString path) const;
    bool fileExistsSync(const QString& path) const;
    QCoro::Task<bool> directoryExists(QString path) const;

    // Fails with "Failed to read JSON file: <path>, Error: <cause>".
    QCoro::Task<Json> readJsonFile(QString path) const;
    // Nothing on any failure.
    std::optional<Json> readJsonFileSync(const QString& path) const;
    // An asset path such as "assets/configs/locations.json"; fails with
    // "Failed to read JSON from assets: <path>, Error: <cause>".
    QCoro::Task<Json> readJsonFileFromAssets(QString assetPath) const;

    QCoro::Task<qint64> getFileSize(QString path) const;
    QCoro::Task<QList<DirectoryEntry>> listDirectory(QString path) const;
    QCoro::Task<QList<DirectoryEntry>> listSubdirectories(QString path) const;
    QCoro::Task<> deleteDirectory(QString path) const;
    QCoro::Task<> deleteFile(QString path) const;

    // The asset folder's own file path for an asset path beginning with "assets/".
    static QString assetFilePath(const QString& assetPath);
};

} // namespace velmoria
