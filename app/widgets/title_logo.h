#pragma once

#include "models/ui_background.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmoria {

// Where and how the title screen shows its configured logo; TitleLogo.qml draws it on the design
// canvas. The logo is placed in a fixed 1920 x 1080 frame whatever the design resolution, always
// centred on its point, and scaled about its centre. An image that cannot be shown gives way to
// the placeholder box.
struct TitleLogo {
    Q_GADGET
    QML_VALUE_TYPE(titleLogo)
    // False without logo settings or without an image path in them: nothing is drawn.
    Q_PROPERTY(bool shown READ shown)
    // A game path: "assets/..." names an application asset, any other path a file on disk.
    Q_PROPERTY(QString image READ image)
    Q_PROPERTY(QPointF center READ calculatePosition)
    Q_PROPERTY(double scale READ scale)
    // What the box shows, from the screen's text table.
    Q_PROPERTY(QString placeholderText MEMBER placeholderText)

public:
    static constexpr double frameWidth = 1920.0;
    static constexpr double frameHeight = 1080.0;

    TitleLogo() = default;
    explicit TitleLogo(std::optional<UiBackgroundConfig> config, QString placeholderText = {})
        : config(std::move(config)), placeholderText(std::move(placeholderText))
    {
    }

    // The title screen's configuration, of which only the logo settings count.
    std::optional<UiBackgroundConfig> config;
    QString placeholderText;

    bool shown() const { return !image().isEmpty(); }
    QString image() const;
    // The logo's centre: "top", "center" or "bottom" of the frame, or the custom position in
    // ratio of the frame or in pixels; any other word, and "custom" without a position, is the
    // centre. The offset, when given, is added.
    QPointF calculatePosition() const;
    double scale() const;

private:
    const LogoSettings* logo() const;
};

} // namespace velmoria
