/*
 * Shows the values of the settings provider and passes changes back to it, keeping no copy of its
 * own. A control's new value goes through `clickThen()`, which plays the click, and then
 * `apply()`, which awaits the write and reports a failure. The provider's `changed` is forwarded
 * as this screen's, so the headings, too, are read again after a change of language. Without a
 * provider the getters return empty, zero or false and changes are ignored.
 */
#include "settings_screen.h"

#include "async/run_detached.h"
#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "providers/settings_provider.h"
#include "widgets/notice_bar.h"

#include <QDebug>
#include <QPointer>

#include <cmath>

namespace velmoria {

namespace {

const QString screenKey = QStringLiteral("settings_screen");

} // namespace

SettingsScreenState::SettingsScreenState(const ScreenContext& context, QObject* parent)
    : ScreenState(context, parent)
{
    // One signal serves all the notifying properties, so any change in the provider refreshes the
    // whole screen.
    if (context.settings)
        connect(context.settings, &SettingsProvider::changed, this, &SettingsScreenState::changed);
}

BackgroundViewData SettingsScreenState::background() const
{
    return uiScreenBackground(*context().backgrounds, screenKey, std::nullopt);
}

QString SettingsScreenState::title() const
{
    return texts()->settings();
}

QString SettingsScreenState::languageHeading() const
{
    return texts()->language();
}

QList<DropdownEntry> SettingsScreenState::languages() const
{
    const std::shared_ptr<const AppLocalizations> table = texts();
    QList<DropdownEntry> entries;
    // The order here is the order of the dropdown; the code is the value that comes back to
    // `chooseLanguage()`.
    for (const QString& code : {QStringLiteral("ja"), QStringLiteral("en")}) {
        DropdownEntry entry;
        entry.value = code;
        entry.text = table->languageName(code);
        entries.append(entry);
    }
    return entries;
}

QString SettingsScreenState::textSpeedHeading() const
{
    return texts()->textSpeed();
}

QString SettingsScreenState::bgmHeading() const
{
    return texts()->bgmVolume();
}

QString SettingsScreenState::seHeading() const
{
    return texts()->seVolume();
}

QString SettingsScreenState::voiceHeading() const
{
    return texts()->voiceVolume();
}

QString SettingsScreenState::hintHeading() const
{
    return texts()->showEventLocationHints();
}

QString SettingsScreenState::language() const
{
    return context().settings ? context().settings->language() : QString();
}

double SettingsScreenState::textSpeed() const
{
    return context().settings ? context().settings->textSpeed() : 0.0;
}

double SettingsScreenState::bgmVolume() const
{
    return context().settings ? context().settings->bgmVolume() : 0.0;
}

double SettingsScreenState::seVolume() const
{
    return context().settings ? context().settings->seVolume() : 0.0;
}

double SettingsScreenState::voiceVolume() const
{
    return context().settings ? context().settings->voiceVolume() : 0.0;
}

bool SettingsScreenState::showEventLocationHint() const
{
    return context().settings && context().settings->showEventLocationHint();
}

QString SettingsScreenState::percentLabel(double value)
{
    // Floored, not rounded: 0.57 * 100 is slightly below 57 in binary and gives 56. The steps of
    // the sliders, such as 0.3, come out whole.
    return QString::number(qint64(std::floor(value * 100))) + u'%';
}

// Positions outside 0 to 1 are clamped first. 0.34 becomes 3.4 steps, rounds to 3 and returns 0.3;
// a halfway 0.25 rounds up to 0.3.
double SettingsScreenState::snapToStep(double value)
{
    // The step count over ten, so that the third step stores 0.3 rather than 3 * 0.1.
    const double step = std::round(std::clamp(value, 0.0, 1.0) * sliderSteps);
    return step / sliderSteps;
}

void SettingsScreenState::chooseLanguage(const QVariant& code)
{
    // Tested before the click, so a choice without a value makes no sound either.
    if (!code.isValid() || code.isNull() || code.toString().isEmpty())
        return;
    const QString language = code.toString();
    clickThen([this, language] { return context().settings->setLanguage(language); });
}

// `field` makes the new settings from the current ones and the snapped value; the four slider
// setters differ only in the field they name.
void SettingsScreenState::setSlider(double value,
                                    std::function<AppSettings(const AppSettings&, double)> field)
{
    const double stepped = snapToStep(value);
    clickThen([this, stepped, field = std::move(field)] {
        // The settings are read when the change runs, not when the slider moved, so a change
        // stored during the click is not overwritten with an older value.
        SettingsProvider* settings = context().settings;
        return settings->updateSettings(field(settings->settings(), stepped));
    });
}

void SettingsScreenState::setTextSpeed(double value)
{
    setSlider(value, [](const AppSettings& settings, double v) {
        return settings.copyWith({.textSpeed = v});
    });
}

void SettingsScreenState::setBgmVolume(double value)
{
    setSlider(value, [](const AppSettings& settings, double v) {
        return settings.copyWith({.bgmVolume = v});
    });
}

void SettingsScreenState::setSeVolume(double value)
{
    setSlider(value, [](const AppSettings& settings, double v) {
        return settings.copyWith({.seVolume = v});
    });
}

void SettingsScreenState::setVoiceVolume(double value)
{
    setSlider(value, [](const AppSettings& settings, double v) {
        return settings.copyWith({.voiceVolume = v});
    });
}

void SettingsScreenState::setShowEventLocationHint(bool show)
{
    clickThen([this, show] { return context().settings->setShowEventLocationHint(show); });
}

void SettingsScreenState::pressBack()
{
    playClickSeAndExecute([this] { closeSelf(); });
}

void SettingsScreenState::clickThen(Change change)
{
    // Returns before the click. The changes passed in rely on this test and use the provider
    // without one of their own.
    if (!context().settings)
        return;
    playClickSeAndExecute([this, change = std::move(change)] {
        // `apply()` takes its own copy of the function, which keeps the captured values alive
        // while the write is suspended, after this lambda may be gone.
        runDetached(apply(change), QStringLiteral("Changing a setting"));
    });
}

QCoro::Task<> SettingsScreenState::apply(Change change)
{
    // The write may finish after the screen has closed; the failure is then still logged, but no
    // notice is shown.
    const QPointer<SettingsScreenState> self(this);
    try {
        co_await change();
    } catch (const std::exception& error) {
        const QString text = errorText(error);
        qWarning().noquote() << "Saving the settings failed:" << text;
        // `self` comes first, since `isShown()` may not be called on a destroyed screen.
        if (self && isShown())
            context().notices->show(texts()->settingsSaveFailed(text), NoticeTone::red);
    }
    // Emitted after a failure too, so that a control the user has moved returns to the value the
    // provider holds.
    if (self)
        emit changed();
}

} // namespace velmoria
