/*
 * Builds the text of a validation card and shows the card beside its icon in the overlay layer.
 * summarizeValidation shortens errors and warnings to a few lines each, and placeAlertCard picks
 * the side and height. The state object opens the card only while it is active and has an icon in
 * a window, a card component and an overlay host. It holds at most one open card, and each path
 * that removes it itself goes through hideTooltip.
 */
#include "validation_alert_icon.h"

#include "l10n/app_localizations.h"
#include "l10n/validation_messages.h"
#include "style/responsive_helper.h"
#include "widgets/overlay_host.h"

#include <QQuickWindow>

#include <algorithm>

namespace velmoria {

namespace {

constexpr double cardWidth = 560.0;
constexpr double cardMargin = 10.0;
constexpr double cardGap = 5.0;
constexpr double aboveMiddle = 50.0;
constexpr double topMargin = 10.0;
constexpr double bottomReserve = 200.0;

template<typename Finding>
void summarize(const QList<Finding>& findings, const AppLocalizations& texts, QStringList& lines,
               QString& more)
{
    // Lines stop at linesShown and the rest is only counted: two findings beyond it give
    // moreFindings(2). When all fit, the text for more stays empty.
    for (qsizetype i = 0; i < findings.size() && i < ValidationAlertSummary::linesShown; ++i)
        lines.append(validationMessageText(findings[i].code, findings[i].details,
                                           findings[i].message, texts.localeName()));
    if (findings.size() > ValidationAlertSummary::linesShown)
        more = texts.moreFindings(findings.size() - ValidationAlertSummary::linesShown);
}

} // namespace

ValidationAlertSummary summarizeValidation(const ValidationResult& result,
                                           const AppLocalizations& texts)
{
    ValidationAlertSummary summary;
    summary.hasErrors = !result.errors.isEmpty();
    summary.title = texts.validationResult();
    if (!result.errors.isEmpty()) {
        summary.errorHeading = texts.errorsFound(result.errors.size());
        summarize(result.errors, texts, summary.errorLines, summary.errorMore);
    }
    if (!result.warnings.isEmpty()) {
        summary.warningHeading = texts.warningsFound(result.warnings.size());
        summarize(result.warnings, texts, summary.warningLines, summary.warningMore);
    }
    return summary;
}

AlertCardPlacement placeAlertCard(const QRectF& icon, const QSizeF& window, double scale)
{
    AlertCardPlacement placement;
    // The card goes right of the icon only if its full width and margin fit. In a window 1920 wide
    // at scale 1, an icon ending at 1000 needs 1570, so the card starts at 1005.
    if (icon.right() + (cardWidth + cardMargin) * scale < window.width()) {
        placement.x = icon.right() + cardGap * scale;
    } else {
        placement.rightAligned = true;
        // Here x is the distance from the window's right edge: with the icon's left at 1500 of
        // 1920 it is 425, which lies 5 units left of the icon.
        placement.x = window.width() - icon.left() + cardGap * scale;
    }
    // Not std::clamp: in a low window the bounds cross, and the top bound must win.
    const double wanted = icon.top() + icon.height() / 2 - aboveMiddle * scale;
    // At scale 1 in a window 150 high the lower bound is -50, so the card stands at 10. In one
    // 1080 high, an icon centred at 520 puts it at 470.
    placement.top =
        std::max(topMargin * scale, std::min(window.height() - bottomReserve * scale, wanted));
    return placement;
}

ValidationAlertIconState::~ValidationAlertIconState()
{
    hideTooltip();
}

void ValidationAlertIconState::setIcon(QQuickItem* icon)
{
    if (icon_ == icon)
        return;
    // The open card was placed beside the old icon, so it goes before the icon changes.
    hideTooltip();
    // Otherwise hiding the old icon later would close a card that belongs to the new one.
    if (icon_)
        disconnect(icon_.data(), nullptr, this, nullptr);
    icon_ = icon;
    if (icon_) {
        // An icon taken out of its window or hidden is no longer under the pointer.
        connect(icon_.data(), &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
            if (!window)
                hideTooltip();
        });
        connect(icon_.data(), &QQuickItem::visibleChanged, this, [this] {
            if (icon_ && !icon_->isVisible())
                hideTooltip();
        });
    }
    emit changed();
}

void ValidationAlertIconState::setCard(QQmlComponent* card)
{
    if (card_ == card)
        return;
    card_ = card;
    emit changed();
}

void ValidationAlertIconState::setSummary(const ValidationAlertSummary& summary)
{
    if (summary_ == summary)
        return;
    summary_ = summary;
    emit changed();
}

void ValidationAlertIconState::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    // Turning inactive closes the card, but turning active opens none; that takes a call to
    // showTooltip().
    if (!active_)
        hideTooltip();
    emit changed();
}

void ValidationAlertIconState::showTooltip()
{
    // Any card already open is removed first, so a repeated call replaces it with one built from
    // the present summary and placement.
    hideTooltip();
    if (!active_ || !icon_ || !card_ || !icon_->window() || icon_->width() <= 0 ||
        icon_->height() <= 0)
        return;
    OverlayHost* host = OverlayHost::of(icon_);
    if (!host)
        return;
    const double scale = ResponsiveHelper::getScale(icon_);
    // The icon's rectangle goes through scene coordinates into the host's own, the same space as
    // the host size passed to placeAlertCard.
    const QRectF box = host->mapRectFromScene(
        icon_->mapRectToScene(QRectF(0, 0, icon_->width(), icon_->height())));
    const AlertCardPlacement placement =
        placeAlertCard(box, QSizeF(host->width(), host->height()), scale);
    // The card receives the summary and placement as they are now; setSummary passes nothing on to
    // a card already open.
    tooltipEntry_ =
        host->open(card_, {{QStringLiteral("summary"), QVariant::fromValue(summary_)},
                           {QStringLiteral("placement"), QVariant::fromValue(placement)},
                           {QStringLiteral("unit"), scale}});
    // If something else destroys the card, the QPointer clears itself and this connection
    // announces it.
    if (tooltipEntry_)
        connect(tooltipEntry_.data(), &QObject::destroyed, this,
                &ValidationAlertIconState::changed);
    emit changed();
}

void ValidationAlertIconState::hideTooltip()
{
    QQuickItem* entry = tooltipEntry_.data();
    if (!entry)
        return;
    // The pointer is cleared and the connection cut before the card is removed, so changed is
    // emitted once, with no card held any more.
    tooltipEntry_ = nullptr;
    disconnect(entry, &QObject::destroyed, this, nullptr);
    if (auto* host = qobject_cast<OverlayHost*>(entry->parentItem()))
        host->close(entry);
    else
        entry->deleteLater();
    emit changed();
}

} // namespace velmoria
