#pragma once

#include <QObject>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace velmoria {

// The design canvas's geometry: screens are laid out in design units on a canvas of the design
// resolution, stretched to the window's aspect and scaled as one layer to fill the window.
// Components drawn outside the canvas (dialogs, overlays) multiply their design sizes by
// getScale() to match it.
//
// The design resolution is the game configuration's; the application root hands it over through
// setDesignResolution() once start-up has read the system data. Until then it is 1920 x 1080.
class ResponsiveHelper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Bindings that call getScale() read this too, to follow a change of the design resolution.
    Q_PROPERTY(QSizeF designResolution READ getDesignResolution NOTIFY designResolutionChanged)

public:
    static constexpr QSizeF defaultDesignResolution{1920.0, 1080.0};

    // The one instance, shared by C++ and every QML engine.
    static ResponsiveHelper* instance();
    static ResponsiveHelper* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    static QSizeF getDesignResolution();
    // The game configuration's design resolution; none restores the default.
    static void setDesignResolution(std::optional<QSizeF> resolution);

    // The factor by which the canvas is scaled in the window that shows the item; 1.0 when the
    // item has no window or the design resolution or the window's size is invalid.
    Q_INVOKABLE static double getScale(QQuickItem* context);

    // Both sides finite and greater than 0.
    static bool isValidSize(QSizeF size);
    // The design canvas stretched to the aspect of the area: one side keeps its design value and
    // the other grows. Both sizes must be valid.
    static QSizeF stretchCanvas(QSizeF design, QSizeF area);
    // The factor that makes the stretched canvas fill the area; 1.0 when either size is invalid.
    static double scaleFor(QSizeF design, QSizeF area);

signals:
    void designResolutionChanged();

private:
    ResponsiveHelper() = default;

    std::optional<QSizeF> designResolution_;
};

} // namespace velmoria
