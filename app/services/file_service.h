#pragma once

#include "models/json_reader.h"

#include <QByteArray>
#include <QFile>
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

// A child of a folder whose name is not valid UTF-8. Qt decodes such a name with replacement
// characters, so no path of ours reaches it and Qt's listings leave it out: it can only be named.
struct UndecodableEntry {
    // As on disk.
    QByteArray name;
    // A folder itself, not a link to one.
    bool isDirectory = false;
    bool isSymLink = false;
};

// One entry below a walked folder.
struct TreeEntry {
    enum class Kind { file, folder, link, other };
    // From the walked folder, names joined by "/".
    QString relativePath;
    Kind kind = Kind::other;
    // Of a regular file; 0 for anything else.
    qint64 size = 0;
    // Its name, or that of a folder above it, is not UTF-8: no path of ours reaches the entry,
    // and its relative path, decoded with replacement characters, only tells where it lies.
    bool undecodable = false;
};

// A JSON object and the text it was read from.
struct JsonFileText {
    QByteArray text;
    Json object;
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
    // The DLC MOD root, "dlc/mods" in the application-support folder: the platform's folder is
    // the application's own already (~/.local/share/Velmoria/Velmoria).
    QCoro::Task<QString> getDlcModsDirectory() const;
    // Earlier versions put the DLC MOD root one folder deeper, in "Velmoria/dlc/mods": moves
    // each MOD found there into the root, never over one of the same name, which stays where it
    // is with a log line, and removes the former folders once they are empty. Never fails.
    QCoro::Task<> moveFormerDlcMods() const;
    QCoro::Task<QString> getDlcModsPath() const;
    QCoro::Task<QString> getExecutableDirectory() const;
    // The system MOD root beside the program; neither created nor tested.
    QCoro::Task<QString> getAssetModsPath() const;

    static QString joinPath(const QString& base, const QString& relative);

    // Regular files only: a folder, a named pipe or a device is no file to read.
    QCoro::Task<bool> fileExists(QString path) const;
    bool fileExistsSync(const QString& path) const;
    QCoro::Task<bool> directoryExists(QString path) const;

    // Opens the file for reading when it is a regular file, and fails with "Cannot open <path>:
    // <cause>" otherwise without waiting: opening a named pipe waits for a writer, maybe for ever.
    static void openRegularFile(QFile& file);

    // Fails with "Failed to read JSON file: <path>, Error: <cause>".
    QCoro::Task<Json> readJsonFile(QString path) const;
    // The same, with the text as read, for a caller that keeps the text rather than the object.
    QCoro::Task<JsonFileText> readJsonFileText(QString path) const;
    // Nothing on any failure.
    std::optional<Json> readJsonFileSync(const QString& path) const;
    // An asset path such as "assets/configs/locations.json"; fails with
    // "Failed to read JSON from assets: <path>, Error: <cause>".
    QCoro::Task<Json> readJsonFileFromAssets(QString assetPath) const;

    QCoro::Task<qint64> getFileSize(QString path) const;
    QCoro::Task<QList<DirectoryEntry>> listDirectory(QString path) const;
    QCoro::Task<QList<DirectoryEntry>> listSubdirectories(QString path) const;
    // Every entry below the folder, with the size of each regular file, in one walk that asks
    // the file system once per entry at most: a folder's subfolders after all its own entries,
    // the last listed first. Links are listed and never followed. Entries whose names are not
    // UTF-8 are listed too, marked, so that what they hold is counted; listDirectory leaves them
    // out. Nothing for a path that is no folder (the path itself
    // may be a link). Fails with "Cannot list the folder <path>" at the first folder the game may
    // not read or search.
    QList<TreeEntry> listTreeSync(const QString& path) const;
    // What listDirectory leaves out; nothing for a path that is no folder.
    QCoro::Task<QList<UndecodableEntry>> listUndecodableEntries(QString path) const;
    QCoro::Task<> deleteDirectory(QString path) const;
    QCoro::Task<> deleteFile(QString path) const;

    // The asset folder's own file path for an asset path beginning with "assets/".
    static QString assetFilePath(const QString& assetPath);
};

} // namespace velmoria
