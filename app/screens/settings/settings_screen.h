#pragma once

#include "models/app_settings.h"
#include "navigation/screen_state.h"
#include "widgets/background_view_data.h"
#include "widgets/dropdown_entry.h"
#include "widgets/qml_list.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace velmoria {

// The language, the text speed, the three volumes and the event-location hint, shown as the
// settings holder holds them; every change goes straight to the holder, which writes it at once.
// Each control plays the click first and changes the setting after it.
class SettingsScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    Q_PROPERTY(velmoria::BackgroundViewData background READ background CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString languageHeading READ languageHeading NOTIFY changed)
    // One DropdownEntry per language: its code and its name.
    Q_PROPERTY(QVariantList languages READ languageItems NOTIFY changed)
    Q_PROPERTY(QString textSpeedHeading READ textSpeedHeading NOTIFY changed)
    Q_PROPERTY(QString bgmHeading READ bgmHeading NOTIFY changed)
    Q_PROPERTY(QString seHeading READ seHeading NOTIFY changed)
    Q_PROPERTY(QString voiceHeading READ voiceHeading NOTIFY changed)
    Q_PROPERTY(QString hintHeading READ hintHeading NOTIFY changed)
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(double textSpeed READ textSpeed NOTIFY changed)
    Q_PROPERTY(double bgmVolume READ bgmVolume NOTIFY changed)
    Q_PROPERTY(double seVolume READ seVolume NOTIFY changed)
    Q_PROPERTY(double voiceVolume READ voiceVolume NOTIFY changed)
    Q_PROPERTY(bool showEventLocationHint READ showEventLocationHint NOTIFY changed)

public:
    // The sliders run from 0 to 1 in ten steps.
    static constexpr int sliderSteps = 10;

    explicit SettingsScreenState(const ScreenContext& context, QObject* parent = nullptr);

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/settings/SettingsScreen.qml"));
    }

    BackgroundViewData background() const;
    QString title() const;
    QString languageHeading() const;
    // Each language by its own name, whatever the language of the screen.
    QList<DropdownEntry> languages() const;
    QVariantList languageItems() const { return toQmlList(languages()); }
    QString textSpeedHeading() const;
    QString bgmHeading() const;
    QString seHeading() const;
    QString voiceHeading() const;
    QString hintHeading() const;

    QString language() const;
    double textSpeed() const;
    double bgmVolume() const;
    double seVolume() const;
    double voiceVolume() const;
    bool showEventLocationHint() const;

    // The slider's label: the whole part of the value in percent (0.57 shows "56%").
    Q_INVOKABLE static QString percentLabel(double value);
    // The step nearest to a slider position, as the exact decimal a step stands for.
    static double snapToStep(double value);

    // Each plays the click, then stores the new value; a language of no value is ignored. A
    // failed write is logged and shown as a red notice, and the screen shows what the holder
    // holds.
    Q_INVOKABLE void chooseLanguage(const QVariant& code);
    Q_INVOKABLE void setTextSpeed(double value);
    Q_INVOKABLE void setBgmVolume(double value);
    Q_INVOKABLE void setSeVolume(double value);
    Q_INVOKABLE void setVoiceVolume(double value);
    Q_INVOKABLE void setShowEventLocationHint(bool show);
    // The click, then the screen closes.
    Q_INVOKABLE void pressBack();
    void handleBackRequest() override { pressBack(); }
    bool takesBackKey() const override { return true; }

signals:
    void changed();

private:
    using Change = std::function<QCoro::Task<>()>;
    // The click, then the change, awaited with its failure reported.
    void clickThen(Change change);
    QCoro::Task<> apply(Change change);
    // A slider's new value: the holder's settings with one field changed.
    void setSlider(double value, std::function<AppSettings(const AppSettings&, double)> field);
};

} // namespace velmoria
