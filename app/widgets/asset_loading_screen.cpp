/*
 * Backs a loading view with two objects: one derives the text, bar visibility and bar width to
 * show, the other holds the progress of a running loading. Setters ignore an unchanged value and
 * otherwise emit the single changed signal, which also stands for the derived properties. Reports
 * wait in a per-frame holder until apply() stores them, while begin() and reset() empty that
 * holder first and act at once.
 */
#include "asset_loading_screen.h"

#include "l10n/app_localizations.h"

#include <algorithm>

namespace velmoria {

double AssetLoadingScreenState::barWidthFor(double windowWidth)
{
    // A window 1000 wide gives 800, cut to 600; one 300 wide gives 240, raised to 280, as does the
    // initial width of 0.
    return std::clamp(windowWidth * 0.8, minimumBarWidth, maximumBarWidth);
}

void AssetLoadingScreenState::setProgress(const QVariant& progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    emit changed();
}

void AssetLoadingScreenState::setMessage(const QString& message)
{
    if (message == message_)
        return;
    message_ = message;
    emit changed();
}

void AssetLoadingScreenState::setLocaleName(const QString& localeName)
{
    if (localeName == localeName_)
        return;
    localeName_ = localeName;
    emit changed();
}

void AssetLoadingScreenState::setWindowWidth(double width)
{
    if (width == windowWidth_)
        return;
    windowWidth_ = width;
    emit changed();
}

QString AssetLoadingScreenState::shownMessage() const
{
    if (!message_.isEmpty())
        return message_;
    return localizationsFor(localeName_)->loading();
}

bool AssetLoadingScreenState::progressShown() const
{
    // A null from QML can arrive as a valid variant, so validity alone is not enough. A progress
    // of 0.0 does show the bar.
    return progress_.isValid() && !progress_.isNull();
}

AssetLoadingProgress::AssetLoadingProgress(FrameScheduler& frames, QObject* parent)
    : QObject(parent), reports_(frames, [this](const Report& report) { apply(report); })
{
}

void AssetLoadingProgress::begin(const QString& message)
{
    // A report still waiting from before would otherwise overwrite this start on a later frame.
    reports_.take();
    apply({0.0, message});
}

void AssetLoadingProgress::report(double fraction, const QString& message)
{
    reports_.report({fraction, message});
}

void AssetLoadingProgress::reset()
{
    reports_.take();
    if (!progress_.isValid() && message_.isEmpty())
        return;
    progress_ = QVariant();
    message_.clear();
    emit changed();
}

void AssetLoadingProgress::apply(const Report& report)
{
    progress_ = report.fraction;
    message_ = report.message;
    emit changed();
}

} // namespace velmoria
