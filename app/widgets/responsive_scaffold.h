#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// The design canvas of one screen frame: the canvas stretched to the frame's aspect and the
// scale and position that make it fill the frame; or, when the design resolution or the frame's
// size is unusable, the notice shown instead of the content, with a debug line naming the values.
class ResponsiveScaffoldState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The area available to the frame's body, in window pixels.
    Q_PROPERTY(double areaWidth READ areaWidth WRITE setAreaWidth NOTIFY geometryChanged)
    Q_PROPERTY(double areaHeight READ areaHeight WRITE setAreaHeight NOTIFY geometryChanged)
    Q_PROPERTY(bool contentShown READ contentShown NOTIFY geometryChanged)
    // Empty while the content is shown.
    Q_PROPERTY(QString notice READ notice NOTIFY geometryChanged)
    // The canvas in design units, and where and how large it stands in the frame.
    Q_PROPERTY(double canvasWidth READ canvasWidth NOTIFY geometryChanged)
    Q_PROPERTY(double canvasHeight READ canvasHeight NOTIFY geometryChanged)
    Q_PROPERTY(double canvasScale READ canvasScale NOTIFY geometryChanged)
    Q_PROPERTY(double canvasX READ canvasX NOTIFY geometryChanged)
    Q_PROPERTY(double canvasY READ canvasY NOTIFY geometryChanged)

public:
    explicit ResponsiveScaffoldState(QObject* parent = nullptr);

    // The scaffold has no language of its own: these notices are the same in every table.
    static QString invalidDesignResolutionNotice();
    static QString invalidScreenSizeNotice();

    double areaWidth() const { return areaWidth_; }
    void setAreaWidth(double width);
    double areaHeight() const { return areaHeight_; }
    void setAreaHeight(double height);

    bool contentShown() const { return notice_.isEmpty(); }
    QString notice() const { return notice_; }
    double canvasWidth() const { return canvasWidth_; }
    double canvasHeight() const { return canvasHeight_; }
    double canvasScale() const { return canvasScale_; }
    double canvasX() const { return canvasX_; }
    double canvasY() const { return canvasY_; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void geometryChanged();

private:
    void update();
    void reportWhenSettled();
    void reportInvalidValues() const;

    double areaWidth_ = 0.0;
    double areaHeight_ = 0.0;
    QString notice_;
    double canvasWidth_ = 0.0;
    double canvasHeight_ = 0.0;
    double canvasScale_ = 1.0;
    double canvasX_ = 0.0;
    double canvasY_ = 0.0;
    bool completed_ = false;
    bool reportPending_ = false;
};

} // namespace velmoria
