#pragma once

#include "models/validation_result.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace velmoria {

class AppLocalizations;

// The texts of a MOD's alert card: the title, then per kind of finding a heading with the count,
// the sentences of the first three in list order and, when there are more, a line with how many.
// A kind without findings has an empty heading and no lines.
struct ValidationAlertSummary {
    Q_GADGET
    QML_VALUE_TYPE(validationAlertSummary)
    Q_PROPERTY(bool hasErrors MEMBER hasErrors)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString errorHeading MEMBER errorHeading)
    Q_PROPERTY(QStringList errorLines MEMBER errorLines)
    Q_PROPERTY(QString errorMore MEMBER errorMore)
    Q_PROPERTY(QString warningHeading MEMBER warningHeading)
    Q_PROPERTY(QStringList warningLines MEMBER warningLines)
    Q_PROPERTY(QString warningMore MEMBER warningMore)

public:
    static constexpr qsizetype linesShown = 3;

    bool hasErrors = false;
    QString title;
    QString errorHeading;
    QStringList errorLines;
    QString errorMore;
    QString warningHeading;
    QStringList warningLines;
    QString warningMore;

    bool operator==(const ValidationAlertSummary&) const = default;
};

// The card of the result in the table's language; each sentence from the message catalogue.
ValidationAlertSummary summarizeValidation(const ValidationResult& result,
                                           const AppLocalizations& texts);

// Where the card goes, in window coordinates. With `rightAligned` the card's right edge lies
// `x` from the window's right edge (the card opens to the icon's left), otherwise its left edge
// lies at `x`.
struct AlertCardPlacement {
    Q_GADGET
    QML_VALUE_TYPE(alertCardPlacement)
    Q_PROPERTY(bool rightAligned MEMBER rightAligned)
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double top MEMBER top)

public:
    bool rightAligned = false;
    double x = 0.0;
    double top = 0.0;

    bool operator==(const AlertCardPlacement&) const = default;
};

// The card opens right of the icon when a card of full width (560 design units) and a 10-unit
// margin fit before the window's right edge, else left of it, 5 units from the icon either way.
// Its top is level with the icon's middle less 50 units, kept at least 10 units from the top and
// at most 200 units above the bottom; in a window under 210 units high the top bound wins.
// `scale` turns design units into window pixels.
AlertCardPlacement placeAlertCard(const QRectF& icon, const QSizeF& window, double scale);

// The alert icon's card: shown in the window's overlay layer while the pointer rests on the icon,
// removed when it leaves, when the icon goes (released, hidden or out of its window) and when
// `active` turns false (the icon's screen has left). The card's place is computed once, when it
// opens.
class ValidationAlertIconState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* icon READ icon WRITE setIcon NOTIFY changed)
    // Made with the initial properties "summary", "placement" and "unit" (the design scale).
    Q_PROPERTY(QQmlComponent* card READ card WRITE setCard NOTIFY changed)
    Q_PROPERTY(
        velmoria::ValidationAlertSummary summary READ summary WRITE setSummary NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool tooltipShown READ tooltipShown NOTIFY changed)

public:
    using QObject::QObject;
    ~ValidationAlertIconState() override;

    QQuickItem* icon() const { return icon_; }
    void setIcon(QQuickItem* icon);
    QQmlComponent* card() const { return card_; }
    void setCard(QQmlComponent* card);
    ValidationAlertSummary summary() const { return summary_; }
    void setSummary(const ValidationAlertSummary& summary);
    bool active() const { return active_; }
    void setActive(bool active);
    bool tooltipShown() const { return tooltipEntry_ != nullptr; }
    QQuickItem* tooltipEntry() const { return tooltipEntry_; }

    // Nothing while the icon has no laid-out box or no overlay layer is found.
    Q_INVOKABLE void showTooltip();
    Q_INVOKABLE void hideTooltip();

signals:
    void changed();

private:
    QPointer<QQuickItem> icon_;
    QPointer<QQmlComponent> card_;
    ValidationAlertSummary summary_;
    bool active_ = true;
    QPointer<QQuickItem> tooltipEntry_;
};

} // namespace velmoria
