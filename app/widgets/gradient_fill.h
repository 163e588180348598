#pragma once

#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

// Fills its area with a linear gradient between two points given as fractions of the area
// (0, 0 is the top left, 1, 1 the bottom right), through its colours evenly spaced. Unlike a
// Rectangle's gradient it runs in any direction, diagonals included. One colour fills the area
// with it; none leaves it empty.
class GradientFill : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(QPointF start READ start WRITE setStart NOTIFY startChanged)
    Q_PROPERTY(QPointF end READ end WRITE setEnd NOTIFY endChanged)

public:
    explicit GradientFill(QQuickItem* parent = nullptr);

    QVariantList colors() const { return colors_; }
    void setColors(const QVariantList& colors);
    QPointF start() const { return start_; }
    void setStart(QPointF start);
    QPointF end() const { return end_; }
    void setEnd(QPointF end);

    void paint(QPainter* painter) override;

signals:
    void colorsChanged();
    void startChanged();
    void endChanged();

private:
    QVariantList colors_;
    QPointF start_{0.5, 0.0};
    QPointF end_{0.5, 1.0};
};

} // namespace velmoria
