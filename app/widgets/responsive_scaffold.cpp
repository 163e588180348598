/*
 * Computes how a design canvas fits an area and publishes either that geometry or a notice. A
 * change of area size, a change of design resolution and the end of QML creation all lead to
 * update(), which recomputes everything and emits one shared signal. When the outcome is a notice
 * and creation is complete, it also queues a debug line, which checks the values afresh before
 * writing.
 */
#include "responsive_scaffold.h"

#include "l10n/app_localizations.h"
#include "style/responsive_helper.h"

#include <QDebug>
#include <QLocale>
#include <QMetaObject>

#include <cmath>

namespace velmoria {

namespace {

// A number as the debug lines write it: always with a decimal part ("1920.0"), shortest
// round-trip digits otherwise; "NaN", "Infinity" and "-Infinity" for the non-finite values.
QString decimalText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Whole numbers below 1e21 are written out in full, so 1500000 gives "1500000.0" where the
    // shortest form would use an exponent; 0.25 takes the last branch and stays "0.25".
    if (value == std::trunc(value) && std::abs(value) < 1e21)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

ResponsiveScaffoldState::ResponsiveScaffoldState(QObject* parent) : QObject(parent)
{
    connect(ResponsiveHelper::instance(), &ResponsiveHelper::designResolutionChanged, this,
            &ResponsiveScaffoldState::update);
    // Gives the object a consistent state from the start; no debug line can follow, as creation is
    // not complete yet.
    update();
}

QString ResponsiveScaffoldState::invalidDesignResolutionNotice()
{
    return englishLocalizations()->invalidDesignResolution();
}

QString ResponsiveScaffoldState::invalidScreenSizeNotice()
{
    return englishLocalizations()->invalidScreenSize();
}

void ResponsiveScaffoldState::setAreaWidth(double width)
{
    if (width == areaWidth_)
        return;
    areaWidth_ = width;
    update();
}

void ResponsiveScaffoldState::setAreaHeight(double height)
{
    if (height == areaHeight_)
        return;
    areaHeight_ = height;
    update();
}

void ResponsiveScaffoldState::update()
{
    const QSizeF design = ResponsiveHelper::getDesignResolution();
    const QSizeF area(areaWidth_, areaHeight_);
    // The design resolution is checked first, so its notice wins when both sizes are invalid. With
    // either notice the canvas values keep their last valid numbers.
    if (!ResponsiveHelper::isValidSize(design)) {
        notice_ = invalidDesignResolutionNotice();
    } else if (!ResponsiveHelper::isValidSize(area)) {
        notice_ = invalidScreenSizeNotice();
    } else {
        notice_.clear();
        const QSizeF canvas = ResponsiveHelper::stretchCanvas(design, area);
        canvasWidth_ = canvas.width();
        canvasHeight_ = canvas.height();
        canvasScale_ = ResponsiveHelper::scaleFor(design, area);
        // Splits the space left over evenly on both sides: a scaled canvas 960 wide in an area of
        // 1000 starts at 20.
        canvasX_ = (area.width() - canvasWidth_ * canvasScale_) / 2.0;
        canvasY_ = (area.height() - canvasHeight_ * canvasScale_) / 2.0;
    }
    if (!notice_.isEmpty() && completed_)
        reportWhenSettled();
    emit geometryChanged();
}

void ResponsiveScaffoldState::componentComplete()
{
    completed_ = true;
    // Runs again because earlier updates stayed silent: a size still invalid now gets its debug
    // line.
    update();
}

// A frame passes through sizes of 0 while it is created and laid out; the line is written for
// the values that still hold once it is complete and the current event is over.
void ResponsiveScaffoldState::reportWhenSettled()
{
    // Several invalid updates within one event share a single queued report.
    if (reportPending_)
        return;
    reportPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before reporting, so that a later invalid update can queue a new line.
            reportPending_ = false;
            reportInvalidValues();
        },
        Qt::QueuedConnection);
}

void ResponsiveScaffoldState::reportInvalidValues() const
{
    // Reads the current values, not those that queued the call; if both sizes have become valid,
    // nothing is written.
    const QSizeF design = ResponsiveHelper::getDesignResolution();
    if (!ResponsiveHelper::isValidSize(design)) {
        qDebug().noquote() << QStringLiteral("警告: 無効な設計解像度 - width: %1, height: %2")
                                  .arg(decimalText(design.width()), decimalText(design.height()));
    } else if (!ResponsiveHelper::isValidSize(QSizeF(areaWidth_, areaHeight_))) {
        qDebug().noquote() << QStringLiteral("警告: 無効な画面サイズ - width: %1, height: %2")
                                  .arg(decimalText(areaWidth_), decimalText(areaHeight_));
    }
}

} // namespace velmoria
