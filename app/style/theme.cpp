/*
 * Makes the family of the game's font files the application font, and decides where an item may
 * show a ripple. fontFamily() reads back what initialize() set, so initialize() has to run before
 * QML reads that constant property. The two colour getters share one walk up the item's parents
 * and differ only in the palette colour they return.
 */
#include "theme.h"

#include "platform/asset_root.h"
#include "style/ui_colors.h"

#include <QDebug>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace velmoria {

QString Theme::fontFamily()
{
    return QGuiApplication::font().family();
}

QString Theme::initialize()
{
    static const char* const files[] = {"ZenMaruGothic_400Regular.ttf",
                                        "ZenMaruGothic_500Medium.ttf", "ZenMaruGothic_700Bold.ttf"};
    const QDir folder(assetRoot() + QStringLiteral("/assets/fonts"));
    QString family;
    for (const char* file : files) {
        const QString path = folder.filePath(QString::fromLatin1(file));
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // One file that fails is skipped, and the other weights still load.
        if (id < 0 || families.isEmpty()) {
            qWarning().noquote() << "Could not load the font" << path;
            continue;
        }
        // The last file that loads decides the family.
        family = families.first();
    }
    if (family.isEmpty())
        return {};
    // Changes a copy of the current font, so its size and other settings stay.
    QFont font = QGuiApplication::font();
    font.setFamilies({family});
    QGuiApplication::setFont(font);
    return family;
}

QColor Theme::splashColorAt(QQuickItem* item)
{
    return isInsideInkFreeFrame(item) ? QColor(Qt::transparent) : UiColors::splashColor();
}

QColor Theme::highlightColorAt(QQuickItem* item)
{
    return isInsideInkFreeFrame(item) ? QColor(Qt::transparent) : UiColors::highlightColor();
}

bool Theme::isInsideInkFreeFrame(const QQuickItem* item)
{
    // Starts at the item itself; a null item counts as outside.
    for (; item != nullptr; item = item->parentItem()) {
        if (item->property(inkFreeFrameProperty).toBool())
            return true;
    }
    return false;
}

} // namespace velmoria
