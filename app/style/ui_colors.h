#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// How a piece of text looks: size in design units, weight (400 regular, 700 bold), colour and one
// soft drop shadow. ShadowText draws it.
struct TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(double size MEMBER size)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor)
    Q_PROPERTY(QPointF shadowOffset MEMBER shadowOffset)
    Q_PROPERTY(double shadowBlur MEMBER shadowBlur)
    // The radius of a Qt drop shadow that blurs as much as shadowBlur.
    Q_PROPERTY(double shadowRadius READ shadowRadius)

public:
    double size = 14.0;
    int weight = 400;
    QColor color = Qt::white;
    QColor shadowColor = Qt::transparent;
    QPointF shadowOffset;
    double shadowBlur = 0.0;

    double shadowRadius() const;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The shared palette and text styles of every screen. Colours are ARGB.
class UiColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primaryLight READ primaryLight CONSTANT)
    Q_PROPERTY(QColor primaryMedium READ primaryMedium CONSTANT)
    Q_PROPERTY(QColor backgroundDark READ backgroundDark CONSTANT)
    Q_PROPERTY(QColor backgroundLight READ backgroundLight CONSTANT)
    Q_PROPERTY(QColor progressBarBackground READ progressBarBackground CONSTANT)
    Q_PROPERTY(
        QColor locationSelectionHeaderBackground READ locationSelectionHeaderBackground CONSTANT)
    Q_PROPERTY(QColor locationCardSelectedBackground READ locationCardSelectedBackground CONSTANT)
    Q_PROPERTY(QColor locationCardHoverSplash READ locationCardHoverSplash CONSTANT)
    Q_PROPERTY(QColor locationCardHoverHighlight READ locationCardHoverHighlight CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor errorRed READ errorRed CONSTANT)

public:
    using QObject::QObject;

    // The accent of progress bars and primary buttons.
    static QColor blue() { return QColor::fromRgba(0xFF2196F3); }
    // The red of the design canvas's notices.
    static QColor errorRed() { return QColor::fromRgba(0xFFF44336); }

    static QColor primaryLight() { return QColor::fromRgba(0x4D2196F3); }
    static QColor primaryMedium() { return QColor::fromRgba(0x332196F3); }
    static QColor backgroundDark() { return QColor::fromRgba(0x80000000); }
    static QColor backgroundLight() { return QColor::fromRgba(0x0DFFFFFF); }
    static QColor progressBarBackground() { return backgroundLight(); }
    static QColor locationSelectionHeaderBackground() { return QColor::fromRgba(0xCC000000); }
    static QColor locationCardSelectedBackground() { return primaryMedium(); }
    static QColor locationCardHoverSplash() { return primaryMedium(); }
    static QColor locationCardHoverHighlight() { return primaryLight(); }

    // White bold text with a shadow blurred by 3.
    Q_INVOKABLE static velmoria::TextStyle headingTextStyle(double size);
    // White text, regular unless another weight is given, with a shadow blurred by 2.
    Q_INVOKABLE static velmoria::TextStyle bodyTextStyle(double size, int weight = 400);
    // Dimmed white regular text with a shadow blurred by 2.
    Q_INVOKABLE static velmoria::TextStyle lightTextStyle(double size);
};

} // namespace velmoria
