#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace velmoria::test {

// Archive entries in order: a name ending in "/" is a folder entry.
using ZipEntries = QList<std::pair<QString, QByteArray>>;

// Builds a ZIP archive in memory with libzip itself; files are deflated.
QByteArray makeZip(const ZipEntries& entries);

// Sets the uncompressed size that the central directory declares for every entry, as a
// hand-made hostile archive would.
QByteArray withDeclaredSizes(QByteArray archive, quint32 size);

// The DLC package of MOD `name`: the outer archive holding `outerExtras`, then "<name>.zip" with
// the folder "<name>/" and `modFiles` below it.
QByteArray makePackage(const QString& name, const ZipEntries& modFiles,
                       const ZipEntries& outerExtras = {});

} // namespace velmoria::test
