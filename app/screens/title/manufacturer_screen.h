#pragma once

#include "models/ui_background.h"
#include "navigation/screen_state.h"
#include "widgets/splash_animation.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace velmoria {

// The maker's logo splash between start-up and the first title: over five seconds the window
// fades from black to white, the logo fades in, holds and fades out, and the window fades back to
// black; then a new title screen takes its place. A tap hurries it to its end.
class ManufacturerScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are pushed by the navigator")
    // Until the screen is shown it is plain black and takes no taps.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The splash's progress from 0 to 1; everything below follows it.
    Q_PROPERTY(double t READ t NOTIFY tChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY tChanged)
    Q_PROPERTY(double logoOpacity READ logoOpacity NOTIFY tChanged)
    // An application asset; empty when none is configured: the placeholder text shows.
    Q_PROPERTY(QString logoImage READ logoImage NOTIFY loadingChanged)
    Q_PROPERTY(double logoScale READ logoScale NOTIFY loadingChanged)
    Q_PROPERTY(QString placeholderText READ placeholderText CONSTANT)

public:
    static constexpr std::chrono::milliseconds duration{5000};
    // What is left of the splash after a tap runs in this time.
    static constexpr std::chrono::milliseconds fadeOutDuration{1000};

    // The "manufacturer_screen" entry of the UI configuration's backgrounds; without one the
    // placeholder logo shows at scale 1.
    ManufacturerScreenState(const ScreenContext& context, std::optional<UiBackgroundConfig> config,
                            QObject* parent = nullptr);
    ~ManufacturerScreenState() override;

    QUrl view() const override
    {
        return QUrl(QStringLiteral("qrc:/Velmoria/screens/title/ManufacturerScreen.qml"));
    }

    bool loading() const { return loading_; }
    bool tapped() const { return tapped_; }
    const std::optional<UiBackgroundConfig>& config() const { return config_; }
    double t() const { return controller_->value(); }
    QColor backgroundColor() const { return calculateBackgroundColor(t()); }
    double logoOpacity() const { return calculateLogoOpacity(t()); }
    QString logoImage() const;
    double logoScale() const;
    QString placeholderText() const;

    // Black to white over the first fifth, white, and back to black over the last fifth.
    static QColor calculateBackgroundColor(double t);
    // In over the first fifth, held, out over the last fifth.
    static double calculateLogoOpacity(double t);

    // A tap anywhere: once loading is over, the first one hurries the splash to its end.
    Q_INVOKABLE void tap();
    // Leaves at once when the closing fade has begun, else runs the rest within a second.
    void startFadeOut();
    // Replaces the splash by a new title screen.
    void navigateToTitle();

signals:
    void loadingChanged();
    void tChanged();

protected:
    void inserted() override;
    void removed() override;

private:
    std::unique_ptr<SplashAnimation> controller_;
    bool tapped_ = false;
    std::optional<UiBackgroundConfig> config_;
    bool loading_ = true;
};

} // namespace velmoria
