#pragma once

#include "services/file_service.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace velmoria {

// A path that a MOD names stays inside the MOD's folder: not absolute in any platform's form, and
// not climbing above the folder with "..". Anything else could reach any file of the user's.
bool staysInsideFolder(const QString& relativePath);

// The path joined to the MOD's folder, or none when it would leave the folder. Text only: a file
// that is to be opened goes through fileToOpenInside, which also sees links.
std::optional<QString> pathInsideFolder(const QString& folder, const QString& relativePath);

// A MOD's folder as the confinement of its files sees it, resolved once per MOD.
struct ConfinedFolder {
    QString path;
    // The folder's real location, links resolved, in the file system's bytes; empty when the
    // folder cannot be resolved, and then no file counts as inside it.
    QByteArray realPath;
};

ConfinedFolder confinedFolder(const QString& folder);

// The file to open for a path that a MOD names, joined to the folder; none when the path leaves
// the folder by its text, when its real location (links resolved) lies outside the folder's, or
// when it is not a regular file: a named pipe or a device could block its reader for ever. None
// counts as a missing file, which is never opened. Costs one openat2 and one fstat, and a
// realpath as well for a path that meets a link.
std::optional<QString> fileToOpenInside(const ConfinedFolder& folder, const QString& relativePath);

// The same judgement with a missing file told apart from one that must not be opened: one that
// leaves the folder by its text or its real location, or that is no regular file. A missing
// folder, and a link that ends nowhere, leave the file missing.
enum class FileStanding { openable, missing, refused };
FileStanding fileStandingInside(const ConfinedFolder& folder, const QString& relativePath);

// What one walk of a MOD's folder (FileService::listTreeSync) found, for answering many
// questions about its files without asking the file system each time.
struct WalkedFolder {
    // Every regular file reached from the folder without passing a link, by its path inside it;
    // a file whose path is not UTF-8 has none that a MOD could write.
    QSet<QString> regularFiles;
    // Whether the walk met a link: a path through one is the file system's to resolve.
    bool hasLinks = false;
};

WalkedFolder walkedFolder(const QList<TreeEntry>& entries);

// The same answer as above, from the walk where it can give it: a regular file it found is the
// answer as it stands, and in a folder without links nothing else can be. No system call then.
std::optional<QString> fileToOpenInside(const ConfinedFolder& folder, const WalkedFolder& walked,
                                        const QString& relativePath);

} // namespace velmoria
