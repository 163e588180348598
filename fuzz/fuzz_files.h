#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace velmoria::fuzz {

// File helpers of the targets. Each failure to read or write their own files ends the program:
// a target that cannot set up its fixture would report nothing true.
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& content);
// Copies the folder's tree; the target folder's parents are created.
void copyFolder(const QString& source, const QString& target);
// Every entry below the folder (links and hidden ones too), by relative path: a file's content,
// a folder's or another entry's empty text with a marker. Links are not followed.
QMap<QString, QByteArray> snapshot(const QString& folder);

} // namespace velmoria::fuzz
