#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// A rectangle with rounded corners, the same radius on all four.
struct RoundedRectangleShape {
    Q_GADGET
    QML_VALUE_TYPE(roundedRectangleShape)
    Q_PROPERTY(double radius MEMBER radius)

public:
    double radius = 0.0;

    friend bool operator==(const RoundedRectangleShape&, const RoundedRectangleShape&) = default;
};

// How a button looks: colours, shape, raised shadow, the overlay shown while it is pressed or
// hovered, and the insets between its edge and its content.
struct ButtonStyle {
    Q_GADGET
    QML_VALUE_TYPE(buttonStyle)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
    // The colour of the text and the icon.
    Q_PROPERTY(QColor foregroundColor MEMBER foregroundColor)
    Q_PROPERTY(velmoria::RoundedRectangleShape shape MEMBER shape)
    Q_PROPERTY(double elevation MEMBER elevation)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor)
    Q_PROPERTY(QColor overlayColor MEMBER overlayColor)
    Q_PROPERTY(double paddingLeft READ paddingLeft)
    Q_PROPERTY(double paddingTop READ paddingTop)
    Q_PROPERTY(double paddingRight READ paddingRight)
    Q_PROPERTY(double paddingBottom READ paddingBottom)

public:
    QColor backgroundColor;
    QColor foregroundColor;
    RoundedRectangleShape shape;
    double elevation = 0.0;
    QColor shadowColor;
    QColor overlayColor;
    QMarginsF padding;

    double paddingLeft() const { return padding.left(); }
    double paddingTop() const { return padding.top(); }
    double paddingRight() const { return padding.right(); }
    double paddingBottom() const { return padding.bottom(); }

    friend bool operator==(const ButtonStyle&, const ButtonStyle&) = default;
};

// The shared shapes and the primary button style.
class UiConstants : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double borderRadius READ borderRadius CONSTANT)
    Q_PROPERTY(velmoria::RoundedRectangleShape cardShape READ cardShape CONSTANT)
    Q_PROPERTY(velmoria::ButtonStyle primaryButtonStyle READ primaryButtonStyle CONSTANT)
    Q_PROPERTY(QList<double> saveSlotLineSizes READ saveSlotLineSizes CONSTANT)
    Q_PROPERTY(double saveSlotBadgeSize READ saveSlotBadgeSize CONSTANT)
    Q_PROPERTY(double saveSlotElevation READ saveSlotElevation CONSTANT)

public:
    using QObject::QObject;

    static double borderRadius() { return 6.0; }
    static RoundedRectangleShape cardShape() { return {borderRadius()}; }
    // The text sizes of a slot card's five lines, largest first, and of its badge, in design
    // units: the capitals of the smallest stand 12 pixels tall in the smallest window (1280 x
    // 720), as those of any text should.
    static QList<double> saveSlotLineSizes() { return {30.0, 28.0, 27.0, 26.0, 26.0}; }
    static double saveSlotBadgeSize() { return 24.0; }
    // How far a slot card is raised over its shadow.
    static double saveSlotElevation() { return 4.0; }
    // A raised blue button with white text and a faint darker-blue overlay when pressed or
    // hovered, with a raised button's usual insets (24 left and right).
    static ButtonStyle primaryButtonStyle();
    static ButtonStyle primaryButtonStyleWithPadding(const QMarginsF& insets);
    Q_INVOKABLE static velmoria::ButtonStyle
    primaryButtonStyleWithPadding(double left, double top, double right, double bottom);
};

} // namespace velmoria
