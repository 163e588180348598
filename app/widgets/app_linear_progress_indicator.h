#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmoria {

// What a progress bar shows besides the bar: the percentage line and the label line, each
// centred under it, and the gaps before them.
class AppLinearProgressIndicatorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A real from 0 to 1; undefined or null (or not a finite number) for a running bar.
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(bool showPercentage READ showPercentage WRITE setShowPercentage NOTIFY changed)
    // Empty for no label.
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY changed)

    Q_PROPERTY(bool hasValue READ hasValue NOTIFY changed)
    // The value for drawing the bar, within 0 to 1; 0 without a value.
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(bool percentageShown READ percentageShown NOTIFY changed)
    Q_PROPERTY(QString percentageText READ percentageText NOTIFY changed)
    Q_PROPERTY(double percentageGap READ percentageGap NOTIFY changed)
    Q_PROPERTY(bool labelShown READ labelShown NOTIFY changed)
    Q_PROPERTY(double labelGap READ labelGap NOTIFY changed)

public:
    using QObject::QObject;

    // "46%" for 0.456: the value in percent to the nearest whole number.
    static QString percentageTextFor(double value);

    QVariant value() const;
    void setValue(const QVariant& value);
    bool showPercentage() const { return showPercentage_; }
    void setShowPercentage(bool show);
    QString label() const { return label_; }
    void setLabel(const QString& label);
    double spacing() const { return spacing_; }
    void setSpacing(double spacing);

    bool hasValue() const { return value_.has_value(); }
    double fraction() const;
    bool percentageShown() const { return showPercentage_ && hasValue(); }
    QString percentageText() const;
    double percentageGap() const { return spacing_; }
    bool labelShown() const { return !label_.isEmpty(); }
    // Half the spacing under a percentage line, the whole spacing under the bar.
    double labelGap() const { return percentageShown() ? spacing_ / 2.0 : spacing_; }

signals:
    void changed();

private:
    std::optional<double> value_;
    bool showPercentage_ = false;
    QString label_;
    double spacing_ = 0.0;
};

} // namespace velmoria
