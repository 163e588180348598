#pragma once

#include <QColor>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// The application's look: one font for all text, a dark colour scheme derived from the seed pink,
// black backgrounds, and the feedback colours of buttons and pressed areas. There is one
// appearance: the platform's light or dark setting is not followed.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

    Q_PROPERTY(QColor seedColor READ seedColor CONSTANT)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor onError READ onError CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant CONSTANT)

    Q_PROPERTY(QColor screenBackground READ screenBackground CONSTANT)
    Q_PROPERTY(QColor canvasBackground READ canvasBackground CONSTANT)
    Q_PROPERTY(QColor dialogBackground READ dialogBackground CONSTANT)
    Q_PROPERTY(QColor hoverColor READ hoverColor CONSTANT)
    Q_PROPERTY(QColor splashColor READ splashColor CONSTANT)
    Q_PROPERTY(QColor highlightColor READ highlightColor CONSTANT)
    Q_PROPERTY(QColor buttonOverlayColor READ buttonOverlayColor CONSTANT)

public:
    using QObject::QObject;

    // The font family of all text. Before initialize() has registered it, and when that failed,
    // the platform's default.
    static QString fontFamily();
    // Registers the font files of assets/fonts/ and makes their family the application's font.
    // Called once by the entry point before any QML is loaded; failing to read a file writes a
    // warning and leaves the platform's font. Returns the family, empty on failure.
    static QString initialize();

    // The dark scheme of the seed pink by Material 3's tonal-palette rules (tonal spot), computed
    // once and kept here; the surface is black and has no tint.
    static QColor seedColor() { return QColor::fromRgba(0xFFE91E63); }
    static QColor primary() { return QColor::fromRgba(0xFFFFB2BE); }
    static QColor onPrimary() { return QColor::fromRgba(0xFF561D2A); }
    static QColor primaryContainer() { return QColor::fromRgba(0xFF71333F); }
    static QColor onPrimaryContainer() { return QColor::fromRgba(0xFFFFD9DE); }
    static QColor secondary() { return QColor::fromRgba(0xFFE5BDC2); }
    static QColor onSecondary() { return QColor::fromRgba(0xFF43292D); }
    static QColor secondaryContainer() { return QColor::fromRgba(0xFF5C3F43); }
    static QColor onSecondaryContainer() { return QColor::fromRgba(0xFFFFD9DE); }
    static QColor error() { return QColor::fromRgba(0xFFFFB4AB); }
    static QColor onError() { return QColor::fromRgba(0xFF690005); }
    static QColor surface() { return Qt::black; }
    static QColor onSurface() { return QColor::fromRgba(0xFFF0DEE0); }
    static QColor surfaceVariant() { return QColor::fromRgba(0xFF524345); }
    static QColor onSurfaceVariant() { return QColor::fromRgba(0xFFD6C2C3); }
    static QColor outline() { return QColor::fromRgba(0xFF9F8C8E); }
    static QColor outlineVariant() { return QColor::fromRgba(0xFF524345); }

    static QColor screenBackground() { return Qt::black; }
    static QColor canvasBackground() { return Qt::black; }
    static QColor dialogBackground() { return Qt::black; }
    // Nothing washes over a hovered control.
    static QColor hoverColor() { return Qt::transparent; }
    // The ripple and the pressed fill of tappable areas, and the pressed and hover overlay of
    // every kind of button (raised, text, outlined, icon): the seed pink at alpha 0.1.
    static QColor splashColor() { return QColor::fromRgba(0x1AE91E63); }
    static QColor highlightColor() { return splashColor(); }
    static QColor buttonOverlayColor() { return splashColor(); }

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
