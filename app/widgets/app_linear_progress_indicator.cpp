#include "app_linear_progress_indicator.h"

#include <algorithm>
#include <cmath>

namespace velmoria {

QString AppLinearProgressIndicatorState::percentageTextFor(double value)
{
    // Adding 0.0 turns a rounded -0 (from a slightly negative value) into 0.
    const double percent = std::round(value * 100.0) + 0.0;
    return QString::number(percent, 'f', 0) + u'%';
}

QVariant AppLinearProgressIndicatorState::value() const
{
    return value_.has_value() ? QVariant(*value_) : QVariant();
}

void AppLinearProgressIndicatorState::setValue(const QVariant& value)
{
    // A value that is no finite number (0 / 0 from an empty batch) shows a running bar rather
    // than a percentage that cannot be computed.
    std::optional<double> number;
    bool isNumber = false;
    const double converted = value.toDouble(&isNumber);
    if (isNumber && std::isfinite(converted))
        number = converted;
    if (number == value_)
        return;
    value_ = number;
    emit changed();
}

void AppLinearProgressIndicatorState::setShowPercentage(bool show)
{
    if (show == showPercentage_)
        return;
    showPercentage_ = show;
    emit changed();
}

void AppLinearProgressIndicatorState::setLabel(const QString& label)
{
    if (label == label_)
        return;
    label_ = label;
    emit changed();
}

void AppLinearProgressIndicatorState::setSpacing(double spacing)
{
    if (spacing == spacing_)
        return;
    spacing_ = spacing;
    emit changed();
}

double AppLinearProgressIndicatorState::fraction() const
{
    return value_.has_value() ? std::clamp(*value_, 0.0, 1.0) : 0.0;
}

QString AppLinearProgressIndicatorState::percentageText() const
{
    return percentageShown() ? percentageTextFor(*value_) : QString();
}

} // namespace velmoria
