/*
 * Plays a timed logo splash, then puts a title screen in its place. One animation value, t from 0
 * to 1, drives the picture: inserted() starts it, and colour and opacity are worked out from it on
 * every read rather than stored. Both the animation's end and a late tap lead to
 * navigateToTitle().
 */
#include "manufacturer_screen.h"

#include "l10n/app_localizations.h"
#include "navigation/navigator.h"
#include "style/ui_colors.h"
#include "widgets/black_background_page_route.h"

#include <QPointer>

#include <algorithm>

namespace velmoria {

namespace {

// Each channel moved from a towards b by the fraction, cut to a whole number.
QColor blend(QColor a, QColor b, double fraction)
{
    // A channel going from 0 to 255 at fraction 0.5 gives 127, as the cast drops the half.
    const auto channel = [fraction](int from, int to) {
        return std::clamp(static_cast<int>(from + (to - from) * fraction), 0, 255);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

} // namespace

ManufacturerScreenState::ManufacturerScreenState(const ScreenContext& context,
                                                 std::optional<UiBackgroundConfig> config,
                                                 QObject* parent)
    : ScreenState(context, parent),
      controller_(std::make_unique<SplashAnimation>(
          *context.scheduler, [this] { emit tChanged(); }, [this] { navigateToTitle(); })),
      config_(std::move(config))
{
}

ManufacturerScreenState::~ManufacturerScreenState() = default;

void ManufacturerScreenState::inserted()
{
    // tap() ignores presses while this is set, so clearing it opens the screen to taps.
    loading_ = false;
    emit loadingChanged();
    controller_->animateToEnd(duration, QEasingCurve(QEasingCurve::Linear));
}

void ManufacturerScreenState::removed()
{
    controller_->stop();
}

QString ManufacturerScreenState::placeholderText() const
{
    return texts()->logoPlaceholder();
}

QString ManufacturerScreenState::logoImage() const
{
    // Only the application's own assets are looked for.
    if (!config_ || !config_->logo || !config_->logo->image ||
        !config_->logo->image->startsWith(QLatin1String("assets/")))
        return {};
    return *config_->logo->image;
}

double ManufacturerScreenState::logoScale() const
{
    return config_ && config_->logo ? config_->logo->scale : 1.0;
}

QColor ManufacturerScreenState::calculateBackgroundColor(double t)
{
    if (t <= 0.2)
        return blend(UiColors::makerSplashDark(), UiColors::makerSplashLight(), t / 0.2);
    if (t <= 0.8)
        return UiColors::makerSplashLight();
    // At t = 0.9 the fraction is (0.9 - 0.8) / 0.2 = 0.5, halfway back to dark.
    return blend(UiColors::makerSplashLight(), UiColors::makerSplashDark(), (t - 0.8) / 0.2);
}

double ManufacturerScreenState::calculateLogoOpacity(double t)
{
    double opacity = 1.0;
    if (t <= 0.2)
        opacity = t / 0.2;
    else if (t > 0.8)
        opacity = 1.0 - (t - 0.8) / 0.2;
    return std::clamp(opacity, 0.0, 1.0);
}

void ManufacturerScreenState::tap()
{
    if (loading_ || tapped_)
        return;
    // Set first, so that a second tap cannot start the shortened run over.
    tapped_ = true;
    startFadeOut();
}

void ManufacturerScreenState::startFadeOut()
{
    if (!isShown())
        return;
    // A tap at t = 0.3 squeezes the remaining 0.7, normally 3.5 seconds, into one.
    if (t() >= 0.8) {
        navigateToTitle();
        return;
    }
    // The same ease-in-out as every page transition.
    controller_->animateToEnd(fadeOutDuration, BlackBackgroundPageRoute::easing());
}

void ManufacturerScreenState::navigateToTitle()
{
    // The animation's end and a tap can both arrive here; a call after the screen has gone must
    // not replace its successor.
    if (!isShown())
        return;
    controller_->stop();
    context().navigator->pushReplacement(makeScreen(routes::title));
}

} // namespace velmoria
