#pragma once

#include <QColor>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// The application's look beyond its palette (UiColors): one font for all text, and where the
// palette's ripple and pressed fill apply.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString monospaceFontFamily READ monospaceFontFamily CONSTANT)

public:
    using QObject::QObject;

    // The font family of all text: the application's font, which initialize() sets. Before that,
    // and when it failed, the platform's default.
    static QString fontFamily();
    // The family of plain-text reports whose columns line up; the platform substitutes its own
    // fixed-width font when it has none of that name.
    static QString monospaceFontFamily() { return QStringLiteral("Courier"); }
    // Registers the font files of assets/fonts/ and makes their family the application's font.
    // Called once by the entry point before any QML is loaded; failing to read a file writes a
    // warning and leaves the platform's font. Returns the family, empty on failure. Qt's font
    // database is the process's: a second call registers the files again.
    static QString initialize();

    // The splash and pressed-fill colours where the item stands: fully transparent inside a
    // design canvas's frame, whose screens show no ripple of the theme.
    Q_INVOKABLE static QColor splashColorAt(QQuickItem* item);
    Q_INVOKABLE static QColor highlightColorAt(QQuickItem* item);

    // The design canvas's frame declares this property (true) so that the items inside it can
    // tell.
    static constexpr char inkFreeFrameProperty[] = "themeInkFree";
    static bool isInsideInkFreeFrame(const QQuickItem* item);
};

} // namespace velmoria
