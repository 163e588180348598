/*
 * Turns a folder into a callable entry point. The path must be a file, load as a shared library
 * and export the entry symbol; the first step that fails returns a null main and a message.
 */
#include "app_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace velmoria {

QString AppLoader::libraryPath(const QString& folder)
{
    return QDir(folder).absoluteFilePath(QStringLiteral("libApp.so"));
}

LoadedApp AppLoader::load(const QString& folder)
{
    const QString path = libraryPath(folder);
    if (!QFileInfo(path).isFile())
        return {nullptr, QStringLiteral("Application module not found: %1").arg(path)};

    // Never unloaded: QML types and objects of the module live until the process ends.
    QLibrary library(path);
    if (!library.load())
        return {nullptr, QStringLiteral("Cannot load the application module %1: %2")
                             .arg(path, library.errorString())};
    auto entry = reinterpret_cast<AppMainFunction>(library.resolve(appEntryPoint));
    if (!entry)
        return {nullptr, QStringLiteral("The application module %1 has no entry point %2")
                             .arg(path, QString::fromLatin1(appEntryPoint))};
    // QLibrary's destructor does not unload, so the pointer outlives the local object.
    return {entry, {}};
}

} // namespace velmoria
