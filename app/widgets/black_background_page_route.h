#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// The one page transition of every screen change (push, replace, push-and-remove-all): the new
// screen stands on a black backdrop that fills the route, and that whole layer fades in over
// 400 ms through an ease-in-out curve; on pop it fades out the same way. The screen below
// neither moves nor fades and keeps its state while covered.
//
// In QML a navigator's StackView pushes BlackBackgroundPage items (the layer) and takes its
// transitions from BlackBackgroundPageTransitions; this class holds their numbers.
class BlackBackgroundPageRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int transitionDuration READ transitionDuration CONSTANT)
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)

public:
    using QObject::QObject;

    // In milliseconds, for entering and leaving alike.
    static int transitionDuration() { return 400; }
    // The standard ease-in-out cubic (0.42, 0) (0.58, 1).
    static QEasingCurve easing();
    // The layer's opacity when the transition has run the given part (0 to 1) of its time.
    Q_INVOKABLE static double opacityAt(double progress);
};

} // namespace velmoria
