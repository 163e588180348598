/*
 * Reads, writes, copies and lists whole files for the targets' fixtures. copyFolder and snapshot
 * are built on the single-file helpers, so one unreadable or unwritable file anywhere in a tree
 * reaches setUpFailed and aborts.
 */
#include "fuzz_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace velmoria::fuzz {
namespace {

[[noreturn]] void setUpFailed(const QString& what)
{
    std::fprintf(stderr, "fuzz target set-up failed: %s\n", qPrintable(what));
    std::abort();
}

} // namespace

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        setUpFailed("cannot read " + path);
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& content)
{
    // QSaveFile does not create missing parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    // A short write counts as failure, and the old file stays in place until commit() succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        setUpFailed("cannot write " + path);
}

void copyFolder(const QString& source, const QString& target)
{
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    if (!QDir().mkpath(target))
        setUpFailed("cannot create " + target);
    while (files.hasNext()) {
        const QString file = files.next();
        // The cut keeps the leading slash: with source "/a/m", "/a/m/scripts/x.json" gives
        // "/scripts/x.json". The source must therefore not end in a slash.
        writeFile(target + file.mid(source.size()), readFile(file));
    }
}

QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray content;
        // Links are tested first because isDir() and isFile() answer for what the link points to.
        if (info.isSymLink())
            content = "<link>";
        else if (info.isDir())
            content = "<folder>";
        else if (info.isFile())
            content = readFile(path);
        else
            content = "<other>";
        entries.insert(root.relativeFilePath(path), content);
    }
    return entries;
}

} // namespace velmoria::fuzz
